// Qt's messages that tell of a shortage of memory, named for a person; any
// other message left alone.
#include <QtTest>

#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/widgets/memory_shortage.h"

// Two table-driven tests pass message texts to DescribeMemoryShortage and
// TellsOfBrokenXConnection, and a third compares CurrentMemorySituation with a limit it sets on
// its own process. Qt Test runs a slot once for each row of its _data slot, whose columns QFETCH
// reads back by name and type. The tables make up the memory situation, so neither a real shortage
// nor an X server is needed. An empty wanted text means that the message is left alone.
class MemoryShortageTest : public QObject {
  Q_OBJECT

 private slots:
  void describe_data();
  void describe();
  void currentSituation();
  void brokenXConnection_data();
  void brokenXConnection();
};

void MemoryShortageTest::describe_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<qint64>("limit_mib");  // 0: none
  QTest::addColumn<bool>("display_answers");
  QTest::addColumn<QString>("want");
  // The 92 repeats the limit_mib of the rows that use this prefix, so both must change together.
  const QString limited = QStringLiteral("out of memory (the address space is limited to 92 MiB)");
  const QString thread = QStringLiteral("QThread::start: Thread creation error (Resource temporarily unavailable)");
  QTest::newRow("thread, limit") << thread << qint64(92) << false << limited + ": Qt cannot start a thread";
  QTest::newRow("thread, no limit: Qt's reason")
      << thread << qint64(0) << false << "Qt cannot start a thread (Resource temporarily unavailable)";
  QTest::newRow("X connection closed for want of memory")
      << "The X11 connection broke (error 3). Did the X11 server die?" << qint64(92) << false
      << limited + ": the X connection was closed for want of memory";
  const QString broke = QStringLiteral("The X11 connection broke (error 1). Did the X11 server die?");
  // Error 1 counts as a shortage only with a limit set and a display that answers; the next two
  // rows each take one of these away and want an empty text.
  QTest::newRow("X connection failed, limit, the display answers")
      << broke << qint64(92) << true
      << limited + ": the X connection failed while the X server still answers";
  QTest::newRow("X connection failed, limit, the display gone: Qt's line")
      << broke << qint64(92) << false << "";
  QTest::newRow("X connection failed, no limit: Qt's line") << broke << qint64(0) << true << "";
  QTest::newRow("X connection broke, another error")
      << "The X11 connection broke (error 2). Did the X11 server die?" << qint64(92) << true << "";
  // Recognised by the situation's own out-of-memory text, even without a limit; only the message's
  // first line is kept.
  QTest::newRow("a plugin that cannot be mapped, no limit")
      << "/q/libqgif.so: failed to map to memory: Lacking memory\nsecond line" << qint64(0) << false
      << "out of memory: /q/libqgif.so: failed to map to memory: Lacking memory";
  QTest::newRow("control characters") << "a\tb: Lacking memory" << qint64(0) << false << "out of memory: a?b: Lacking memory";
  QTest::newRow("no keymap, limit") << "failed to compile a keymap" << qint64(92) << false
                                    << limited + ": the keyboard's keymap cannot be compiled";
  QTest::newRow("no keymap, no limit: the keymap's own fault") << "failed to compile a keymap" << qint64(0) << false << "";
  QTest::newRow("no compose table, limit") << "failed to create compose table" << qint64(92) << false
                                          << limited + ": the keyboard's compose table cannot be made";
  QTest::newRow("no compose table, no limit: the locale's") << "failed to create compose table" << qint64(0)
                                                            << false << "";
  QTest::newRow("another message") << "QStandardPaths: XDG_RUNTIME_DIR not set" << qint64(92) << false << "";
  // The known text counts only at the start of a message, so a quotation of it further on gives
  // nothing.
  QTest::newRow("the thread message later in the text")
      << "note: QThread::start: Thread creation error" << qint64(92) << false << "";
  QTest::newRow("empty") << "" << qint64(92) << false << "";
}

void MemoryShortageTest::describe() {
  QFETCH(QString, message);
  QFETCH(qint64, limit_mib);
  QFETCH(bool, display_answers);
  QFETCH(QString, want);
  // The table's 0 becomes nullopt, and the fixed error text keeps the rows independent of the
  // system's language.
  MemorySituation situation{limit_mib ? std::optional<qint64>(limit_mib) : std::nullopt,
                            QStringLiteral("Lacking memory"), display_answers};
  QCOMPARE(DescribeMemoryShortage(message, situation), want);
}

void MemoryShortageTest::brokenXConnection_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<bool>("broken");
  QTest::newRow("error 1") << "The X11 connection broke (error 1). Did the X11 server die?" << true;
  QTest::newRow("error 3") << "The X11 connection broke (error 3). Did the X11 server die?" << true;
  QTest::newRow("another message") << "QXcbConnection: XCB error: 3 (BadWindow)" << false;
  QTest::newRow("later in the text") << "x: The X11 connection broke (error 1)" << false;
}

void MemoryShortageTest::brokenXConnection() {
  QFETCH(QString, message);
  QFETCH(bool, broken);
  QCOMPARE(TellsOfBrokenXConnection(message), broken);
}

// The limit as ulimit -v sets it, read back in MiB.
void MemoryShortageTest::currentSituation() {
  rlimit old{};
  QCOMPARE(getrlimit(RLIMIT_AS, &old), 0);
  // The cast comes first because 4096 * 1024 * 1024 is 2^32, too large for a 32-bit int.
  const rlimit limited{rlim_t(4096) * 1024 * 1024, old.rlim_max};
  // A soft limit above the hard one would be refused, so the test is skipped before anything is
  // changed.
  if (old.rlim_max != RLIM_INFINITY && old.rlim_max < limited.rlim_cur) QSKIP("the hard limit is lower");
  QCOMPARE(setrlimit(RLIMIT_AS, &limited), 0);
  const MemorySituation situation = CurrentMemorySituation();
  // Put back before the comparisons: a failing QCOMPARE returns at once and would leave the
  // process limited.
  QCOMPARE(setrlimit(RLIMIT_AS, &old), 0);
  QCOMPARE(situation.limit_mib, std::optional<qint64>(4096));
  QCOMPARE(situation.out_of_memory_text, QString::fromLocal8Bit(std::strerror(ENOMEM)));
  // Without a limit of its own at the start, the process must report none again.
  if (old.rlim_cur == RLIM_INFINITY) QCOMPARE(CurrentMemorySituation().limit_mib, std::nullopt);
}

QTEST_GUILESS_MAIN(MemoryShortageTest)
#include "memory_shortage_test.moc"
