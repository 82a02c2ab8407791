// Things on disk that are neither files nor folders (FIFOs, sockets), for tests of code that must
// pass them over, and a deadline for code that must never wait on a FIFO.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <vector>

namespace vt_test {

// Makes a FIFO; fails the test when it cannot.
inline void MakeFifo(const std::filesystem::path& path) {
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
}

// Makes a socket file (bound, then closed: the file stays). False when the system will not, as
// for a path too long for a socket address.
inline bool MakeSocketFile(const std::filesystem::path& path) {
  sockaddr_un address {};
  address.sun_family = AF_UNIX;
  if (path.native().size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.native().size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool made = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return made;
}

// Runs `fn` on a thread of its own with a deadline. Should it still run then, the test fails, and
// the FIFOs are opened for writing and closed again until it ends, which lets a reader stuck on one
// go (it then reads an empty file): the test program ends instead of hanging.
template <class Fn>
auto RunBeforeFifoDeadline(const std::vector<std::filesystem::path>& fifos, Fn fn) -> decltype(fn()) {
  auto run = std::async(std::launch::async, fn);
  if (run.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ADD_FAILURE() << "still waiting after 20 seconds: a FIFO was opened and waited on";
    while (run.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
      for (const auto& fifo : fifos) {
        int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) close(fd);
      }
    }
  }
  return run.get();
}

}  // namespace vt_test
