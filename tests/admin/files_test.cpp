/*
 * Checks the file helpers and the process-wide start-up state: string hash, name handling,
 * sorting, opening plain and gzip files, locating the program's directory, option defaults and the
 * block allocator. Anything that ends the process, changes its environment for good or is computed
 * once per process runs in a forked child, whose exit code carries the verdict. Tests that change
 * globals in the parent put them back, since later tests read the same variables.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "admin/files.h"
#include "admin/options.h"
#include "admin/report.h"
#include "capture.h"
#include "platform/child_pipe.h"

using ::testing::ExitedWithCode;

namespace {

void write_file(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// Compresses `text` into `path` with gzip, fed through a pipe.
void write_gzip(const std::string& path, const std::string& text) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  const char* argv[] = {"gzip", "-c", nullptr};
  FILE* pipe = open_child_pipe(argv, 'w', fd);
  // gzip writes to the file through its own copy of the descriptor, so the parent's copy is no
  // longer needed once the child runs.
  close(fd);
  ASSERT_NE(pipe, nullptr);
  std::fwrite(text.data(), 1, text.size(), pipe);
  // A result of 0 means that gzip finished without error. Only after this call is the file
  // complete and ready to be read.
  EXPECT_EQ(close_stream(pipe), 0);
}

std::string read_all(FILE* f) {
  std::string text;
  // An int and not a char, so that the byte 0xff stays distinct from EOF.
  int c;
  while ((c = std::getc(f)) != EOF) text.push_back(static_cast<char>(c));
  return text;
}

}  // namespace

// The values agree with reading the text as a number in base 256, modulo 16777213, with characters
// taken as signed. "\xff" is -1, or 4294967295 as an unsigned word; 256 * 16777213 is 4294966528,
// which leaves 767.
TEST(Files, HashString) {
  struct Case {
    const char* text;
    UI32 hash;
  } cases[] = {{"", 0}, {"ab", 97 * 256 + 98}, {"\xff", 767}, {"Tov x1", 1951382}};
  for (const Case& c : cases) EXPECT_EQ(Hash_String(c.text), c.hash) << c.text;
}

TEST(Files, NamesAndExtensions) {
  EXPECT_TRUE(is_gzip("a.gz"));
  EXPECT_TRUE(is_gzip("dir/a.Z"));
  EXPECT_FALSE(is_gzip("a.gzip"));
  EXPECT_FALSE(is_gzip("gz"));
  EXPECT_FALSE(is_gzip(nullptr));

  std::string dst;
  // The result is the offset where the extension starts, just behind the dot: 7 for "cyclic." in
  // both cases. An existing extension is kept, and an empty one adds no dot, which gives 6.
  EXPECT_EQ(ext_name(dst, "cyclic", "gb"), 7u);
  EXPECT_EQ(dst, "cyclic.gb");
  EXPECT_EQ(ext_name(dst, "cyclic.in", "gb"), 7u);
  EXPECT_EQ(dst, "cyclic.in");
  EXPECT_EQ(ext_name(dst, "cyclic", ""), 6u);
  EXPECT_EQ(dst, "cyclic");

  // Cuts at the first dot, so both extensions go, and returns the length of what is left.
  EXPECT_EQ(principale(dst, "cyclic.in.gz"), 6u);
  EXPECT_EQ(dst, "cyclic");
  EXPECT_EQ(principale(dst, "plain"), 5u);

  want_Tesk_syntax = TRUE;
  EXPECT_STREQ(name_of_init_file(), ".teskrc");
  want_Tesk_syntax = FALSE;
  EXPECT_STREQ(name_of_init_file(), ".tovrc");
}

// The last character never counts as a separator, so "abc/" has no directory and "a//" is split at
// its first slash. "/prog" gives an empty directory, which is a result and differs from not found.
TEST(Files, IsAPath) {
  struct Case {
    const char* text;
    const char* dir;  // null: not found
  } cases[] = {{"a/b/c", "a/b"}, {"abc/", nullptr}, {"a//", "a"},
               {"/", nullptr},   {"x", nullptr},    {"/prog", ""}};
  for (const Case& c : cases) {
    auto dir = is_a_path(c.text, '/');
    if (c.dir == nullptr)
      EXPECT_FALSE(dir.has_value()) << c.text;
    else
      EXPECT_EQ(dir.value_or("<none>"), c.dir) << c.text;
  }
  EXPECT_FALSE(is_a_path(nullptr, '/').has_value());
}

TEST(Files, ShellSortsAgreeWithSort) {
  for (int n : {0, 1, 2, 5, 13, 14, 40, 41, 100}) {
    std::vector<int> data(n);
    // 7919 leaves 1 when divided by 37, so the values climb by one from -5 to 18 and then start
    // again at -18. Above 37 elements there are duplicates.
    for (int i = 0; i < n; ++i) data[i] = (i * 7919 + 13) % 37 - 18;
    std::vector<int> expected = data;
    std::sort(expected.begin(), expected.end());

    std::vector<int> a = data;
    // The difference cannot overflow here because the values stay between -18 and 18.
    shell_sort(a.data(), n, [](int x, int y) { return x - y; });
    EXPECT_EQ(a, expected) << n;
    a = data;
    // This comparison answers whether the pair is already in order, and equal values count as in
    // order.
    shell_boolean_sort(a.data(), n, [](int x, int y) { return x <= y ? TRUE : FALSE; });
    EXPECT_EQ(a, expected) << n;
    a = data;
    improved_shell_sort(a.data(), n, [](int x, int y) { return x - y; });
    EXPECT_EQ(a, expected) << n;
  }
}

TEST(Files, OuvrirDashIsTheStandardStreams) {
  EXPECT_EQ(ouvrir("-", "r"), stdin);
  EXPECT_EQ(ouvrir("-", "w"), stdout);
}

TEST(Files, OuvrirReadsCompressedFilesThroughGzip) {
  Temp_Dir dir;
  // A name that a shell would split and run: it must reach gzip as it is.
  std::string path = dir / "-n; touch pwned.gz";
  write_gzip(path, "#vars [x,y]\n");
  FILE* f = ouvrir(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_all(f), "#vars [x,y]\n");
  EXPECT_EQ(close_stream(f), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned.gz"));
  // A shell would create the file in the working directory, so looking only in the temporary one
  // would miss it.
  EXPECT_FALSE(std::filesystem::exists("pwned.gz"));
}

TEST(Files, OuvrirWritesCompressedNamesAsTheyAre) {
  Temp_Dir dir;
  std::string path = dir / "out.gz";
  FILE* f = ouvrir(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("plain", f);
  std::fclose(f);
  // Writing to a .gz name does not compress: the bytes arrive unchanged, and a plain fclose is
  // enough.
  EXPECT_EQ(slurp(path), "plain");
}

TEST(FilesDeathTest, OuvrirFailureIsFatalWithoutAUser) {
  Log_Capture log;
  Temp_Dir dir;
  std::string path = dir / "missing.gz";
  EXPECT_EXIT(
      {
        human_user = FALSE;
        ouvrir(path.c_str(), "r");
      },
      ExitedWithCode(3), "");
  std::string text = log.text();
  // rfind with position 0 tests how the log begins. The system's own error text follows the colon
  // and varies, so it is not compared.
  EXPECT_EQ(text.rfind("fopen(" + path + ",r) : ", 0), 0u) << text;
  EXPECT_NE(text.find("#error (fatal): Fichier " + path + " non ouvrable !\n"), std::string::npos)
      << text;
}

TEST(FilesDeathTest, OuvrirAsksTheUserForAnotherName) {
  Log_Capture log;
  Temp_Dir dir;
  std::string good = dir / "good";
  write_file(good, "content");
  // The first answer names another missing file, so the user has to be asked twice before the good
  // name is reached.
  write_file(dir / "answers", (dir / "still-missing") + "\n" + good + "\n");
  std::string answers = dir / "answers";
  std::string missing = dir / "missing";
  EXPECT_EXIT(
      {
        human_user = TRUE;
        if (std::freopen(answers.c_str(), "r", stdin) == nullptr) _exit(2);
        FILE* f = ouvrir(missing.c_str(), "r");
        _exit(read_all(f) == "content" ? 0 : 1);
      },
      ExitedWithCode(0), "");
  std::string text = log.text();
  EXPECT_NE(text.find("Je ne peux pas trouver " + missing + " !\nEntrer un nouveau nom: "),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Je ne peux pas trouver " + (dir / "still-missing") + " !\n"),
            std::string::npos);

  // Standard input exhausted: the last candidate is the fatal error.
  EXPECT_EXIT(
      {
        human_user = TRUE;
        if (std::freopen("/dev/null", "r", stdin) == nullptr) _exit(2);
        ouvrir((missing + "/inside").c_str(), "w");
      },
      ExitedWithCode(3), "");
}

// The streams go to the text reader's hook, which keeps none of them here:
// run in a child.
TEST(FilesDeathTest, ReadJobRemembersTheLastInput) {
  Temp_Dir dir;
  std::string path = dir / "job";
  write_file(path, "x");
  // An empty name and "-" are accepted and return 0, but neither replaces the remembered file
  // name.
  EXPECT_EXIT(
      {
        bool ok = read_job(path.c_str()) == 0 && last_file_input == path;
        ok = ok && read_job("") == 0 && read_job("-") == 0 && last_file_input == path;
        _exit(ok ? 0 : 1);
      },
      ExitedWithCode(0), "");
}

TEST(FilesDeathTest, TryPathLooksInBothDirectories) {
  Temp_Dir dir;
  write_file(dir / "help.txt", "help");
  // A null directory is skipped and the second one is searched. When neither has the file, the
  // error is fatal instead of a null result.
  FILE* f = try_path("help.txt", nullptr, dir.path().c_str(), "r");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_all(f), "help");
  std::fclose(f);
  f = try_path("help.txt", dir.path().c_str(), "/nonexistent", "r");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EXIT(try_path("nothing.txt", dir.path().c_str(), nullptr, "r"), ExitedWithCode(3), "");
}

// The home directory is found once and PATH is read once per process: each
// case runs in a child of its own.
TEST(FilesDeathTest, HomeDirectoryFromTheProgramPath) {
  // A path with a slash gives its own directory part, while a bare name is looked up along PATH:
  // "sh" is found in /bin. An empty home, as for "/prog", is valid, so null marks the fatal cases.
  struct Case {
    const char* path;
    const char* path_env;  // null: PATH unset
    const char* home;      // null: fatal error
  } cases[] = {
      {"/usr/local/bin/prog", "/bin", "/usr/local/bin"},
      {"/prog", "/bin", ""},
      {"build/bin/prog", "/bin", "build/bin"},
      {"sh", "/nonexistent:/bin", "/bin"},
      {"~prog", "/bin", nullptr},
      {"no-such-program-here", "/bin", nullptr},
  };
  for (const Case& c : cases) {
    auto run = [&c] {
      if (c.path_env != nullptr) setenv("PATH", c.path_env, 1);
      set_TOVHOME(c.path);
      set_TOVHOME("/other/prog");  // only the first call counts
      _exit(c.home != nullptr && std::string(get_TOVHOME()) == c.home ? 0 : 1);
    };
    EXPECT_EXIT(run(), ExitedWithCode(c.home != nullptr ? 0 : 3), "") << c.path;
  }
  // This call takes the directory itself, so no last component is cut off.
  EXPECT_EXIT(
      {
        set_path_TOVHOME("/opt/tov");
        _exit(std::string(get_TOVHOME()) == "/opt/tov" ? 0 : 1);
      },
      ExitedWithCode(0), "");
}

// Without PATH, or when no directory has the command, the name comes back unchanged. Otherwise the
// first match in PATH order wins, here /bin before /usr/bin.
TEST(FilesDeathTest, WhichCommand) {
  EXPECT_EXIT(
      {
        unsetenv("PATH");
        _exit(which_command("sh") == "sh" ? 0 : 1);
      },
      ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        setenv("PATH", "/nonexistent:/bin:/usr/bin", 1);
        bool ok = which_command("sh") == "/bin/sh" && which_command("no-such-cmd") == "no-such-cmd";
        _exit(ok ? 0 : 1);
      },
      ExitedWithCode(0), "");
}

TEST(Files, InitAdmin) {
  Temp_Dir dir;
  std::string err_path = dir / "err";
  FILE* saved_err = tov_stderr;
  tov_stderr = std::fopen(err_path.c_str(), "w");
  Scalaire saved_epsilon = epsilon;
  // 0.5 has an exact binary form, so the comparison below needs no tolerance.
  setenv("TOVEPSILON", "0.5", 1);
  init_admin();
  unsetenv("TOVEPSILON");
  // Closing the file writes out its buffer, without which slurp could find it empty.
  std::fclose(tov_stderr);
  tov_stderr = saved_err;
  EXPECT_EQ(epsilon, 0.5L);
  // Put back because the test of the option defaults expects the built-in value in the same
  // process.
  epsilon = saved_epsilon;
  EXPECT_EQ(slurp(err_path), "Change epsilon by TOVEPSILON: 0.500000 !\n");
  EXPECT_EQ(job_name, "input");
  EXPECT_EQ(last_file_input, "tov.input");
  EXPECT_FALSE(host_name.empty());
  EXPECT_NE(host_name, "?");
}

TEST(Files, OptionDefaults) {
  EXPECT_EQ(want_sugar_strag, TRUE);
  EXPECT_EQ(human_user, TRUE);
  EXPECT_EQ(memo_interactive, TRUE);
  EXPECT_EQ(want_quiet, FALSE);
  EXPECT_EQ(global_index_cut, 1u);
  EXPECT_EQ(want_block, -1);
  EXPECT_EQ(lib_to_tov, -1);
  EXPECT_EQ(epsilon, 1e-20L);
  EXPECT_STREQ(name_of_appli, "serveur");
  EXPECT_STREQ(TovPrompt, "TOV> ");
  EXPECT_EQ(dollar_sign, '$');
  EXPECT_EQ(lisp_file, stdout);
  EXPECT_EQ(axiom_output, nullptr);
  EXPECT_EQ(sizeof(Boolean), 4u);
}

// Sizes are rounded up to multiples of 16: 100 becomes 112 and 3 becomes 16. The second request
// equals the exact rest of the first block and still goes to a new one, so the 3 bytes land at
// offset 112 and the 8 bytes at 128. A request larger than a whole block is fatal.
TEST(FilesDeathTest, BigBlockMode) {
  EXPECT_EXIT(
      {
        setenv("TOVBIGMEM", "1", 1);
        tov_stderr = stderr;
        char* p1 = static_cast<char*>(Tov_malloc(100));
        // 100 bytes take 112, keeping every piece aligned.
        char* p2 = static_cast<char*>(Tov_malloc(BIG_BLOCK_SIZE - 112));
        char* p3 = static_cast<char*>(Tov_malloc(3));
        char* p4 = static_cast<char*>(Tov_malloc(8));
        bool ok = p1 != nullptr && p2 != nullptr &&
                  (p2 < p1 || p2 >= p1 + BIG_BLOCK_SIZE) &&  // the exact rest does not fit
                  p3 == p1 + 112 &&                          // first fit: back in block one
                  p4 == p3 + 16 && reinterpret_cast<std::uintptr_t>(p4) % 16 == 0;
        if (!ok) _exit(1);
        Tov_malloc(BIG_BLOCK_SIZE + 1);  // fatal
        _exit(0);
      },
      ExitedWithCode(3), "Use Big Memory from tov !");
}
