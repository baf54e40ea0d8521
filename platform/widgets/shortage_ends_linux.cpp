#include "platform/widgets/shortage_ends.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "platform/widgets/memory_shortage.h"

namespace {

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

// Both only under an address-space limit, where the shortage comes from: a
// start without one (under a debugger, say) may take as long as it takes.
// There too Qt runs its own event loop rather than GLib's: GLib's own
// allocations, on a failure, print a line of their own and abort (GSlice's
// "failed to allocate", gthread's "Unexpected error from C library").
void WatchTheStart(const QByteArray& program) {
  const MemorySituation memory = CurrentMemorySituation();
  if (!memory.limit_mib) return;
  if (qEnvironmentVariableIsEmpty("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
  const QByteArray cause = (OutOfMemory(memory) + QStringLiteral(": ")).toLocal8Bit();
  stalled_length = Fitted(
      std::snprintf(stalled_line, sizeof stalled_line,
                    "%s: %sQt's start has not ended after %u s, so the window cannot be shown\n",
                    program.constData(), cause.constData(), kStartLimitSeconds),
      sizeof stalled_line);
  std::signal(SIGALRM, OnStartStalled);
  alarm(kStartLimitSeconds);
  crashed_length =
      Fitted(std::snprintf(crashed_line, sizeof crashed_line,
                           "%s: %sthe program crashed, as code that does not check for a failed "
                           "allocation does\n",
                           program.constData(), cause.constData()),
             sizeof crashed_line);
  std::signal(SIGSEGV, OnCrashUnderLimit);
  std::signal(SIGBUS, OnCrashUnderLimit);
}

std::terminate_handler previous_terminate = nullptr;

// An allocation that fails where no one can catch it (inside Qt's logging on
// Qt's own D-Bus thread, under a tight address-space limit) ends in
// std::terminate, which aborts without a word: one line and status 1
// instead. Formats into a fixed buffer, as memory is what ran out.
QByteArray terminate_program;

[[noreturn]] void OnTerminate() {
  const QByteArray& program = terminate_program;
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
                                "%s: out of memory (the address space is limited to %llu MiB): an "
                                "allocation failed\n",
                                program.constData(),
                                static_cast<unsigned long long>(limit.rlim_cur / (1024 * 1024)))
                : std::snprintf(line, sizeof line, "%s: out of memory: an allocation failed\n",
                                program.constData());
    [[maybe_unused]] const ssize_t written = write(2, line, Fitted(length, sizeof line));
    std::_Exit(1);
  }
  if (previous_terminate) previous_terminate();
  std::abort();
}

}  // namespace

void WatchTheEnds(const QByteArray& program) {
  terminate_program = program;
  previous_terminate = std::set_terminate(OnTerminate);
  WatchTheStart(program);
}

void StartEnded() {
  alarm(0);
  std::signal(SIGALRM, SIG_DFL);
}
