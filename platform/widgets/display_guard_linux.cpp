#include "platform/widgets/display_guard.h"

#include "platform/widgets/memory_shortage.h"
#include "platform/widgets/platform_failure.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTimer>
#include <QtGlobal>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <new>
#include <tuple>

#include <xcb/xcb.h>

namespace {

QtMessageHandler previous_handler = nullptr;
QByteArray program_name;
QString platform_asked_by;
QList<std::tuple<QtMsgType, QByteArray, QString>> held_messages;

void DescribeNoDisplay(const char* why) {
  std::fprintf(stderr, "%s: %s\n", program_name.constData(), why);
  std::fflush(stderr);
}

// Whether an X connection to the display named by DISPLAY can be made now.
bool DisplayAnswers() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool answers = connection && xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

// Ends the process with one line when Qt's `text` tells of a shortage of
// memory (memory_shortage.h): Qt goes on from there into a wait that never
// ends or a misleading message.
void EndOnShortage(const QString& text) {
  const QString reason = DescribeMemoryShortage(text, CurrentMemorySituation());
  if (reason.isEmpty()) return;
  DescribeNoDisplay(reason.toLocal8Bit().constData());
  std::_Exit(1);
}

void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  EndOnShortage(text);
  if (type == QtFatalMsg) {
    PlatformStart start;
    for (const auto& held : held_messages) start.messages.append(std::get<2>(held));
    start.fatal = text;
    start.asked_by = platform_asked_by;
    start.display = qEnvironmentVariable("DISPLAY");
    start.wayland_display = qEnvironmentVariable("WAYLAND_DISPLAY");
    start.display_answers = !start.display.isEmpty() && DisplayAnswers();
    const MemorySituation memory = CurrentMemorySituation();
    if (memory.limit_mib) start.memory_limited = OutOfMemory(memory);
    DescribeNoDisplay(DescribePlatformFailure(start).toLocal8Bit().constData());
    std::_Exit(1);
  }
  held_messages.append({type, QByteArray(context.category ? context.category : ""), text});
}

// Short of memory, Qt's X11 set-up can also wait for ever inside libxcb or
// for its own event thread (a reply that never comes, a thread that is never
// woken), with no message to tell it by. A start that has not reached the
// event loop after this long ends with one line instead.
constexpr unsigned kStartLimitSeconds = 30;
char stalled_line[512];
std::size_t stalled_length = 0;

void OnStartStalled(int /*signal*/) {
  [[maybe_unused]] const ssize_t written = write(2, stalled_line, stalled_length);
  _exit(1);
}

// Under an address-space limit, a library that does not check a failed
// allocation crashes on it: one line and status 1 name the limit then.
char crashed_line[512];
std::size_t crashed_length = 0;

void OnCrashUnderLimit(int /*signal*/) {
  [[maybe_unused]] const ssize_t written = write(2, crashed_line, crashed_length);
  _exit(1);
}

std::size_t Fitted(int length, std::size_t size) {
  return length > 0 ? std::min<std::size_t>(std::size_t(length), size - 1) : 0;
}

void WatchTheStart() {
  const MemorySituation memory = CurrentMemorySituation();
  const QByteArray cause =
      memory.limit_mib ? (OutOfMemory(memory) + QStringLiteral(": ")).toLocal8Bit() : QByteArray();
  stalled_length = Fitted(std::snprintf(stalled_line, sizeof stalled_line,
                                        "%s: %sQt's start has not ended after %u s, so the window cannot be shown\n",
                                        program_name.constData(), cause.constData(), kStartLimitSeconds),
                          sizeof stalled_line);
  std::signal(SIGALRM, OnStartStalled);
  alarm(kStartLimitSeconds);
  if (!memory.limit_mib) return;
  crashed_length = Fitted(std::snprintf(crashed_line, sizeof crashed_line,
                                        "%s: %sthe program crashed, as code that does not check for a failed "
                                        "allocation does\n",
                                        program_name.constData(), cause.constData()),
                          sizeof crashed_line);
  std::signal(SIGSEGV, OnCrashUnderLimit);
  std::signal(SIGBUS, OnCrashUnderLimit);
}

void StartEnded() {
  alarm(0);
  std::signal(SIGALRM, SIG_DFL);
}

std::terminate_handler previous_terminate = nullptr;

// An allocation that fails where no one can catch it (inside Qt's logging on
// Qt's own D-Bus thread, under a tight address-space limit) ends in
// std::terminate, which aborts without a word: one line and status 1
// instead. Formats into a fixed buffer, as memory is what ran out.
[[noreturn]] void OnTerminate() {
  bool out_of_memory = false;
  if (const std::exception_ptr thrown = std::current_exception()) {
    try {
      std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
      out_of_memory = true;
    } catch (...) {
    }
  }
  if (out_of_memory) {
    char line[512];
    rlimit limit{};
    const bool limited = getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    const int length =
        limited ? std::snprintf(line, sizeof line,
                                "%s: out of memory (the address space is limited to %llu MiB): an allocation failed\n",
                                program_name.constData(),
                                static_cast<unsigned long long>(limit.rlim_cur / (1024 * 1024)))
                : std::snprintf(line, sizeof line, "%s: out of memory: an allocation failed\n",
                                program_name.constData());
    if (length > 0) [[maybe_unused]] const ssize_t written = write(2, line, std::min<size_t>(length, sizeof line - 1));
    std::_Exit(1);
  }
  if (previous_terminate) previous_terminate();
  std::abort();
}

void WatchWhileRunning(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  EndOnShortage(text);
  // Qt 6 hands back its default handler where none was installed.
  if (previous_handler) previous_handler(type, context, text);
}

}  // namespace

int& GuardDisplay(int& argc, char** argv) {
  program_name = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "")).fileName().toLocal8Bit();
  platform_asked_by = PlatformAskedBy(argc, argv);
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      platform_asked_by.isEmpty()) {
    DescribeNoDisplay("no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set)");
    std::exit(1);
  }
  previous_handler = qInstallMessageHandler(HoldWhileStarting);
  previous_terminate = std::set_terminate(OnTerminate);
  WatchTheStart();
  return argc;
}

void DisplayOpened() {
  // The start ends at the first pass of the event loop: the main window
  // shown, or a message box.
  if (QCoreApplication::instance())
    QTimer::singleShot(0, QCoreApplication::instance(), StartEnded);
  else
    StartEnded();
  qInstallMessageHandler(WatchWhileRunning);
  for (const auto& [type, category, text] : held_messages) {
    const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
    WatchWhileRunning(type, context, text);
  }
  held_messages.clear();
}
