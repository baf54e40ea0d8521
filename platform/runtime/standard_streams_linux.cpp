#include "platform/runtime/standard_streams.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kStandardStreams = 3;  // 0 (input), 1 (output), 2 (error)

bool IsClosed(int fd) { return fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

}  // namespace

void OpenClosedStandardStreams() {
  for (int fd = 0; fd < kStandardStreams; ++fd) {
    if (!IsClosed(fd)) continue;
    // The lower descriptors are open by now, so open() takes the lowest free
    // number, `fd` itself; dup2() moves it there should it not.
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened < 0 || opened == fd) continue;
    dup2(opened, fd);
    close(opened);
  }
}
