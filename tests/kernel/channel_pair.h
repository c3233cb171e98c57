// A pair of word channels over a socketpair, for test fixtures: what one
// end writes, the other reads, and the raw bytes sent can be inspected.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "admin/bus.h"

template <class Base>
class Channel_Pair : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fd_), 0);
    writer_ = new BUS(fd_[0]);
    reader_ = new BUS(fd_[1]);
  }
  void TearDown() override {
    delete writer_;
    delete reader_;
    close(fd_[0]);
    close(fd_[1]);
    Base::TearDown();
  }
  // The bytes the writer has sent, read raw from the other end.
  std::vector<unsigned char> sent_bytes() {
    writer_->flush();
    std::vector<unsigned char> bytes;
    unsigned char buf[4096];
    pollfd p = {fd_[1], POLLIN, 0};
    while (poll(&p, 1, 50) > 0) {
      const ssize_t n = read(fd_[1], buf, sizeof buf);
      if (n <= 0) break;
      bytes.insert(bytes.end(), buf, buf + n);
    }
    return bytes;
  }

  int fd_[2] = {-1, -1};
  BUS* writer_ = nullptr;
  BUS* reader_ = nullptr;
};
