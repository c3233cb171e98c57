#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <filesystem>

#include "../admin/capture.h"
#include "admin/options.h"
#include "admin/report.h"
#include "admin/written_files.h"
#include "src/server/signals.h"

namespace {

// Each case runs in a child of its own: the handlers stay out of the test
// program, and the log stream is standard error, which the death test reads.
void in_server(void (*body)()) {
  log_output = stderr;
  trap_signals();
  body();
}

TEST(Signals_Test, CrashAndResourceSignalsAreFatal) {
  // This style starts the test program anew for the child instead of only forking, so statements
  // ahead of EXPECT_EXIT run in the child too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::pair<int, const char*> cases[] = {
      {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGQUIT, "SIGQUIT"}, {SIGFPE, "SIGFPE"},
      {SIGXCPU, "SIGXCPU"}, {SIGALRM, "SIGALRM"}, {SIGILL, "SIGILL"},
  };
  for (const auto& [signo, name] : cases) {
    // Written out instead of calling in_server, because a lambda that captures signo does not
    // convert to a plain function pointer.
    EXPECT_EXIT(
        {
          log_output = stderr;
          trap_signals();
          raise(signo);
        },
        ::testing::ExitedWithCode(3), std::string("#error \\(fatal\\): server received signal ") + name + " !")
        << name;
  }
}

TEST(Signals_Test, StackOverflowIsReported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(in_server([] {
                struct Deep {
                  static int down(int n) {
                    // Each frame takes at least 4096 bytes, and reading pad after the call keeps
                    // it from becoming a tail call. The bound of 2^30 calls would need 4 TiB, so
                    // the stack runs out first. The handler can report this only from a stack of
                    // its own.
                    volatile char pad[4096];
                    pad[0] = static_cast<char>(n);
                    return n > (1 << 30) ? 0 : down(n + 1) + pad[0];
                  }
                };
                Deep::down(0);
              }),
              ::testing::ExitedWithCode(3), "server received signal SIGSEGV");
}

TEST(Signals_Test, TermHupAndPipe) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A run ended by SIGTERM is no success: its status and its last line
  // say so, also in quiet mode.
  EXPECT_EXIT(in_server([] { raise(SIGTERM); }), ::testing::ExitedWithCode(128 + SIGTERM),
              "^Exit serveur \n#error \\(fatal\\): server received signal SIGTERM !\n$");
  EXPECT_EXIT(in_server([] {
                want_quiet = TRUE;
                raise(SIGTERM);
              }),
              ::testing::ExitedWithCode(128 + SIGTERM), "^#error \\(fatal\\): server received signal SIGTERM !\n$");
  EXPECT_EXIT(in_server([] {
                raise(SIGHUP);
                std::fputs("still running\n", stderr);
                _exit(9);
              }),
              ::testing::ExitedWithCode(9), "#C Warning: server received signal SIGHUP !\nstill running");
  // A write into a pipe whose reader is gone.
  EXPECT_EXIT(in_server([] {
                int fd[2];
                if (pipe(fd) != 0) _exit(8);
                close(fd[0]);
                if (write(fd[1], "x", 1) < 0) _exit(7);
                _exit(6);
              }),
              ::testing::ExitedWithCode(3), "server received signal SIGPIPE");
}

// A result file that is not complete when a signal ends the run never
// takes its name, and its new file is removed.
std::string result_path;

void writing() {
  const int fd = create_written_file(place_of_path(result_path.c_str()), 0600, Taking_Name::when_closed);
  if (fd < 0 || write(fd, "partial", 7) != 7) _exit(8);
}

TEST(Signals_Test, EndsBySignalLeaveNoResultFile) {
  // Forked where the statement stands: a child that ran the test from its
  // start would leave a directory of its own.
  GTEST_FLAG_SET(death_test_style, "fast");
  Temp_Dir dir;
  result_path = dir / "result.bin";
  EXPECT_EXIT(in_server([] {
                writing();
                raise(SIGTERM);
              }),
              ::testing::ExitedWithCode(128 + SIGTERM), "SIGTERM");
  EXPECT_EXIT(in_server([] {
                writing();
                raise(SIGSEGV);
              }),
              ::testing::ExitedWithCode(3), "SIGSEGV");
  EXPECT_EXIT(in_server([] {
                writing();
                raise(SIGINT);
              }),
              ::testing::KilledBySignal(SIGINT), "^$");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(Signals_Test, InterruptAndStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(in_server([] {
                want_interupt = FALSE;
                raise(SIGUSR1);
                // The second signal shows that the handler stays installed and that the request is
                // set, not toggled.
                raise(SIGUSR1);
                _exit(want_interupt ? 4 : 5);
              }),
              ::testing::ExitedWithCode(4), "");
  EXPECT_EXIT(in_server([] {
                raise(SIGUSR2);
                // The report must follow this marker directly, so it comes from
                // check_status_request and not from the handler.
                std::fputs("[nothing yet]", stderr);
                check_status_request();
                check_status_request();  // one request, one text
                _exit(0);
              }),
              ::testing::ExitedWithCode(0),
              "\\[nothing yet\\]Info sur le serveur: .*\n  coef=VGF, ordre=BigDexp, methode=SUCRE\n"
              "Groebner package ok\n.*"  // the package chain, down to the coefficients
              "   aucune autre info disponible \\(USR1 pour essayer d'interompre\\)\n$");
}

TEST(Signals_Test, Banner) {
  char* text = nullptr;
  size_t size = 0;
  FILE* saved = log_output;
  log_output = open_memstream(&text, &size);
  officiel_banner();
  // Closing brings text and size up to date; the buffer then belongs to the caller, hence the free
  // below.
  std::fclose(log_output);
  log_output = saved;
  const std::string banner(text, size);
  std::free(text);
  EXPECT_EQ(banner.rfind("#C *** Tov 4.0 (1600) (", 0), 0u) << banner;
  EXPECT_NE(banner.find(" ***\n#C  "), std::string::npos) << banner;
}

TEST(Signals_Test, PagerStartsWithoutAShell) {
  if (access("/usr/bin/less", X_OK) != 0 && access("/usr/bin/more", X_OK) != 0 && access("/bin/more", X_OK) != 0)
    GTEST_SKIP() << "no pager on this machine";
  if (isatty(1)) GTEST_SKIP() << "the pager would wait for a reader at this terminal";
  FILE* pager = more_pipe();
  ASSERT_NE(pager, nullptr);
  EXPECT_EQ(open_pipe, pager);
  std::fputs("", pager);
  EXPECT_EQ(close_pipe(), 0);
  EXPECT_EQ(open_pipe, nullptr);
}

}  // namespace
