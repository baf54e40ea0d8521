// The edit box's own contract: what a write of its text stores and raises,
// and which reasons for getting the focus select its text.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <QtTest>

#include <memory>
#include <string>

#include "platform/widgets/edit.h"

namespace {

// The size is passed on, so a zero byte inside the value survives. Built from the pointer alone,
// the string would end at the first zero and the cut rows of setText_data would never hand SetText
// anything to cut.
std::string Bytes(const QByteArray& bytes) { return std::string(bytes.constData(), bytes.size()); }

}  // namespace

// Qt Test finds the cases through the private slots: each slot runs once per row of the slot with
// the same name plus `_data`, with init() before and cleanup() after every row. So no row sees a
// box another row has used, while the object itself, and with it `changes_`, lives through them
// all.
class EditTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  // Deleting the window deletes its children too: the box and whatever widgets a test added.
  // `edit_` dangles from here until the next init().
  void cleanup() { window_.reset(); }
  void setText_data();
  void setText();
  void enterSelects_data();
  void enterSelects();
  void setCaret_data();
  void setCaret();
  void shortcutOverride_data();
  void shortcutOverride();

 private:
  std::unique_ptr<QWidget> window_;
  TEdit* edit_ = nullptr;
  QList<QByteArray> changes_;  // the text at each change event
};

void EditTest::init() {
  window_ = std::make_unique<QWidget>();
  edit_ = new TEdit(window_.get());
  changes_.clear();
  // The text is read back inside the event, which shows whether it was stored before the event was
  // raised. A failed QCOMPARE here leaves only the lambda: the row is marked failed, but the test
  // goes on without that entry.
  edit_->OnChange = [this](QObject* sender) {
    QCOMPARE(sender, static_cast<QObject*>(edit_));
    changes_ << QByteArray::fromStdString(edit_->Text());
  };
}

// Bytes are Windows-1252; "\0" is the end character.
void EditTest::setText_data() {
  QTest::addColumn<QByteArray>("before");
  QTest::addColumn<QByteArray>("value");
  QTest::addColumn<QByteArray>("after");
  QTest::addColumn<int>("changes");
  // Made by count, as a "\0" literal would turn into an empty array.
  const QByteArray end(1, '\0');
  QTest::newRow("another text") << QByteArray("12") << QByteArray("345") << QByteArray("345") << 1;
  QTest::newRow("an equal text") << QByteArray("12") << QByteArray("12") << QByteArray("12") << 0;
  QTest::newRow("emptied") << QByteArray("12") << QByteArray() << QByteArray() << 1;
  QTest::newRow("empty, equal") << QByteArray() << QByteArray() << QByteArray() << 0;
  QTest::newRow("code page byte") << QByteArray() << QByteArray("n\xE3o") << QByteArray("n\xE3o") << 1;
  QTest::newRow("cut to another text") << QByteArray("12") << "3" + end + "4" << QByteArray("3") << 1;
  // The text ends as it began, yet one change is expected: the five bytes given, "12", zero and
  // "3", are not equal to the "12" held. Compare "an equal text", which expects none.
  QTest::newRow("cut to the text held") << QByteArray("12") << "12" + end + "3" << QByteArray("12") << 1;
  QTest::newRow("cut to the empty text held") << QByteArray() << end + "1" << QByteArray() << 1;
  QTest::newRow("cut at the last byte") << QByteArray("12") << "12" + end << QByteArray("12") << 1;
}

void EditTest::setText() {
  QFETCH(QByteArray, before);
  QFETCH(QByteArray, value);
  QFETCH(QByteArray, after);
  QFETCH(int, changes);
  edit_->setText(QString::fromLatin1(before));  // ASCII only: no conversion needed
  // Drops whatever the setup raised, so that the count is of SetText alone.
  changes_.clear();
  edit_->SetText(Bytes(value));
  QCOMPARE(QByteArray::fromStdString(edit_->Text()), after);
  QCOMPARE(changes_.size(), changes);
  for (const QByteArray& seen : changes_) QCOMPARE(seen, after);  // the text already stored
}

void EditTest::enterSelects_data() {
  QTest::addColumn<int>("reason");
  QTest::addColumn<bool>("selects");
  QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
  QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason) << true;
  QTest::newRow("a shortcut") << int(Qt::ShortcutFocusReason) << true;
  QTest::newRow("the program's SetFocus") << int(Qt::OtherFocusReason) << true;
  QTest::newRow("a click in the box") << int(Qt::MouseFocusReason) << false;
  QTest::newRow("a popup closed") << int(Qt::PopupFocusReason) << false;
  QTest::newRow("the window activated again") << int(Qt::ActiveWindowFocusReason) << false;
}

// The focus moves from another box of the shown window to the box, for the
// row's reason.
void EditTest::enterSelects() {
  QFETCH(int, reason);
  QFETCH(bool, selects);
  // A box that already has the focus gets no focus-in event from setFocus, so another one must
  // hold it first.
  auto* from = new TEdit(window_.get());
  from->move(0, 30);
  window_->show();
  window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  from->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(from));
  edit_->setText("abc");
  // Leaves nothing selected and the caret at 1, neither end of "abc": a selection seen later comes
  // from the focus, and a caret still at 1 shows that the focus left it alone.
  edit_->SetCaret(1);
  edit_->setFocus(static_cast<Qt::FocusReason>(reason));
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit_));
  QCOMPARE(edit_->selectedText(), selects ? QString("abc") : QString());
  if (!selects) QCOMPARE(edit_->cursorPosition(), 1);
}

// The caret put anywhere, with or without a selection: nothing stays
// selected, and a position past the end is the end.
void EditTest::setCaret_data() {
  // With `selected` at 0 this is where the caret starts; otherwise it is where a selection of that
  // length starts.
  QTest::addColumn<int>("selectFrom");
  QTest::addColumn<int>("selected");
  QTest::addColumn<int>("position");
  QTest::addColumn<int>("caret");
  QTest::newRow("nothing selected") << 1 << 0 << 3 << 3;
  // Selecting 2 characters from 1 takes "23" and leaves the caret at 3, so the position asked for
  // is the one already held; the selection must go all the same.
  QTest::newRow("to the caret of a selection") << 1 << 2 << 3 << 3;
  QTest::newRow("into a selection") << 0 << 5 << 2 << 2;
  QTest::newRow("to the start of a selection") << 2 << 2 << 2 << 2;
  QTest::newRow("the whole text selected, to the end") << 0 << 5 << 5 << 5;
  QTest::newRow("past the end") << 0 << 5 << 9 << 5;
  QTest::newRow("to the start") << 1 << 3 << 0 << 0;
}

void EditTest::setCaret() {
  QFETCH(int, selectFrom);
  QFETCH(int, selected);
  QFETCH(int, position);
  QFETCH(int, caret);
  edit_->setText("12345");
  if (selected) {
    edit_->setSelection(selectFrom, selected);
  } else {
    edit_->setCursorPosition(selectFrom);
  }
  QCOMPARE(edit_->selectedText().size(), selected);
  // setText may have raised a change; from here on, moving the caret must raise none.
  changes_.clear();
  edit_->SetCaret(position);
  QCOMPARE(edit_->cursorPosition(), caret);
  QVERIFY(!edit_->hasSelectedText());
  QCOMPARE(edit_->text(), QString("12345"));
  QVERIFY(changes_.isEmpty());
}

// Whether the box takes a key before a shortcut can have it: what Qt's own
// edit box answers, key by key, which TEdit answers without asking Qt for
// the keys that type a character. `takes` is Qt 6's answer as it stands.
void EditTest::shortcutOverride_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("readOnly");
  QTest::addColumn<bool>("takes");
  // An int, like the casts below: a row's values must have exactly the type of their column, or Qt
  // Test stops the run.
  const int none = Qt::NoModifier;
  QTest::newRow("a digit") << int(Qt::Key_1) << none << "1" << false << true;
  QTest::newRow("a letter") << int(Qt::Key_A) << none << "a" << false << true;
  QTest::newRow("a capital") << int(Qt::Key_A) << int(Qt::ShiftModifier) << "A" << false << true;
  QTest::newRow("the keypad's digit") << int(Qt::Key_5) << int(Qt::KeypadModifier) << "5" << false
                                      << true;
  QTest::newRow("space") << int(Qt::Key_Space) << none << " " << false << true;
  QTest::newRow("an accented letter") << int(Qt::Key_Ccedilla) << none << "ç" << false << true;
  // Shift alone and the keypad alone are both taken in the rows above; the two together are not.
  QTest::newRow("Shift+Keypad digit")
      << int(Qt::Key_5) << int(Qt::ShiftModifier | Qt::KeypadModifier) << "5" << false << false;
  QTest::newRow("Ctrl+1") << int(Qt::Key_1) << int(Qt::ControlModifier) << "1" << false << false;
  QTest::newRow("Alt+1") << int(Qt::Key_1) << int(Qt::AltModifier) << "1" << false << false;
  // Ctrl+C is taken as the box's own copy command, whereas Ctrl+S, no editing key, is left to
  // shortcuts.
  QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << "\x03" << false << true;
  QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << "\x13" << false << false;
  QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << "\b" << false << true;
  QTest::newRow("Escape") << int(Qt::Key_Escape) << none << "\x1b" << false << false;
  QTest::newRow("F2") << int(Qt::Key_F2) << none << QString() << false << false;
  QTest::newRow("a digit, read-only") << int(Qt::Key_1) << none << "1" << true << false;
}

void EditTest::shortcutOverride() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QString, text);
  QFETCH(bool, readOnly);
  QFETCH(bool, takes);
  auto* plain = new QLineEdit(window_.get());
  plain->setReadOnly(readOnly);
  edit_->setReadOnly(readOnly);
  const auto answer = [&](QWidget* box) {
    QKeyEvent override(QEvent::ShortcutOverride, key, Qt::KeyboardModifiers(modifiers), text);
    // An event starts out accepted, so without this a key the box paid no attention to would count
    // as taken.
    override.ignore();
    QApplication::sendEvent(box, &override);
    return override.isAccepted();
  };
  // Qt's box is held to the table first: a failure here means Qt answers differently from the
  // table, one on the next line that TEdit differs from Qt.
  QCOMPARE(answer(plain), takes);
  QCOMPARE(answer(edit_), takes);
}

QTEST_MAIN(EditTest)
#include "edit_test.moc"
