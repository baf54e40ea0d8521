#include "platform/widgets/memory_shortage.h"

#include "platform/widgets/one_line.h"

#include <QStringList>

#include <sys/resource.h>

#include <cerrno>
#include <cstring>

namespace {

// Qt's QThread::start when pthread_create fails, with the system's reason
// in brackets.
constexpr char kThreadNotStarted[] = "QThread::start: Thread creation error";
// Qt's xcb plugin when libxcb closes the connection; error 3 is
// XCB_CONN_CLOSED_MEM_INSUFFICIENT, error 1 XCB_CONN_ERROR (a socket that
// failed, or a small allocation of libxcb's own that did).
constexpr char kXcbBroken[] = "The X11 connection broke (error ";
constexpr char kXcbOutOfMemory[] = "The X11 connection broke (error 3)";
constexpr char kXcbFailed[] = "The X11 connection broke (error 1)";
// Qt's xcb plugin when libxkbcommon cannot compile the keyboard's keymap;
// short of memory, Qt's set-up then fails and waits for ever for its X
// event thread while it takes the connection down.
constexpr char kNoKeymap[] = "failed to compile a keymap";
// Qt's xcb plugin (qt.xkb.compose) when libxkbcommon cannot make the
// compose table, at the first key; short of memory, the next allocation
// fails too.
constexpr char kNoComposeTable[] = "failed to create compose table";

// The first line of one of Qt's messages, trimmed, as one line of ours.
QString FirstMessageLine(const QString& message) {
  return OneLine(message.section(u'\n', 0, 0).trimmed());
}

}  // namespace

QString OutOfMemory(const MemorySituation& situation) {
  if (!situation.limit_mib) return QStringLiteral("out of memory");
  return QStringLiteral("out of memory (the address space is limited to %1 MiB)")
      .arg(*situation.limit_mib);
}

QString DescribeMemoryShortage(const QString& message, const MemorySituation& situation) {
  if (message.startsWith(QLatin1String(kThreadNotStarted))) {
    if (situation.limit_mib) return OutOfMemory(situation) + ": Qt cannot start a thread";
    return "Qt cannot start a thread " +
           FirstMessageLine(message.mid(int(std::strlen(kThreadNotStarted))));
  }
  if (situation.limit_mib && message == QLatin1String(kNoKeymap))
    return OutOfMemory(situation) + ": the keyboard's keymap cannot be compiled";
  if (situation.limit_mib && message == QLatin1String(kNoComposeTable))
    return OutOfMemory(situation) + ": the keyboard's compose table cannot be made";
  if (message.startsWith(QLatin1String(kXcbOutOfMemory)))
    return OutOfMemory(situation) + ": the X connection was closed for want of memory";
  if (situation.limit_mib && situation.display_answers &&
      message.startsWith(QLatin1String(kXcbFailed)))
    return OutOfMemory(situation) + ": the X connection failed while the X server still answers";
  if (!situation.out_of_memory_text.isEmpty() && message.contains(situation.out_of_memory_text))
    return OutOfMemory(situation) + ": " + FirstMessageLine(message);
  return {};
}

bool TellsOfBrokenXConnection(const QString& message) {
  return message.startsWith(QLatin1String(kXcbBroken));
}

MemorySituation CurrentMemorySituation() {
  MemorySituation situation;
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    situation.limit_mib = qint64(limit.rlim_cur / (1024 * 1024));
  situation.out_of_memory_text = QString::fromLocal8Bit(std::strerror(ENOMEM));
  return situation;
}
