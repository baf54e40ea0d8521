// The ends of a shortage that no message of Qt's announces, each in a child
// process of its own (GoogleTest's death tests): under an address-space
// limit a start is timed and its end clears the timer, and Qt is told to
// keep off GLib's event loop; without a limit neither; a start that runs out of time, a std::bad_alloc nothing
// catches and a crash end with one line and status 1; any other uncaught
// exception keeps the C++ library's own report.
#include <gtest/gtest.h>

#include <QtGlobal>

#include <sys/resource.h>
#include <sys/time.h>

#include <csignal>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <thread>

#include "platform/widgets/shortage_ends.h"

namespace {

// A limit high enough for a sanitized build, which reserves terabytes.
constexpr rlim_t kLimit = rlim_t(1) << 50;
constexpr char kLimitLine[] =
    "^cpfcnpj: out of memory \\(the address space is limited to 1073741824 MiB\\): ";

void LimitAddressSpace() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(10);
  limit.rlim_cur = kLimit;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < kLimit) std::_Exit(11);
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(12);
}

// The seconds left on the process's real-time timer (alarm), 0 for none.
long TimerLeft() {
  itimerval timer{};
  getitimer(ITIMER_REAL, &timer);
  return timer.it_value.tv_sec + (timer.it_value.tv_usec > 0 ? 1 : 0);
}

bool AlarmIsDefault() {
  struct sigaction action {};
  sigaction(SIGALRM, nullptr, &action);
  return action.sa_handler == SIG_DFL;
}

// Throws where no one catches it: on a thread of its own.
template <typename E>
void ThrowUncaught(const E& e) {
  std::thread([e] { throw e; }).join();
}

// Each child ends with status 0 when what it checks holds, with another
// status naming the check that failed otherwise.
void StartTimedUnderALimit() {
  LimitAddressSpace();
  WatchTheEnds("cpfcnpj");
  const long left = TimerLeft();
  if (left < 29 || left > 30) std::_Exit(1);
  if (qgetenv("QT_NO_GLIB") != "1") std::_Exit(7);
  StartEnded();
  if (TimerLeft() != 0) std::_Exit(2);
  if (!AlarmIsDefault()) std::_Exit(3);
  std::_Exit(0);
}

void StartNotTimedWithoutALimit() {
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  if (limit.rlim_cur != RLIM_INFINITY) std::_Exit(4);
  WatchTheEnds("cpfcnpj");
  if (TimerLeft() != 0) std::_Exit(5);
  if (qEnvironmentVariableIsSet("QT_NO_GLIB")) std::_Exit(8);
  if (!AlarmIsDefault()) std::_Exit(6);
  std::_Exit(0);
}

}  // namespace

TEST(ShortageEndsDeathTest, StartTimedUnderALimitAndClearedAtItsEnd) {
  EXPECT_EXIT(StartTimedUnderALimit(), testing::ExitedWithCode(0), "");
}

TEST(ShortageEndsDeathTest, StartNotTimedWithoutALimit) {
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
  if (limit.rlim_cur != RLIM_INFINITY) GTEST_SKIP() << "run under an address-space limit";
  EXPECT_EXIT(StartNotTimedWithoutALimit(), testing::ExitedWithCode(0), "");
}

TEST(ShortageEndsDeathTest, StalledStartEndsWithOneLine) {
  EXPECT_EXIT(
      {
        LimitAddressSpace();
        WatchTheEnds("cpfcnpj");
        std::raise(SIGALRM);
      },
      testing::ExitedWithCode(1),
      std::string(kLimitLine) + "Qt's start has not ended after 30 s, so the window cannot be shown\n$");
}

TEST(ShortageEndsDeathTest, UncaughtBadAllocEndsWithOneLine) {
  EXPECT_EXIT(
      {
        LimitAddressSpace();
        WatchTheEnds("cpfcnpj");
        ThrowUncaught(std::bad_alloc());
      },
      testing::ExitedWithCode(1), std::string(kLimitLine) + "an allocation failed\n$");
  EXPECT_EXIT(
      {
        WatchTheEnds("cpfcnpj");
        ThrowUncaught(std::bad_alloc());
      },
      testing::ExitedWithCode(1), "^cpfcnpj: out of memory: an allocation failed\n$");
}

TEST(ShortageEndsDeathTest, OtherUncaughtExceptionKeepsTheLibrarysReport) {
  EXPECT_EXIT(
      {
        WatchTheEnds("cpfcnpj");
        ThrowUncaught(std::runtime_error("the handler's own words"));
      },
      testing::KilledBySignal(SIGABRT),
      "terminate called after throwing an instance of 'std::runtime_error'\n"
      "  what\\(\\):  the handler's own words");
}

TEST(ShortageEndsDeathTest, CrashUnderALimitEndsWithOneLine) {
  EXPECT_EXIT(
      {
        LimitAddressSpace();
        WatchTheEnds("cpfcnpj");
        std::raise(SIGSEGV);
      },
      testing::ExitedWithCode(1),
      std::string(kLimitLine) + "the program crashed, as code that does not check for a failed allocation does\n$");
}
