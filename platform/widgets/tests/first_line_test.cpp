// FirstLine: what a single-line edit box takes of a pasted text.
#include <QtTest>

#include "platform/widgets/first_line.h"

// Each row of firstLine_data is one run of firstLine, which compares what FirstLine makes of the
// text with the expected line. Only strings are involved, so the test runs without an application
// object.
class FirstLineTest : public QObject {
  Q_OBJECT

 private slots:
  void firstLine_data();
  void firstLine();
};

void FirstLineTest::firstLine_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("line");
  // Built from a QChar, because a NUL inside a plain literal would end the text there.
  const QString nul(QChar(0));
  // 1,048,576 characters, so that a cut or a copy of a very long text is covered too.
  const QString mebibyte(1 << 20, u'7');
  QTest::newRow("spreadsheet cell: CR LF") << "11144477735\r\n" << "11144477735";
  QTest::newRow("LF") << "123\n456" << "123";
  QTest::newRow("CR alone") << "123\r456" << "123";
  QTest::newRow("LF CR") << "12\n\r34" << "12";
  QTest::newRow("several lines") << "1\r\n2\r\n3" << "1";
  QTest::newRow("leading CR LF: empty") << "\r\n123" << "";
  QTest::newRow("leading LF: empty") << "\n123" << "";
  QTest::newRow("a line break alone") << "\r" << "";
  QTest::newRow("no line break") << "111.444.777-35" << "111.444.777-35";
  QTest::newRow("empty") << "" << "";
  QTest::newRow("NUL kept, before the break") << "12" + nul + "34\r\n5" << "12" + nul + "34";
  QTest::newRow("NUL after the break") << "12\r\n" + nul << "12";
  // The literal is split before the 3, since a hex escape takes every hex digit that follows and
  // would read \x1b3.
  QTest::newRow("other control characters kept") << "1\t2\x0b\x0c\x1b" "3\n" << "1\t2\x0b\x0c\x1b" "3";
  QTest::newRow("Unicode line separator is no CR or LF")
      << QString::fromUtf8("1\u20282\u2029\u0085" "3") << QString::fromUtf8("1\u20282\u2029\u0085" "3");
  QTest::newRow("1 MiB, then a break") << mebibyte + "\r\n8" << mebibyte;
  QTest::newRow("1 MiB, no break") << mebibyte << mebibyte;
  QTest::newRow("a break in front of 1 MiB") << "\n" + mebibyte << "";
}

void FirstLineTest::firstLine() {
  QFETCH(QString, text);
  QFETCH(QString, line);
  QCOMPARE(FirstLine(text), line);
}

QTEST_APPLESS_MAIN(FirstLineTest)
#include "first_line_test.moc"
