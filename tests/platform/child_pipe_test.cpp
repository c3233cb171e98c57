#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/child_pipe.h"

namespace {

// A fresh directory, removed with what it holds.
struct Temp_Dir {
  std::string path;
  Temp_Dir() {
    char name[] = "/tmp/platform_pipe_XXXXXX";
    path = mkdtemp(name);
  }
  ~Temp_Dir() { std::filesystem::remove_all(path); }
};

std::string read_all(FILE* f) {
  std::string text;
  for (int c; (c = std::getc(f)) != EOF;) text.push_back(static_cast<char>(c));
  return text;
}

}  // namespace

TEST(GzipPipes, WriteThenReadGivesTheTextBackWithTheFileMode) {
  Temp_Dir dir;
  // A name a shell would misread: it must reach the file system as it is.
  const std::string name = dir.path + "/a b;$(x)'.gz";
  mode_t saved_mask = umask(022);
  FILE* w = gzip_write_pipe(name.c_str(), 0640);
  umask(saved_mask);
  ASSERT_NE(w, nullptr);
  std::fputs("line one\nline two\n", w);
  EXPECT_EQ(close_stream(w), 0);

  struct stat st;
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_TRUE(is_gzip_name(name.c_str()));

  FILE* r = gzip_read_pipe(name.c_str(), true);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(read_all(r), "line one\nline two\n");
  EXPECT_EQ(close_stream(r), 0);
}

TEST(GzipPipes, MissingFileFailsAtOnceOnlyWhenChecked) {
  Temp_Dir dir;
  const std::string name = dir.path + "/missing.gz";
  EXPECT_EQ(gzip_read_pipe(name.c_str(), true), nullptr);
  // Unchecked, gzip starts, says so on its error stream and gives no text.
  FILE* r = gzip_read_pipe(name.c_str(), false);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(read_all(r), "");
  EXPECT_NE(close_stream(r), 0);
  EXPECT_EQ(gzip_write_pipe((dir.path + "/no/such/dir.gz").c_str(), 0644), nullptr);
}

TEST(GzipPipes, Names) {
  for (const char* yes : {"a.gz", ".gz", "x.Z", "dir.gz/f.gz"}) EXPECT_TRUE(is_gzip_name(yes)) << yes;
  for (const char* no : {"a", "gz", "a.gzip", "a.z", "a.Z.txt", ""}) EXPECT_FALSE(is_gzip_name(no)) << no;
  EXPECT_FALSE(is_gzip_name(nullptr));
}
