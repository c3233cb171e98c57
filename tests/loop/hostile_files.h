// Helpers of the tests where a master names files that lead out of the
// file directory, or that are not files: links, FIFOs, directories.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "admin/bus.h"

namespace hostile {

inline bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

inline bool is_regular(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

inline mode_t permissions(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A command file written with what `body` sends, then QUIT.
template <class F>
void command_file(const std::string& path, F body) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  BUS out(fd);
  body(out);
  out << MSG_TOV_QUIT;
  out.flush();
  close(fd);
}

// While it lives, a thread opens the FIFO at both ends now and then, so
// that whoever is blocked opening it goes on (a reader then sees the end of
// the file, a writer writes into the drained pipe): a test of code that
// blocks on a FIFO ends instead of hanging.
class Fifo_Release {
 public:
  explicit Fifo_Release(std::string path) : path_(std::move(path)), thread_([this] { run(); }) {}
  ~Fifo_Release() {
    stop_ = true;
    thread_.join();
  }

 private:
  void run() {
    int reader = -1;
    for (int tick = 0; !stop_; ++tick) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (tick < 20) continue;  // a second first: a request that does not block is long done
      if (reader < 0) reader = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer >= 0) close(writer);
      char drain[4096];
      while (reader >= 0 && read(reader, drain, sizeof drain) > 0) {
      }
    }
    if (reader >= 0) close(reader);
  }
  std::string path_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace hostile
