// Keys typed into the two edit boxes: the number field's edit table on the real box, the keys only
// a real box has, characters outside the code page, an input method's text.
#include "app/tests/window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <vector>

#include "app/entry_modes.h"
#include "entry/tests/keystroke_rows.h"
#include "entry/tests/memory_field.h"
#include "platform/widgets/cp1252_qstring.h"

// The edit box a row of the edit table runs on.
enum class Field {
  kMemory,  // the in-memory field (memory_field.h)
  kTEdit,   // the window's Edit1
};
using KeystrokeTable = std::vector<KeystrokeRow>;
Q_DECLARE_METATYPE(Field)
Q_DECLARE_METATYPE(const KeystrokeTable*)
Q_DECLARE_METATYPE(const EntryMode*)

class WindowTypingTest : public WindowFixture {
  Q_OBJECT

 private slots:
  void editTable_data();
  void editTable();
  void keystrokes_data();
  void keystrokes();
  void freeFieldKeystrokes_data();
  void freeFieldKeystrokes();
  void keysWithoutACharacterTypeNothing_data();
  void keysWithoutACharacterTypeNothing();
  void typedCharacterOutsideTheCodePageIsAQuestionMark();
  void inputMethodTextIsTyped();
};

// The rows of the number field's edit table, each run on the in-memory
// field and on the real edit box in turn: both must give the same text,
// caret and number of change-event runs.
// The numeric rows run without and with the alphanumeric CNPJ, which must
// change none of them; the alphanumeric rows with it.
void WindowTypingTest::editTable_data() {
  QTest::addColumn<const KeystrokeTable*>("table");
  QTest::addColumn<int>("row");  // index into that table
  QTest::addColumn<const EntryMode*>("mode");
  QTest::addColumn<Field>("field");
  const KeystrokeTable* numeric_rows = &KeystrokeRows();
  const KeystrokeTable* alphanumeric_rows = &AlphanumericCnpjRows();
  for (const KeystrokeTable* table : {numeric_rows, alphanumeric_rows}) {
    for (int i = 0; i < static_cast<int>(table->size()); ++i) {
      for (const EntryMode* mode : {&kNumericMode, &kAlphanumericCnpjMode}) {
        if (table == alphanumeric_rows && mode != &kAlphanumericCnpjMode) continue;
        for (Field field : {Field::kMemory, Field::kTEdit}) {
          const QByteArray tag = QByteArray((*table)[i].tag) +
                                 (mode == &kAlphanumericCnpjMode ? " [alphanumeric CNPJ]" : "") +
                                 (field == Field::kTEdit ? " [TEdit]" : " [memory]");
          QTest::newRow(tag.constData()) << table << i << mode << field;
        }
      }
    }
  }
}

void WindowTypingTest::editTable() {
  QFETCH(const KeystrokeTable*, table);
  QFETCH(int, row);
  QFETCH(const EntryMode*, mode);
  QFETCH(Field, field);
  const KeystrokeRow& r = (*table)[row];

  QString text;
  int caret = 0;
  int selected = 0;
  int runs = 0;
  if (field == Field::kMemory) {
    MemoryField memory;
    memory.numbers = mode->numbers;
    memory.Apply(r);
    text = FromCp1252(memory.text);
    caret = static_cast<int>(memory.caret);
    selected = static_cast<int>(memory.selection);
    runs = static_cast<int>(memory.changes.size());
  } else {
    TEdit* edit = Form1->Edit1;
    Form1->SetMode(*mode);
    Focus(edit);
    Prepare(r.kind, FromCp1252(r.before));
    if (r.selection > 0) {
      edit->setSelection(static_cast<int>(r.caret + r.selection), -static_cast<int>(r.selection));
    } else {
      edit->setCursorPosition(static_cast<int>(r.caret));
    }
    switch (r.input) {
      case KeystrokeRow::Input::kType: {
        const auto code = static_cast<unsigned char>(r.chars.at(0));
        if (code == '\r') {
          QTest::keyClick(edit, Qt::Key_Return);
        } else if (code == 0x1B) {
          QTest::keyClick(edit, Qt::Key_Escape);
        } else if (code >= 1 && code <= 26) {  // Ctrl+A to Ctrl+Z; Ctrl+H is a backspace
          QTest::keyClick(edit, static_cast<Qt::Key>(Qt::Key_A + code - 1), Qt::ControlModifier);
        } else if (code >= 0xC0) {
          // A Latin-1 letter, which QTest cannot type by its text: its key is
          // the capital's code, as a keyboard sends it.
          const QString typed = FromCp1252(r.chars);
          QTest::sendKeyEvent(QTest::Click, edit,
                              static_cast<Qt::Key>(typed.at(0).toUpper().unicode()), typed,
                              Qt::NoModifier);
        } else {
          QTest::keyClicks(edit, FromCp1252(r.chars));
        }
        break;
      }
      case KeystrokeRow::Input::kBackspace:
        QTest::keyClick(edit, Qt::Key_Backspace);
        break;
      case KeystrokeRow::Input::kDelete:
        QTest::keyClick(edit, Qt::Key_Delete);
        break;
      case KeystrokeRow::Input::kPaste:
        QGuiApplication::clipboard()->setText(FromCp1252(r.chars));
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        break;
      case KeystrokeRow::Input::kWrite:
        edit->SetText(r.chars);
        break;
    }
    text = edit->text();
    caret = edit->cursorPosition();
    selected = static_cast<int>(edit->selectedText().size());
    runs = static_cast<int>(changes_.size());
    QCOMPARE(exits_, 0);
  }
  QCOMPARE(text, FromCp1252(r.after));
  QCOMPARE(caret, static_cast<int>(r.caret_after));
  QCOMPARE(runs, r.runs);
  QCOMPARE(selected, r.runs > 0 ? 0 : static_cast<int>(r.selection));
}

// Keys that only a real edit box has.
void WindowTypingTest::keystrokes_data() {
  QTest::addColumn<PersonKind>("kind");
  QTest::addColumn<QString>("before");
  QTest::addColumn<int>("caret");
  QTest::addColumn<QTestEventList>("keys");
  QTest::addColumn<QString>("after");
  QTest::addColumn<int>("caretAfter");
  QTest::addColumn<int>("changes");

  auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTestEventList list;
    list.addKeyClick(k, m);
    return list;
  };
  QTest::newRow("arrows move the caret")
      << kFisica << "123" << 3 << key(Qt::Key_Left) << "123" << 2 << 0;
  QTest::newRow("Shift+Insert pastes")
      << kFisica << "" << 0 << key(Qt::Key_Insert, Qt::ShiftModifier) << "123.456.789-01" << 14
      << 2;
  QTest::newRow("Ctrl+Backspace refused")
      << kFisica << "123" << 3 << key(Qt::Key_Backspace, Qt::ControlModifier) << "123" << 3 << 0;
}

void WindowTypingTest::keystrokes() {
  QFETCH(PersonKind, kind);
  QFETCH(QString, before);
  QFETCH(int, caret);
  QFETCH(QTestEventList, keys);
  QFETCH(QString, after);
  QFETCH(int, caretAfter);
  QFETCH(int, changes);

  QGuiApplication::clipboard()->setText("123456789012345");
  Focus(Form1->Edit1);
  Prepare(kind, before);
  Form1->Edit1->setCursorPosition(caret);
  keys.simulate(Form1->Edit1);

  QCOMPARE(Form1->Edit1->text(), after);
  QCOMPARE(Form1->Edit1->cursorPosition(), caretAfter);
  QCOMPARE(changes_.size(), changes);
  QCOMPARE(exits_, 0);
}

// Keys in Edit2, which has no handlers: a printable character stands as
// typed, and a key that means something to the box (Ctrl+Backspace, which
// types code 127) does that, with no character inserted.
void WindowTypingTest::freeFieldKeystrokes_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<int>("caret");
  QTest::addColumn<QTestEventList>("keys");
  QTest::addColumn<QString>("after");
  QTest::addColumn<int>("caretAfter");

  auto keys = [](const QString& text) {
    QTestEventList list;
    list.addKeyClicks(text);
    return list;
  };
  QTestEventList ctrl_backspace;
  ctrl_backspace.addKeyClick(Qt::Key_Backspace, Qt::ControlModifier);
  QTest::newRow("blank") << "ab" << 2 << keys(" ") << "ab " << 3;
  QTest::newRow("tilde") << "ab" << 2 << keys("~") << "ab~" << 3;
  QTest::newRow("blank and tilde inside") << "ab" << 1 << keys(" ~ ") << "a ~ b" << 4;
  QTest::newRow("Ctrl+Backspace deletes the word before")
      << "ab cd" << 5 << ctrl_backspace << "ab " << 3;
}

void WindowTypingTest::freeFieldKeystrokes() {
  QFETCH(QString, before);
  QFETCH(int, caret);
  QFETCH(QTestEventList, keys);
  QFETCH(QString, after);
  QFETCH(int, caretAfter);

  Focus(Form1->Edit2);
  Form1->Edit2->setText(before);
  Form1->Edit2->setCursorPosition(caret);
  keys.simulate(Form1->Edit2);

  QCOMPARE(Form1->Edit2->text(), after);
  QCOMPARE(Form1->Edit2->cursorPosition(), caretAfter);
}

// A key that types no character (an Alt combination among them) inserts
// nothing into either box, and Edit1's key-press handler never sees it.
void WindowTypingTest::keysWithoutACharacterTypeNothing_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("text");
  const int alt = Qt::AltModifier;
  QTest::newRow("Alt+a") << int(Qt::Key_A) << alt << "a";
  QTest::newRow("Alt+Shift+A") << int(Qt::Key_A) << int(alt | Qt::ShiftModifier) << "A";
  QTest::newRow("Alt+.") << int(Qt::Key_Period) << alt << ".";
  QTest::newRow("Alt+1") << int(Qt::Key_1) << alt << "1";
  QTest::newRow("Alt+Shift+/") << int(Qt::Key_Question) << int(alt | Qt::ShiftModifier) << "?";
  QTest::newRow("Ctrl+Alt+c") << int(Qt::Key_C) << int(Qt::ControlModifier | alt) << "c";
  QTest::newRow("Meta+Alt+a") << int(Qt::Key_A) << int(Qt::MetaModifier | alt) << "a";
  QTest::newRow("Ctrl+1") << int(Qt::Key_1) << int(Qt::ControlModifier) << "1";
  QTest::newRow("Ctrl+Shift+1") << int(Qt::Key_Exclam)
                                << int(Qt::ControlModifier | Qt::ShiftModifier) << "!";
  QTest::newRow("Alt+keypad 5") << int(Qt::Key_5) << int(alt | Qt::KeypadModifier) << "5";
  QTest::newRow("Delete with a text") << int(Qt::Key_Delete) << 0 << "\x7f";
  QTest::newRow("Tab with a text") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << "\t";
}

void WindowTypingTest::keysWithoutACharacterTypeNothing() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QString, text);
  for (TEdit* edit : {Form1->Edit2, Form1->Edit1}) {  // Edit1 last: leaving it would judge "12"
    Focus(edit);
    edit->setText("12");
    edit->setCursorPosition(2);
    keys_.clear();
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), text);
    QApplication::sendEvent(edit, &press);
    QApplication::sendEvent(edit, &release);
    QCOMPARE(edit->text(), QString("12"));
    QCOMPARE(keys_, QList<int>{});
  }
}

// A single-byte program receives a typed character outside its code page
// as "?": Edit2 takes it, Edit1's filter refuses it.
void WindowTypingTest::typedCharacterOutsideTheCodePageIsAQuestionMark() {
  auto type = [](QWidget* widget, const QString& text) {  // QTest types ASCII only
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
  };
  Focus(Form1->Edit2);
  for (const char* c : {"a", "ж", "😀"}) type(Form1->Edit2, QString::fromUtf8(c));
  QCOMPARE(Form1->Edit2->text(), QString("a??"));
  QCOMPARE(Form1->Edit2->cursorPosition(), 3);

  Focus(Form1->Edit1);
  Prepare(kFisica, "12");
  Form1->Edit1->setCursorPosition(2);
  keys_.clear();
  type(Form1->Edit1, QString::fromUtf8("ж"));
  QCOMPARE(Form1->Edit1->text(), QString("12"));
  QCOMPARE(keys_, QList<int>{'?'});
  QCOMPARE(changes_.size(), 0);
}

// Text an input method commits goes through the filter one character at a
// time, like typed characters.
void WindowTypingTest::inputMethodTextIsTyped() {
  Focus(Form1->Edit1);
  Prepare(kFisica, "123");
  Form1->Edit1->setCursorPosition(3);
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("4a5.Ā6"));
  QApplication::sendEvent(Form1->Edit1, &commit);
  QCOMPARE(Form1->Edit1->text(), QString("123.456"));
  QCOMPARE(Form1->Edit1->cursorPosition(), 7);

  QInputMethodEvent other;  // Edit2 has no key-press handler, the code page still holds
  other.setCommitString(QString::fromUtf8("aĀº"));
  QApplication::sendEvent(Form1->Edit2, &other);
  QCOMPARE(Form1->Edit2->text(), QString::fromUtf8("a?º"));  // as typed: "?" outside the code page
}

int main(int argc, char** argv) { return RunWindowTest<WindowTypingTest>(argc, argv); }

#include "window_typing_test.moc"
