/*
 * Points standard error at a pipe, raises SIGINT in the process itself, and checks that the
 * installed handler wrote its message and set the flag.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/interrupt.h"

TEST(Interrupt, HandlerWritesTheMessageAndSetsTheFlag) {
  static volatile std::sig_atomic_t flag = 0;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int saved = dup(STDERR_FILENO);
  dup2(fds[1], STDERR_FILENO);
  install_interrupt_flag(&flag, "Interrupt !\n");
  std::raise(SIGINT);
  dup2(saved, STDERR_FILENO);
  close(saved);
  // With this last write end closed, read meets end of file instead of blocking.
  close(fds[1]);
  std::signal(SIGINT, SIG_DFL);

  char text[64] = {};
  ssize_t got = read(fds[0], text, sizeof text - 1);
  close(fds[0]);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(std::string(text, got > 0 ? got : 0), "Interrupt !\n");
}
