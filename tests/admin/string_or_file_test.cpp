/*
 * Exercises String_or_File as one reader over text in memory, an open FILE or no source at all.
 * Scanning, reading a character and pushing one back share a single position, so the tests often
 * read the next character to see where a call stopped. A result of -1 stands for the end of input,
 * and close leaves the tag at TAG_VOID.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>

#include "admin/string_or_file.h"
#include "capture.h"

using ::testing::ExitedWithCode;

TEST(StringOrFile, ScanStopsAtTheFirstCharacterItDoesNotConvert) {
  String_or_File src("12 x");
  unsigned v = 0;
  EXPECT_EQ(src.scan(v), 1);
  EXPECT_EQ(v, 12u);
  // Nothing converted: the position stays at the blank.
  EXPECT_EQ(src.scan(v), 0);
  EXPECT_EQ(src.get_char(), ' ');
  EXPECT_EQ(src.get_char(), 'x');
  // Here -1 means nothing is left, while the 0 above meant that a character was waiting but did
  // not convert.
  EXPECT_EQ(src.scan(v), -1);  // end of input
  EXPECT_EQ(src.get_char(), -1);
  EXPECT_EQ(src.get_char(), -1);
}

TEST(StringOrFile, ScanWithAFormat) {
  String_or_File src("-42 3.5 name rest");
  int i = 0;
  double d = 0;
  char word[16];
  EXPECT_EQ(src.scan("%d", &i), 1);
  EXPECT_EQ(src.scan("%lf", &d), 1);
  // The width 15 leaves room in word for the terminating null.
  EXPECT_EQ(src.scan("%15s", word), 1);
  EXPECT_EQ(i, -42);
  EXPECT_EQ(d, 3.5);
  EXPECT_STREQ(word, "name");
  EXPECT_EQ(src.get_char(), ' ');
}

TEST(StringOrFile, UngetAndLines) {
  String_or_File src("ab");
  EXPECT_EQ(src.current_line(), 1u);
  src.unget_char('z');  // at the start: stays there
  // The 'z' was not inserted: the text still begins with 'a'.
  EXPECT_EQ(src.get_char(), 'a');
  EXPECT_EQ(src.get_char(), 'b');
  src.unget_char('b');
  EXPECT_EQ(src.get_char(), 'b');
  src.new_line();
  src.new_line();
  // The count starts at 1 and follows the new_line calls; the text "ab" holds no line break.
  EXPECT_EQ(src.current_line(), 3u);
}

TEST(StringOrFile, ByteFFReadsAsTheEnd) {
  // The literal is split because "\xffb" would be read as one longer hex escape.
  String_or_File src("a\xff" "b");
  EXPECT_EQ(src.get_char(), 'a');
  EXPECT_EQ(src.get_char(), -1);
  // The position moved past the 0xff byte, so a -1 does not by itself prove that the input is used
  // up.
  EXPECT_EQ(src.get_char(), 'b');
}

TEST(StringOrFile, ReadsItsOwnCopyOfTheText) {
  char* text = new char[8];
  std::strcpy(text, "[x,y]");
  String_or_File src(text);
  // Wiping and freeing the buffer shows that later reads do not depend on it.
  std::memset(text, 0, 8);
  delete[] text;
  std::string read;
  for (int c; (c = src.get_char()) != -1;) read.push_back(static_cast<char>(c));
  EXPECT_EQ(read, "[x,y]");
  src.close();
  EXPECT_EQ(src.tag(), TAG_VOID);
  EXPECT_EQ(src.get_char(), -1);

  String_or_File moved(std::move(src));
  String_or_File other("q");
  // The target is void by now, having been built from a closed source, and takes over the text of
  // other.
  moved = std::move(other);
  EXPECT_EQ(moved.get_char(), 'q');
}

TEST(StringOrFile, EmptySource) {
  String_or_File src;
  unsigned v;
  UI32 words[2];
  EXPECT_EQ(src.get_char(), -1);
  src.unget_char('a');
  EXPECT_EQ(src.scan(v), -1);
  EXPECT_EQ(src.read(words, 2), -1);
  src.close();
  EXPECT_EQ(src.tag(), TAG_VOID);
  EXPECT_EQ(src.current_line(), 1u);
}

TEST(StringOrFile, FileSource) {
  Temp_Dir dir;
  std::string path = dir / "in";
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs("7 y", f);
  std::fclose(f);

  String_or_File src(std::fopen(path.c_str(), "r"));
  unsigned v = 0;
  EXPECT_EQ(src.scan(v), 1);
  EXPECT_EQ(v, 7u);
  EXPECT_EQ(src.get_char(), ' ');
  EXPECT_EQ(src.get_char(), 'y');
  src.unget_char('y');
  EXPECT_EQ(src.get_char(), 'y');
  EXPECT_EQ(src.get_char(), -1);
  EXPECT_EQ(src.scan(v), -1);
  // The stream was handed over at construction, so the test closes it through src and never calls
  // fclose on it.
  src.close();
  EXPECT_EQ(src.tag(), TAG_VOID);

  // Raw words in machine order.
  const UI32 data[3] = {1, 0xdeadbeef, 3};
  f = std::fopen(path.c_str(), "wb");
  std::fwrite(data, sizeof data[0], 3, f);
  std::fclose(f);
  String_or_File raw(std::fopen(path.c_str(), "rb"));
  UI32 words[4] = {};
  // Four words are requested but the file holds three; the result counts the words actually read.
  EXPECT_EQ(raw.read(words, 4), 3);
  EXPECT_EQ(words[1], 0xdeadbeefu);
  raw.close();
}

// The _exit(0) is reached only if read returns, and then the expected status 3 fails. No log is
// captured here, since EXPECT_EXIT looks for the message on stderr.
TEST(StringOrFileDeathTest, RawReadOfAStringIsFatal) {
  EXPECT_EXIT(
      {
        String_or_File src("{1 2}");
        UI32 words[2];
        src.read(words, 2);
        _exit(0);
      },
      ExitedWithCode(3), "NYA read in String_or_File for String");
}
