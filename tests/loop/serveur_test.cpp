// The server program from its command line: the modes chosen by the
// arguments, and bases of reference systems computed from text files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../admin/capture.h"
#include "loop_support.h"

namespace {

using loop_test::run_serveur;

void write_file(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

const char* const kSmall = "#vars [x,y,z]\n#list\n[x^2-1, x+y+z, x*y*z-1]\n";

TEST(Serveur, CommandLineCases) {
  Temp_Dir dir;
  write_file(dir / "small.txt", kSmall);

  const auto none = run_serveur({}, dir.path());
  EXPECT_EQ(none.status, 0);
  EXPECT_NE(none.out.find("No default test !"), std::string::npos) << none.out;

  const auto three = run_serveur({"a", "b", "c"}, dir.path());
  EXPECT_EQ(three.status, 3);
  EXPECT_NE(three.out.find("Usage: serveur <hostname> <socket number>"), std::string::npos) << three.out;

  // -display prints the list as read, without computing.
  const auto display = run_serveur({"-display", "-read", "small.txt"}, dir.path());
  EXPECT_EQ(display.status, 0);
  EXPECT_NE(display.out.find("[x*y*z+4294967290,x+y+z,x^2+4294967290]"), std::string::npos) << display.out;
  EXPECT_EQ(display.out.find("Output:"), std::string::npos) << display.out;

  // -pretend takes the input as the basis: the list comes out unchanged,
  // then the timing line.
  const auto pretend = run_serveur({"-pretend", "-read", "small.txt"}, dir.path());
  EXPECT_EQ(pretend.status, 0);
  const size_t out = pretend.out.find("Output: [x*y*z+4294967290,x+y+z,x^2+4294967290]");
  ASSERT_NE(out, std::string::npos) << pretend.out;
  EXPECT_NE(pretend.out.find("#C Time", out), std::string::npos);

  // One argument: the cyclic system of that many variables.
  const auto cyclic = run_serveur({"3"}, dir.path());
  EXPECT_EQ(cyclic.status, 0);
  EXPECT_NE(cyclic.out.find("Input: "), std::string::npos) << cyclic.out;
  EXPECT_NE(cyclic.out.find("Nb sol: 6 "), std::string::npos) << cyclic.out;
}

TEST(Serveur, TextFileModeGivesTheReferenceBasesModuloItsPrime) {
  for (const char* name : {"katsura5", "cyclic5"}) {
    SCOPED_TRACE(name);
    Temp_Dir dir;
    const loop_test::Reference ref = loop_test::reference(name);
    write_file(dir / "input.txt", ref.text_input);
    const auto run = run_serveur({"-quiet", "-read", "input.txt"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.out;
    const size_t start = run.out.rfind('[');
    ASSERT_NE(start, std::string::npos) << run.out;
    const std::string list = run.out.substr(run.out.rfind('[', run.out.find(']', start)));
    EXPECT_EQ(loop_test::monic_set(loop_test::list_elements(list), loop_test::kServerPrime),
              loop_test::monic_set(ref.basis, loop_test::kServerPrime));
  }
}

TEST(Serveur, CommandFiles) {
  Temp_Dir dir;
  // A missing command file is an error of its own, never a read from
  // standard input.
  const auto missing = run_serveur({"-file", "nowhere.bin"}, dir.path());
  EXPECT_EQ(missing.status, 3);
  EXPECT_NE(missing.out.find("Cannot open the command file nowhere.bin"), std::string::npos) << missing.out;

  // A command file that ends right after its QUIT ends the run normally.
  {
    std::ofstream f(dir / "quit.bin", std::ios::binary);
    const unsigned char quit[4] = {0, 0, 0, 3};
    f.write(reinterpret_cast<const char*>(quit), 4);
  }
  const auto quit = run_serveur({"-file", "quit.bin"}, dir.path());
  EXPECT_EQ(quit.status, 0) << quit.out;
  EXPECT_EQ(quit.out.find("error"), std::string::npos) << quit.out;
}

}  // namespace
