#include "platform/runtime/standard_streams.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// What a child process found wrong, one bit each; it exits with their sum.
enum Fault : int {
  kStillClosed = 1,      // a standard descriptor is closed after the call
  kNotDevNull = 2,       // a descriptor that was closed is not /dev/null
  kWrongMode = 4,        // ... or not read-only (0) / write-only (1, 2)
  kOpenOneChanged = 8,   // a descriptor that was open refers to something else
  kOtherOpened = 16,     // a descriptor above 2 was opened
  kSetUpFailed = 32,     // the child could not prepare its descriptors
};

const char* const kFaultNames[] = {"a standard descriptor is still closed",
                                   "a reopened descriptor is not /dev/null",
                                   "a reopened descriptor has the wrong access mode",
                                   "an open descriptor was replaced",
                                   "another descriptor was opened",
                                   "the child could not set up its descriptors"};

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// In a child: gives 0, 1 and 2 each its own pipe end, closes those in
// `closed`, calls OpenClosedStandardStreams and checks the outcome. Never
// returns.
[[noreturn]] void RunChild(const std::vector<int>& closed) {
  int faults = 0;
  struct stat pipes[3];
  for (int fd = 0; fd < 3; ++fd) {
    int ends[2];
    if (pipe(ends) != 0 || dup2(ends[fd == 0 ? 0 : 1], fd) != fd) _exit(kSetUpFailed);
    if (ends[0] > 2) close(ends[0]);
    if (ends[1] > 2) close(ends[1]);
    if (fstat(fd, &pipes[fd]) != 0) _exit(kSetUpFailed);
  }
  // The lowest number above 2 that is free: it must stay free.
  const int free_fd = dup(0);
  if (free_fd < 3) _exit(kSetUpFailed);
  close(free_fd);
  struct stat dev_null;
  if (stat("/dev/null", &dev_null) != 0) _exit(kSetUpFailed);
  for (int fd : closed) close(fd);

  OpenClosedStandardStreams();

  for (int fd = 0; fd < 3; ++fd) {
    struct stat now;
    if (fstat(fd, &now) != 0) {
      faults |= kStillClosed;
      continue;
    }
    bool was_closed = false;
    for (int c : closed) was_closed = was_closed || c == fd;
    if (!was_closed) {
      if (!SameFile(now, pipes[fd])) faults |= kOpenOneChanged;
      continue;
    }
    if (!S_ISCHR(now.st_mode) || now.st_rdev != dev_null.st_rdev) faults |= kNotDevNull;
    const int mode = fcntl(fd, F_GETFL) & O_ACCMODE;
    if (mode != (fd == 0 ? O_RDONLY : O_WRONLY)) faults |= kWrongMode;
  }
  if (fcntl(free_fd, F_GETFD) != -1) faults |= kOtherOpened;
  _exit(faults);
}

std::string Describe(int faults) {
  std::string text;
  for (int bit = 0; bit < 6; ++bit) {
    if (faults & (1 << bit)) text += std::string(text.empty() ? "" : "; ") + kFaultNames[bit];
  }
  return text.empty() ? "none" : text;
}

TEST(OpenClosedStandardStreams, ReopensExactlyTheClosedOnesOntoDevNull) {
  const struct {
    const char* tag;
    std::vector<int> closed;
  } rows[] = {
      {"none closed", {}},
      {"input closed", {0}},
      {"output closed", {1}},
      {"error closed", {2}},
      {"input and error closed", {0, 2}},
      {"output and error closed", {1, 2}},
      {"input and output closed", {0, 1}},
      {"all three closed", {0, 1, 2}},
  };
  for (const auto& row : rows) {
    const pid_t child = fork();
    ASSERT_GE(child, 0) << row.tag;
    if (child == 0) RunChild(row.closed);
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0)) << row.tag;
    ASSERT_TRUE(WIFEXITED(status)) << row.tag << ": the child did not exit";
    EXPECT_EQ("none", Describe(WEXITSTATUS(status))) << row.tag;
  }
}

}  // namespace
