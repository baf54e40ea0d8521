// Text pasted into the two edit boxes, by each way a paste reaches them.
#include "app/tests/window_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>

#include <memory>

#include "platform/widgets/tests/paste_ways.h"

class WindowPasteTest : public WindowFixture {
  Q_OBJECT

 private slots:
  void pasteShortcutRefusedContextMenuPasteAccepted();
  void userChangesAreKeptToTheCodePage();
  void spreadsheetCellPasted_data();
  void spreadsheetCellPasted();
  void pasteCaretThroughReplacedCharacters_data();
  void pasteCaretThroughReplacedCharacters();
};

void WindowPasteTest::pasteShortcutRefusedContextMenuPasteAccepted() {
  QGuiApplication::clipboard()->setText("12345678901234");
  Focus(Form1->Edit1);
  Prepare(kJuridica, "");
  QTest::keyClick(Form1->Edit1, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(Form1->Edit1->text(), QString());

  std::unique_ptr<QMenu> menu(Form1->Edit1->createStandardContextMenu());
  // The menu's Paste item is the one that shows the paste shortcut.
  const QString shortcut = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
  QAction* paste = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->text().endsWith(u'\t' + shortcut)) paste = action;
  }
  QVERIFY(paste);
  QVERIFY(paste->isEnabled());
  paste->trigger();
  QCOMPARE(Form1->Edit1->text(), QString("12.345.678/9012-34"));
  QCOMPARE(Form1->Edit1->cursorPosition(), 18);
  QCOMPARE(changes_.size(), 3);

  // Edit2 has no handlers: its shortcuts work as in any edit box.
  BoxCloser closer;  // leaving Edit1 reports the check digits
  Focus(Form1->Edit2);
  QCOMPARE(closer.seen.size(), 1);
  QTest::keyClick(Form1->Edit2, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(Form1->Edit2->text(), QString("12345678901234"));
  QTest::keyClicks(Form1->Edit2, "ab.");
  QCOMPARE(Form1->Edit2->text(), QString("12345678901234ab."));
}

void WindowPasteTest::userChangesAreKeptToTheCodePage() {
  Focus(Form1->Edit2);
  QGuiApplication::clipboard()->setText(QString::fromUtf8("a€bĀc"));
  PasteFromMenu(Form1->Edit2);
  QCOMPARE(Form1->Edit2->text(), QString::fromUtf8("a€b?c"));
  QCOMPARE(Form1->Edit2->cursorPosition(), 5);

  Focus(Form1->Edit1);
  Prepare(kNoKind, "");
  QGuiApplication::clipboard()->setText(QString("12") + QChar(0) + "34");
  PasteFromMenu(Form1->Edit1);
  QCOMPARE(Form1->Edit1->text(), QString("12"));
  QCOMPARE(changes_, QStringList{"12"});

  changes_.clear();
  QGuiApplication::clipboard()->setText(QString::fromUtf8("9Ā"));
  PasteFromMenu(Form1->Edit1);
  QCOMPARE(Form1->Edit1->text(), QString("129?"));
  QCOMPARE(changes_, QStringList{"129?"});
  QCOMPARE(Form1->Edit1->Text(), std::string("129?"));
}

// A cell copied from a spreadsheet, "11144477735" and CR LF, pasted with
// FISICA chosen: Edit1 shows the CPF formatted, and leaving it raises no
// message, the CPF being valid; Edit2 holds the digits. Ctrl+V stays refused
// in Edit1, which stays empty.
void WindowPasteTest::spreadsheetCellPasted_data() {
  QTest::addColumn<int>("box");  // 1: Edit1, 2: Edit2
  QTest::addColumn<PasteWay>("way");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QStringList>("messages");  // on leaving Edit1 for Edit2
  for (PasteWay way : {PasteWay::kShiftInsert, PasteWay::kContextMenu, PasteWay::kDrop}) {
    QTest::addRow("Edit1, %s", NameOf(way)) << 1 << way << "111.444.777-35" << QStringList();
  }
  QTest::newRow("Edit1, Ctrl+V refused") << 1 << PasteWay::kCtrlV << "" << QStringList();
  for (PasteWay way :
       {PasteWay::kCtrlV, PasteWay::kShiftInsert, PasteWay::kContextMenu, PasteWay::kDrop}) {
    QTest::addRow("Edit2, %s", NameOf(way)) << 2 << way << "11144477735" << QStringList();
  }
}

void WindowPasteTest::spreadsheetCellPasted() {
  QFETCH(int, box);
  QFETCH(PasteWay, way);
  QFETCH(QString, shown);
  QFETCH(QStringList, messages);
  TEdit* edit = box == 1 ? Form1->Edit1 : Form1->Edit2;
  Focus(edit);
  Prepare(kFisica, "");
  QVERIFY(PasteBy(way, edit, "11144477735\r\n"));
  QCOMPARE(edit->text(), shown);
  QCOMPARE(edit->cursorPosition(), shown.size());
  if (box != 1) return;
  BoxCloser closer;
  QTest::mouseClick(Form1->Edit2, Qt::LeftButton);
  QCOMPARE(exits_, 1);
  QStringList seen;
  for (const SeenBox& b : closer.seen) seen << b.text;
  QCOMPARE(seen, messages);
}

// Pasted characters outside the code page become "?": the caret stays after
// the character it stood after, one beyond the BMP (two UTF-16 units)
// included.
void WindowPasteTest::pasteCaretThroughReplacedCharacters_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<int>("caret");
  QTest::addColumn<QString>("clip");
  QTest::addColumn<QString>("after");
  QTest::addColumn<int>("caretAfter");
  QTest::newRow("emoji inside") << "xy" << 1 << QString::fromUtf8("😀") << "x?y" << 2;
  QTest::newRow("two emoji and letters") << "xy" << 1 << QString::fromUtf8("a😀b😀") << "xa?b?y" << 5;
  QTest::newRow("emoji at the end") << "xy" << 2 << QString::fromUtf8("😀😀") << "xy??" << 4;
  QTest::newRow("Cyrillic inside") << "xy" << 1 << QString::fromUtf8("жж") << "x??y" << 3;
  QTest::newRow("combining mark") << "xy" << 1 << QString::fromUtf8("é") << "xe?y" << 3;
  QTest::newRow("cut at an end character") << "xy" << 1 << QString("a") + QChar(0) + "b"
                                           << "xa" << 2;
}

void WindowPasteTest::pasteCaretThroughReplacedCharacters() {
  QFETCH(QString, before);
  QFETCH(int, caret);
  QFETCH(QString, clip);
  QFETCH(QString, after);
  QFETCH(int, caretAfter);
  Focus(Form1->Edit2);
  Form1->Edit2->setText(before);
  Form1->Edit2->setCursorPosition(caret);
  QGuiApplication::clipboard()->setText(clip);
  PasteFromMenu(Form1->Edit2);
  QCOMPARE(Form1->Edit2->text(), after);
  QCOMPARE(Form1->Edit2->cursorPosition(), caretAfter);
}

int main(int argc, char** argv) { return RunWindowTest<WindowPasteTest>(argc, argv); }

#include "window_paste_test.moc"
