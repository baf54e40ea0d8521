// The edit box's paste: a pasted or dropped text enters as its first line,
// by every way a paste comes in; text and caret after it.
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QWidget>
#include <QtTest>

#include <memory>

#include "platform/runtime/exceptions.h"
#include "platform/widgets/edit.h"
#include "platform/widgets/tests/paste_ways.h"

class EditPasteTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup() { window_.reset(); }
  void paste_data();
  void paste();
  void drop_data();
  void drop();
  void refusedPasteKeyPastesNothing();
  void middleButtonPaste_data();
  void middleButtonPaste();

 private:
  std::unique_ptr<QWidget> window_;
  TEdit* edit_ = nullptr;
  QStringList changes_;  // the text at each change event
};

void EditPasteTest::init() {
  window_ = std::make_unique<QWidget>();
  window_->resize(300, 40);
  edit_ = new TEdit(window_.get());
  edit_->setGeometry(0, 0, 300, 24);
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  edit_->setFocus();
  changes_.clear();
  edit_->OnChange = [this](QObject*) { changes_ << edit_->text(); };
}

// The box holds `before` with `length` characters selected from `start` (the
// caret after them); `pasted` pasted then leaves `after`, the caret at
// `caret` and nothing selected. The box finds its menu's Paste by the label
// Qt gives it: the context menu's rows fail the day that label changes.
void EditPasteTest::paste_data() {
  QTest::addColumn<PasteWay>("way");
  QTest::addColumn<QString>("before");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("length");
  QTest::addColumn<QString>("pasted");
  QTest::addColumn<QString>("after");
  QTest::addColumn<int>("caret");
  const QString nul(QChar(0));
  struct Row {
    const char* tag;
    QString before;
    int start, length;
    QString pasted, after;
    int caret;
  };
  const Row rows[] = {
      {"spreadsheet cell, CR LF", "", 0, 0, "11144477735\r\n", "11144477735", 11},
      {"LF", "", 0, 0, "123\n456", "123", 3},
      {"CR alone", "", 0, 0, "123\r456", "123", 3},
      {"at the caret, the text after it kept", "abcd", 2, 0, "12\r\n34", "ab12cd", 4},
      {"in the selection's place", "abcd", 1, 2, "12\r\n", "a12d", 3},
      {"first line empty: nothing inserted", "ab", 2, 0, "\r\n123", "ab", 2},
      {"first line empty: the selection still goes", "abcd", 1, 2, "\n12", "ad", 1},
      {"no line break: as Qt pastes", "ab", 2, 0, "12", "ab12", 4},
      {"NUL in the first line: cut there", "", 0, 0, "12" + nul + "34\r\n5", "12", 2},
      {"characters outside the code page", "", 0, 0, QString::fromUtf8("a\u0100b\r\nc"), "a?b", 3},
  };
  for (PasteWay way : {PasteWay::kCtrlV, PasteWay::kShiftInsert, PasteWay::kContextMenu}) {
    for (const Row& r : rows) {
      QTest::addRow("%s: %s", NameOf(way), r.tag)
          << way << r.before << r.start << r.length << r.pasted << r.after << r.caret;
    }
  }
}

void EditPasteTest::paste() {
  QFETCH(PasteWay, way);
  QFETCH(QString, before);
  QFETCH(int, start);
  QFETCH(int, length);
  QFETCH(QString, pasted);
  QFETCH(QString, after);
  QFETCH(int, caret);
  edit_->setText(before);
  edit_->setSelection(start, length);
  changes_.clear();
  QVERIFY(PasteBy(way, edit_, pasted));
  QCOMPARE(edit_->text(), after);
  QCOMPARE(edit_->cursorPosition(), caret);
  QVERIFY(!edit_->hasSelectedText());
  for (const QString& seen : changes_) QVERIFY2(!seen.contains(u'\r') && !seen.contains(u'\n'), qPrintable(seen));
}

// A drop lands at the box's right end, after the text "ab".
void EditPasteTest::drop_data() {
  QTest::addColumn<QString>("dropped");
  QTest::addColumn<QString>("after");
  QTest::newRow("spreadsheet cell, CR LF") << "11144477735\r\n" << "ab11144477735";
  QTest::newRow("LF") << "12\n34" << "ab12";
  QTest::newRow("CR alone") << "12\r34" << "ab12";
  QTest::newRow("first line empty") << "\r\n12" << "ab";
  QTest::newRow("no line break: as Qt drops") << "12" << "ab12";
}

void EditPasteTest::drop() {
  QFETCH(QString, dropped);
  QFETCH(QString, after);
  edit_->setText("ab");
  QVERIFY(PasteBy(PasteWay::kDrop, edit_, dropped));
  QCOMPARE(edit_->text(), after);
}

// A paste key that types a character (Ctrl+V, code 22) passes the key-press
// handler first: refused there, it pastes nothing; Shift+Insert types none.
void EditPasteTest::refusedPasteKeyPastesNothing() {
  QList<int> seen;
  edit_->OnKeyPress = [&seen](QObject*, char& key) {
    seen << static_cast<unsigned char>(key);
    throw EAbort();
  };
  QVERIFY(PasteBy(PasteWay::kCtrlV, edit_, "12\r\n"));
  QCOMPARE(edit_->text(), QString());
  QCOMPARE(seen, QList<int>{22});
  QVERIFY(PasteBy(PasteWay::kShiftInsert, edit_, "12\r\n"));
  QCOMPARE(edit_->text(), QString("12"));
  QCOMPARE(seen, QList<int>{22});
}

// The middle button pastes X11's selection at the caret, the box's own
// selection given up first, as Qt's edit box does, with a line break or
// without. The box holds "12345" with "234" selected and the caret after it,
// as a press with Shift leaves it; the release pastes. Qt's offscreen
// platform has no selection: the test runs on X (edit_paste_x11).
void EditPasteTest::middleButtonPaste_data() {
  QTest::addColumn<QString>("pasted");
  QTest::newRow("one line: Qt's own paste") << QStringLiteral("ab");
  QTest::newRow("a line and a break") << QStringLiteral("ab\n");
  QTest::newRow("two lines") << QStringLiteral("ab\r\ncd");
}

void EditPasteTest::middleButtonPaste() {
  QFETCH(QString, pasted);
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard->supportsSelection()) QSKIP("no X11 selection on this platform");
  clipboard->setText(pasted, QClipboard::Selection);
  QTRY_COMPARE(clipboard->text(QClipboard::Selection), pasted);
  edit_->setText(QStringLiteral("12345"));
  edit_->setSelection(1, 3);
  changes_.clear();
  const QPointF at(edit_->width() - 2, edit_->height() / 2);
  QMouseEvent release(QEvent::MouseButtonRelease, at, edit_->mapToGlobal(at), Qt::MiddleButton,
                      Qt::NoButton, Qt::ShiftModifier);
  QApplication::sendEvent(edit_, &release);
  QCOMPARE(edit_->text(), QStringLiteral("1234ab5"));
  QCOMPARE(edit_->cursorPosition(), 6);
  QVERIFY(!edit_->hasSelectedText());
  QCOMPARE(changes_, QStringList{QStringLiteral("1234ab5")});
}

QTEST_MAIN(EditPasteTest)
#include "edit_paste_test.moc"
