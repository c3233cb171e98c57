/*
 * Feeds command lines to the server's option parser and checks the global settings, the log text
 * or the fatal error that result. The fixture's run builds an argv from strings and calls flags
 * until the first argument without a dash, so a test sees both the settings made and the arguments
 * left over. The settings are process-wide globals, so they outlast a run: TearDown puts back a
 * set of them, and tests that run twice reset what matters in between.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "server_support.h"
#include "src/server/flags.h"

namespace {

class Options_Test : public Server_Test {
 protected:
  // Restores globals before the base fixture is torn down; want_fortran and want_output are the
  // two that go back to TRUE.
  void TearDown() override {
    want_quiet = want_pipe = want_read_file = want_random_input = FALSE;
    want_fortran = want_output = TRUE;
    want_offset_primes = 0;
    want_set_vectorize = -1;
    want_fglm_compute_minpol = -1;
    want_compute_change = FALSE;
    message_Quarn = "list";
    file_name = nullptr;
    Server_Test::TearDown();
  }

  // Runs the options as the main program does; returns what is left.
  std::vector<std::string> run(std::vector<std::string> args) {
    args.insert(args.begin(), "serveur");
    storage_ = args;
    pointers_.clear();
    for (std::string& s : storage_) pointers_.push_back(s.data());
    // Like the argv of main, the array ends in a null pointer that argc does not count. The loop
    // ends only because flags moves argc and argv past what it has used.
    pointers_.push_back(nullptr);
    int argc = static_cast<int>(storage_.size());
    char** argv = pointers_.data();
    while (argc > 1 && argv[1][0] == '-') flags(argc, argv);
    return std::vector<std::string>(argv + 1, argv + argc);
  }
  std::string fatal_of_run(const std::vector<std::string>& args) {
    return fatal_of([&] { run(args); });
  }

 private:
  // Members rather than locals, so that a pointer kept into the arguments, as file_name may be,
  // stays readable after run returns. The next run replaces them.
  std::vector<std::string> storage_;
  std::vector<char*> pointers_;
};

TEST_F(Options_Test, ProcessingStopsAtTheFirstNonOption) {
  EXPECT_EQ(run({"-read", "f", "-quiet", "host", "-pipe"}), (std::vector<std::string>{"host", "-pipe"}));
  EXPECT_TRUE(want_read_file);
  EXPECT_STREQ(file_name, "f");
  EXPECT_TRUE(want_quiet);
  EXPECT_FALSE(want_pipe);
}

TEST_F(Options_Test, SettingsOfTheTable) {
  struct Case {
    std::vector<std::string> args;
    std::function<bool()> holds;
  };
  // The rows run in order with no reset between them, so each check sees the settings left by
  // earlier rows: -dlim 7 replaces the 1000000 that -fake stored. The -prime value is 2^32 - 5,
  // which needs all 32 unsigned bits.
  const std::vector<Case> cases = {
      {{"-random", "3", "2"}, [] { return want_random_input && want_random_deg == 3 && want_random_dim == 2; }},
      {{"-fglm-minpoly-xi", "1"}, [] { return want_compute_change && want_fglm_compute_minpol == 0; }},
      {{"-fglm3-ntl"}, [] { return want_fglm_compute_minpol == -3 && want_fglm_prepare_ntl; }},
      {{"-pipe2"}, [] { return want_quiet && want_pipe && want_pipe2 && want_fortran; }},
      {{"-fake"}, [] { return want_fake && want_dGroebner == 1000000 && want_dGroebner_min == 99999; }},
      {{"-dlim", "7"}, [] { return want_dGroebner == 7; }},
      {{"-no-hilbert"}, [] { return !want_hilbert && !want_compute_nb_sol; }},
      {{"-quotient-strict"}, [] { return want_intersect && want_quotient && want_elim && want_quotient_strict; }},
      {{"-EXQUO", "x+1"},
       [] { return want_exquo && want_by_product && std::string(poly_are_on_command_line) == "x+1"; }},
      {{"-Tablix"}, [] { return want_tablix_output && want_pipe && want_quiet && want_immediate_display; }},
      {{"-out-float-modp", "5", "9"}, [] { return want_float_output == 5 && want_approx_rat_modp == 9; }},
      {{"-prime", "4294967291"}, [] { return DEFAULT_MODULE_VGF == 4294967291u; }},
      {{"-header", "begin"}, [] { return std::string(message_Quarn) == "begin"; }},
      {{"-cut", "%s%n%x"}, [] { return std::string(want_cut) == "%s%n%x" && global_index_cut == 1; }},
      {{"-graph", "g", "cmd"}, [] { return std::string(want_graph) == "g" && std::string(graph_cmd) == "cmd"; }},
      {{"-diffs", "4"}, [] { return want_differentiate_output == 4; }},
      {{"-nooutput"}, [] { return !want_output; }},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(run(c.args).empty());
    EXPECT_TRUE(c.holds()) << c.args[0];
  }
}

TEST_F(Options_Test, SplitAddsTheExtraVariables) {
  // The option has to come before the header is read: the text declares only x and y, and the ring
  // gains "@" in front and "?" behind.
  run({"-split"});
  read_text("#vars [x,y]\n#list\n[]");
  EXPECT_EQ(variables(), (std::vector<std::string>{"@", "x", "y", "?"}));
  EXPECT_TRUE(want_decomposition);
}

TEST_F(Options_Test, BadOptions) {
  const std::vector<std::vector<std::string>> cases = {
      {"-nope"}, {"-random", "3"}, {"-vect", "x"}, {"-vect", "0"}, {"-vect", "20001"}, {"-offset", "-1"},
      {"-prime", "99999999999"}, {"-dGrob", "1e3"}, {"-verb", ""}, {"-fglm-minpoly-xi", "0"}, {"-read"},
  };
  for (const auto& args : cases) {
    // The message quotes the option and its first argument, even an empty one: -verb with "" gives
    // two spaces before the "!".
    std::string shown = args[0];
    if (args.size() > 1) shown += " " + args[1];
    // With its second argument missing, -random is quoted alone, without the 3.
    if (args == std::vector<std::string>{"-random", "3"} || args.size() == 1) shown = args[0];
    EXPECT_EQ(fatal_of_run(args), "Bad option " + shown + " !\nTry `serveur -help' for more information.\n")
        << shown;
    EXPECT_NE(log().find("#C *** Tov"), std::string::npos) << "the banner comes first";
  }
}

TEST_F(Options_Test, OffsetAndVectorLength) {
  run({"-offset", "2", "-vect", "4"});
  EXPECT_EQ(log().find("should be befor"), std::string::npos);
  EXPECT_EQ(size_of_vectors, 4u);
  // Four primes at offset 2 start 4 + 2 = 6 entries before the end of the table.
  EXPECT_EQ(all_primes_VGF()[0], Default_Primes32[NB_DEFAULT_PRIMES32 - 6]);

  want_offset_primes = 0;
  run({"-vect", "4", "-offset", "3"});
  EXPECT_NE(log().find("-offset 3 should be befor -vect 4 !\n"), std::string::npos);
  EXPECT_EQ(all_primes_VGF()[0], Default_Primes32[NB_DEFAULT_PRIMES32 - 7]) << "the offset is applied";

  want_offset_primes = 0;
  // Two primes at offset 19999 would have to start 20001 entries before the end, and the request
  // is refused.
  EXPECT_NE(fatal_of_run({"-vect", "2", "-offset", "19999"}).find("Cannot take 2 default primes"), std::string::npos);
  want_offset_primes = 0;
  // TearDown does not touch the vector length, so it goes back to one prime here.
  set_VGF(1);
}

TEST_F(Options_Test, TraceWarnsAndGoesOn) {
  EXPECT_TRUE(run({"-trace", "-quiet"}).empty());
  const std::string text = log();
  const std::string warning = "#C Warning: Must compile with -Dtrace !\n";
  EXPECT_NE(text.find(warning), std::string::npos);
  // Searching again from just past the first match shows that the warning is printed once.
  EXPECT_EQ(text.find(warning, text.find(warning) + 1), std::string::npos);
  EXPECT_TRUE(want_quiet);
}

TEST_F(Options_Test, HelpThenRead) {
  if (access("/usr/bin/less", X_OK) != 0 && access("/usr/bin/more", X_OK) != 0 && access("/bin/more", X_OK) != 0)
    GTEST_SKIP() << "no pager on this machine";
  if (isatty(1)) GTEST_SKIP() << "the pager would wait for a reader at this terminal";
  // Unlike -version, -help returns to the option loop, so the -read behind it still takes effect.
  run({"-help", "-read", "f"});
  EXPECT_NE(log().find("Help file not correctly installed"), std::string::npos);
  EXPECT_TRUE(want_read_file);
}

TEST_F(Options_Test, VersionEndsTheProcess) {
  // The threadsafe style runs the test afresh in a child process. EXPECT_EXIT matches the child's
  // standard error, so the log is sent there before the option runs.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // The fixture's memory stream stays reachable for the leak checker.
        static FILE* kept = log_output;
        (void)kept;
        log_output = stderr;
        run({"-version"});
      },
      ::testing::ExitedWithCode(0), "#C \\*\\*\\* Tov 4.0 \\(1600\\)");
}

TEST_F(Options_Test, MemoryTest) {
  run({"-test-memory", "1", "3"});
  EXPECT_NE(log().find("\n**********************\nZONE=1 Total memory 3 --> 0.01Meg\n"), std::string::npos);
}

}  // namespace
