// The widget layer's own functions: the title a program file gives, and the
// characters a key press types.
#include <QtTest>

#include <vector>

#include "platform/widgets/application_title.h"
#include "platform/widgets/typed_chars.h"

// Feeds two functions plain values and compares what they return, so no window or real key event
// is needed. Each test has a table of rows in its _data method, which QTest runs first, and a body
// that QTest then runs once per row. The rows share no state, so one can be added or moved without
// touching the others.
class WidgetFunctionTest : public QObject {
  Q_OBJECT

 private slots:
  void titleRule_data();
  void titleRule();
  void typedChars_data();
  void typedChars();
};

// The name runs from the last slash to the first dot after it. Its first character keeps its case
// and the rest become lower case: MyTool.old.exe gives Mytool, while cpfcnpj does not gain a
// capital.
void WidgetFunctionTest::titleRule_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("title");
  QTest::newRow("upper case name") << "/opt/x/DEMO.EXE" << "Demo";
  QTest::newRow("inner dots") << "/usr/bin/my.tool.exe" << "my";
  QTest::newRow("mixed case") << "/a/MyTool.old.exe" << "Mytool";
  QTest::newRow("no folder") << "cpfcnpj" << "cpfcnpj";
  QTest::newRow("dot in the folder") << "/home/a.b/Prog.sh" << "Prog";
  QTest::newRow("leading dot") << "/x/.hidden" << "";
  QTest::newRow("non-ASCII") << QString::fromUtf8("/x/ÉDITOR") << QString::fromUtf8("Éditor");
  // The limit is 255 UTF-16 units: of 300 letters the first A and 254 lowered ones remain.
  QTest::newRow("long name") << "/x/" + QString(300, u'A') << "A" + QString(254, u'a');
  QTest::newRow("two letters") << "/x/AB" << "Ab";
  // The emoji's halves are units 255 and 256: the title ends before it.
  QTest::newRow("surrogate pair across the limit")
      << "/x/A" + QString(253, u'a') + QString::fromUtf8("😀") + "b" << "A" + QString(253, u'a');
}

void WidgetFunctionTest::titleRule() {
  QFETCH(QString, path);
  QFETCH(QString, title);
  QCOMPARE(ApplicationTitleFromPath(path), title);
}

// The same key can arrive with different texts, so the rows pair key, modifiers and text to pin
// down which of them decides. An empty list means the key types nothing.
void WidgetFunctionTest::typedChars_data() {
  // Keys and modifiers travel as int; QTest requires a streamed value to have exactly its column's
  // type, hence the casts in the rows.
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QList<int>>("chars");
  const int ctrl = Qt::ControlModifier;
  QTest::newRow("digit") << int(Qt::Key_5) << 0 << "5" << QList<int>{'5'};
  QTest::newRow("keypad digit") << int(Qt::Key_5) << int(Qt::KeypadModifier) << "5" << QList<int>{'5'};
  // V is the 22nd letter, so Ctrl+V is 22 whether the text holds the control character or the
  // plain letter.
  QTest::newRow("Ctrl+V under X") << int(Qt::Key_V) << ctrl << "\x16" << QList<int>{22};
  QTest::newRow("Ctrl+V from QTest") << int(Qt::Key_V) << ctrl << "v" << QList<int>{22};
  QTest::newRow("Ctrl+Shift+A") << int(Qt::Key_A) << int(ctrl | Qt::ShiftModifier) << "A" << QList<int>{1};
  QTest::newRow("Ctrl+H") << int(Qt::Key_H) << ctrl << "h" << QList<int>{8};
  // The text is empty here, so 26 can come from the key alone.
  QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl << "" << QList<int>{26};
  QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "\b" << QList<int>{8};
  // 127 is expected for this key with Ctrl, although a 127 that arrives as text, as in the Delete
  // row below, types nothing.
  QTest::newRow("Ctrl+Backspace") << int(Qt::Key_Backspace) << ctrl << "" << QList<int>{127};
  QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "\r" << QList<int>{13};
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << QList<int>{13};
  QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << "\x1b" << QList<int>{27};
  // Tab carries a text and still types nothing, unlike Backspace, Enter and Escape, whose control
  // characters are kept.
  QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << "\t" << QList<int>{};
  QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << QList<int>{};
  QTest::newRow("Delete under X") << int(Qt::Key_Delete) << 0 << "\x7f" << QList<int>{};
  QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << "" << QList<int>{};
  QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << "" << QList<int>{};
  QTest::newRow("Ctrl+Insert") << int(Qt::Key_Insert) << ctrl << "" << QList<int>{};
  QTest::newRow("Left") << int(Qt::Key_Left) << 0 << "" << QList<int>{};
  QTest::newRow("Home") << int(Qt::Key_Home) << 0 << "" << QList<int>{};
  // Ctrl with a digit has no control character, and the digit in the text must not slip through.
  QTest::newRow("Ctrl+1") << int(Qt::Key_1) << ctrl << "1" << QList<int>{};
  QTest::newRow("Alt+a") << int(Qt::Key_A) << int(Qt::AltModifier) << "a" << QList<int>{};
  QTest::newRow("Alt+Shift+a") << int(Qt::Key_A) << int(Qt::AltModifier | Qt::ShiftModifier) << "A"
                               << QList<int>{};
  QTest::newRow("Alt+.") << int(Qt::Key_Period) << int(Qt::AltModifier) << "." << QList<int>{};
  // Alt outweighs Ctrl: without it this would be 3, as C is the third letter.
  QTest::newRow("Ctrl+Alt+c") << int(Qt::Key_C) << int(ctrl | Qt::AltModifier) << "c" << QList<int>{};
  QTest::newRow("Cyrillic letter") << int(Qt::Key_unknown) << 0 << QString::fromUtf8("ж")
                                   << QList<int>{'?'};
  // The emoji is two UTF-16 units but one character, so one question mark is expected, not two.
  QTest::newRow("emoji") << int(Qt::Key_unknown) << 0 << QString::fromUtf8("😀") << QList<int>{'?'};
  QTest::newRow("letter") << int(Qt::Key_A) << 0 << "a" << QList<int>{'a'};
  QTest::newRow("ordinal") << int(Qt::Key_masculine) << 0 << QString::fromUtf8("º") << QList<int>{0xBA};
  // 0x80 is the euro in Windows-1252; Latin-1 has no euro, so this row tells the two code pages
  // apart.
  QTest::newRow("euro") << int(Qt::Key_unknown) << 0 << QString::fromUtf8("€") << QList<int>{0x80};
  QTest::newRow("outside the code page") << int(Qt::Key_unknown) << 0 << QString::fromUtf8("Ā")
                                         << QList<int>{'?'};
  QTest::newRow("blank") << int(Qt::Key_Space) << 0 << " " << QList<int>{' '};
  QTest::newRow("tilde") << int(Qt::Key_AsciiTilde) << 0 << "~" << QList<int>{'~'};
  // With an unknown key the text alone decides. 31 and 127 lie just outside the typed range, while
  // the blank (32) and the tilde (126) above are its ASCII ends.
  QTest::newRow("last control below the blank") << int(Qt::Key_unknown) << 0 << "\x1f" << QList<int>{};
  QTest::newRow("DEL in the text") << int(Qt::Key_unknown) << 0 << "\x7f" << QList<int>{};
  QTest::newRow("compose of two") << int(Qt::Key_unknown) << 0 << "12" << QList<int>{'1', '2'};
}

void WidgetFunctionTest::typedChars() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QString, text);
  QFETCH(QList<int>, chars);
  const std::vector<int> got = TypedCharsOf(key, Qt::KeyboardModifiers(modifiers), text);
  // QCOMPARE needs the same type on both sides, so the vector is copied into a QList; order and
  // length count too.
  QCOMPARE(QList<int>(got.begin(), got.end()), chars);
}

// Makes a QCoreApplication only, so these tests run without a display; a row that needed a widget
// would not work here.
QTEST_GUILESS_MAIN(WidgetFunctionTest)

#include "widget_function_test.moc"
