// OneLine: control characters as '?', everything else kept.
#include <QtTest>

#include "platform/widgets/one_line.h"

// Each row gives a text and the line wanted from it, with rows at the edges of the control ranges
// and just outside them.
class OneLineTest : public QObject {
  Q_OBJECT

 private slots:
  void oneLine_data();
  void oneLine();
};

void OneLineTest::oneLine_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("line");
  QTest::newRow("plain") << "xcb" << "xcb";
  QTest::newRow("empty") << "" << "";
  QTest::newRow("LF, CR, tab, ESC") << "a\nb\rc\td\x1b" << "a?b?c?d?";
  // The NUL is joined on as a QChar, since inside a plain literal it would end the text.
  QTest::newRow("NUL") << QString("1") + QChar(0) + "2" << "1?2";
  QTest::newRow("DEL and the C1 codes, NEL among them")
      << QString::fromUtf8("a\x7f\u0080\u0085\u009f") << "a????";
  QTest::newRow("first and last C0") << QString(QChar(1)) + QChar(0x1f) << "??";
  QTest::newRow("space, NBSP and U+00A1 kept") << QString::fromUtf8(" \u00a0\u00a1") << QString::fromUtf8(" \u00a0\u00a1");
  QTest::newRow("line and paragraph separators are no controls")
      << QString::fromUtf8("1\u20282\u20293") << QString::fromUtf8("1\u20282\u20293");
  // U+1F600 takes two UTF-16 units in a QString; neither may become '?', while the LF after them
  // does.
  QTest::newRow("a pair kept whole") << QString::fromUtf8("\U0001F600\n") << QString::fromUtf8("\U0001F600?");
}

void OneLineTest::oneLine() {
  QFETCH(QString, text);
  QFETCH(QString, line);
  QCOMPARE(OneLine(text), line);
}

QTEST_APPLESS_MAIN(OneLineTest)
#include "one_line_test.moc"
