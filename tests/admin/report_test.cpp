/*
 * Checks the reporting functions through captured log text, the global streams and process exit
 * codes. Ordinary messages and timers run in the test process itself. The death tests run a fatal
 * exit in a child process and judge it by its status and by log text that outlives it. The
 * Library_Mode tests switch Fatal from exiting to throwing Tov_Fatal_Error, which Tov_catch_fatal
 * can pass on to a registered handler. Flags and streams are global, so tests that change them in
 * the parent put them back.
 */
#include <gtest/gtest.h>

#include <csetjmp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "admin/options.h"
#include "admin/report.h"
#include "capture.h"

using ::testing::ExitedWithCode;

TEST(Report, PrefixesAndQuietMode) {
  Log_Capture log;
  Boolean saved = want_quiet;
  want_quiet = TRUE;
  // Quiet mode drops Inform but not Output, so the expected text starts with "shown 1".
  Inform("hidden\n");
  Output("shown %d\n", 1);
  want_quiet = FALSE;
  Inform("informed\n");
  Warning("the text x %d\n", 3);
  Erreur("the text x %d\n", 3);
  Outputc('!');
  want_quiet = saved;
  EXPECT_EQ(log.text(),
            "shown 1\n"
            "informed\n"
            "#C Warning: the text x 3\n"
            "Error: the text x 3\n"
            "!");
}

TEST(Report, PerrorNamesTheSystemErrorAndClearsIt) {
  Log_Capture log;
  Temp_Dir dir;
  std::string missing = dir / "a";
  ASSERT_EQ(std::fopen(missing.c_str(), "r"), nullptr);
  // The code is saved first because Perror resets errno to 0, and the expected text still needs
  // it.
  int code = errno;
  Perror("fopen(%s,%s)", "a", "r");
  EXPECT_EQ(errno, 0);
  EXPECT_EQ(log.text(), std::string("fopen(a,r) : ") + std::strerror(code) + "\n");
}

TEST(Report, SwitchOutputExchangesTheStreams) {
  FILE* a = log_output;
  FILE* b = remember_log_output;
  switch_Output();
  EXPECT_EQ(log_output, b);
  EXPECT_EQ(remember_log_output, a);
  // The second exchange also gives later tests their original streams back.
  switch_Output();
  EXPECT_EQ(log_output, a);
}

TEST(Report, TimesOfOtherServers) {
  float before = delay_serveur();
  add_serveur(1.5f);
  add_serveur(2.0f);
  EXPECT_FLOAT_EQ(last_serveur(), 2.0f);
  // The total is global and may not start at zero, so only its growth is compared: 1.5 + 2.0 =
  // 3.5.
  EXPECT_FLOAT_EQ(delay_serveur() - before, 3.5f);
}

TEST(Report, ProcessorTimeAndDate) {
  // Burn a little processor time so that the counters can only grow.
  unsigned t0 = ticks();
  // Without volatile the compiler could drop the loop, as its result is never used.
  volatile double x = 0;
  for (int i = 0; i < 2000000; ++i) x = x + i * 0.5;
  EXPECT_GE(ticks(), t0);
  EXPECT_GE(delay(), in_seconds(t0));
  EXPECT_GE(child_delay(), 0.0f);
  EXPECT_EQ(processSize(), 0u);

  Log_Capture log;
  Date();
  std::string date = log.text();
  // "%a %b %e %H:%M:%S": for example "Mon Jan  5 09:03:07".
  ASSERT_EQ(date.size(), 19u) << date;
  // In the example, index 3 is the blank after "Mon" and index 13 the colon after the hour "09".
  EXPECT_EQ(date[3], ' ');
  EXPECT_EQ(date[13], ':');
}

TEST(ReportDeathTest, FatalPrintsTheMessageAndTheTimesAndExitsWith3) {
  Log_Capture log;
  EXPECT_EXIT(
      {
        want_time = TRUE;
        Fatal("boom %d\n", 7);
      },
      ExitedWithCode(3), "");
  std::string text = log.text();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("#error (fatal): boom 7\n", 0), 0u) << text;
  EXPECT_NE(text.find("\n     Total Time: Central TOV: "), std::string::npos) << text;
  // Zero requires that no server time was added earlier in this process. googletest runs suites
  // named *DeathTest first, ahead of the 3.5 sec added by TimesOfOtherServers.
  EXPECT_NE(text.find(" sec + Serveurs: 0.00 sec\n"), std::string::npos) << text;
}

namespace {
// A log stream whose every write raises a second fatal error.
ssize_t write_fails(void*, const char*, size_t) { Fatal("while reporting\n"); }
}  // namespace

// Printing "first" reaches write_fails, which calls Fatal again before the outer call can exit
// with 3; status 5 tells this nested case apart.
TEST(ReportDeathTest, FatalDuringFatalExitsWith5) {
  EXPECT_EXIT(
      {
        cookie_io_functions_t io{};
        io.write = write_fails;
        log_output = fopencookie(nullptr, "w", io);
        Fatal("first\n");
      },
      ExitedWithCode(5), "");
}

TEST(ReportDeathTest, CloseFileClosesTheLogWhenAsked) {
  Temp_Dir dir;
  std::string path = dir / "log";
  EXPECT_EXIT(
      {
        log_output = std::fopen(path.c_str(), "w");
        axiom_output = log_output;
        want_log = TRUE;
        Output("pending");  // flushed, then the stream is closed
        close_file();
        // Nothing may write to a closed stream afterwards.
        Output("after close");
        _exit(log_output == nullptr && axiom_output == nullptr ? 0 : 1);
      },
      ExitedWithCode(0), "");
  // _exit flushes no stdio buffers, so "pending" must have reached the file before it.
  EXPECT_EQ(slurp(path), "pending");
}

class Library_Mode : public ::testing::Test {
 protected:
  void SetUp() override {
    Tov_set_library_mode(true);
    saved_handler_ = Tov_fatal_handler();
  }
  // The handler and the mode are global and would otherwise leak into the next test.
  void TearDown() override {
    Tov_set_fatal_handler(saved_handler_);
    Tov_set_library_mode(false);
  }
  Tov_Fatal_Handler saved_handler_;
  Log_Capture log_;
};

TEST_F(Library_Mode, FatalThrowsTheTextAndTheProcessGoesOn) {
  try {
    Fatal("no memory for %s\n", "VGF");
    FAIL() << "Fatal returned";
  } catch (const Tov_Fatal_Error& e) {
    // The exception carries only the formatted text; the "#error (fatal): " prefix appears in the
    // log alone.
    EXPECT_STREQ(e.what(), "no memory for VGF\n");
  }
  // The fatal state is cleared: a second error is reported the same way,
  // not taken for a nested one.
  EXPECT_THROW(Fatal("again\n"), Tov_Fatal_Error);
  EXPECT_EQ(log_.text(), "#error (fatal): no memory for VGF\n#error (fatal): again\n");
}

TEST_F(Library_Mode, LongMessagesAreKeptWhole) {
  std::string long_text(3000, 'z');
  try {
    Fatal("%s!", long_text.c_str());
  } catch (const Tov_Fatal_Error& e) {
    EXPECT_EQ(std::string(e.what()), long_text + "!");
  }
}

namespace {
// Stands for the engine's fatal path, which raises a host error by a
// non-local exit and never returns.
std::jmp_buf host_error;
char host_message[256];
// The text is copied to a static buffer, cut to 255 characters if longer, so that it can still be
// read after the jump has abandoned the frames below.
void raise_host_error(const char* text) {
  std::snprintf(host_message, sizeof host_message, "%s", text);
  std::longjmp(host_error, 1);
}
int entry_point(int v) {
  return Tov_catch_fatal([v] {
    if (v < 0) Fatal("negative argument %d\n", v);
    return 2 * v;
  });
}
}  // namespace

TEST_F(Library_Mode, GuardedEntryHandsTheTextToTheRegisteredHandler) {
  Tov_set_fatal_handler(raise_host_error);
  EXPECT_EQ(entry_point(4), 8);
  volatile int raised = 0;
  // setjmp returns 0 at first, then 1 when raise_host_error jumps back, which leads to the else
  // branch.
  if (setjmp(host_error) == 0) {
    entry_point(-3);
  } else {
    raised = 1;
  }
  EXPECT_EQ(raised, 1);
  EXPECT_STREQ(host_message, "negative argument -3\n");
  // The library keeps working after the host error.
  EXPECT_EQ(entry_point(5), 10);
}

TEST_F(Library_Mode, WithoutHandlerTheErrorReachesTheCaller) {
  Tov_set_fatal_handler(nullptr);
  // With no handler registered, the guard lets the exception through to its caller.
  EXPECT_THROW(entry_point(-1), Tov_Fatal_Error);
}
