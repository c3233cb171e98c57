// The server program from its command line: the modes chosen by the
// arguments, and bases of reference systems computed from text files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "../admin/capture.h"
#include "loop_support.h"
#include "protocol/messages.h"

namespace {

using loop_test::point_system;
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

  // The help of the text format describes this build only.
  const auto protocol = run_serveur({"-help-protocol"}, dir.path());
  EXPECT_EQ(protocol.status, 0);
  for (const char* present : {"#change", "#modulo <P1 P2 ...>", "between 2^31 and 2^32"})
    EXPECT_NE(protocol.out.find(present), std::string::npos) << present << "\n" << protocol.out;
  for (const char* absent : {"65535", "serveur_modp", "DRLDRL"})
    EXPECT_EQ(protocol.out.find(absent), std::string::npos) << absent << "\n" << protocol.out;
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

// "#modulo P" and "#coeffring modulo P" compute modulo P and say so in the
// result header.  The basis over Q (Singular): 2y^2 - 15x, 2xy - 5,
// 3x^2 - y, here modulo 4294967279.
TEST(Serveur, ModuloOfTheHeaderIsThePrimeOfTheRun) {
  Temp_Dir dir;
  const std::uint64_t p = 4294967279u;
  const std::set<std::string> expected = loop_test::monic_set({"2*y^2-15*x", "2*x*y-5", "3*x^2-y"}, p);
  for (const char* line : {"#modulo 4294967279", "#coeffring modulo 4294967279"}) {
    SCOPED_TRACE(line);
    write_file(dir / "m.txt", std::string("#vars [x,y]\n") + line + "\n#list\n[3*x^2-y, 2*x*y-5]\n");
    const auto run = run_serveur({"-pipe", "-read", "m.txt"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("#modulo <4294967279 >\n"), std::string::npos) << run.out;
    EXPECT_EQ(loop_test::monic_set(loop_test::list_elements(run.out.substr(run.out.find("#list"))), p), expected);
  }
}

// A basis whose Hilbert data do not fit their fields is printed, with a
// warning in place of the data.
TEST(Serveur, ABasisIsPrintedWhenItsHilbertSeriesDoesNotFit) {
  Temp_Dir dir;
  write_file(dir / "point.txt", point_system(34));
  const auto run = run_serveur({"-read", "point.txt"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("#C Warning: Hilbert series: coefficient "), std::string::npos) << run.out;
  const size_t out = run.out.find("Output: [v1+");
  ASSERT_NE(out, std::string::npos) << run.out;
  EXPECT_NE(run.out.find(",v34+", out), std::string::npos) << run.out;
}

// Intersection and quotient from a text file whose first variable is the
// elimination variable: the four points of two point ideals (with or
// without the block option), and a quotient that holds x*z^2-y^2.  Bases
// from Singular.
TEST(Serveur, IntersectionAndQuotientOfTextFiles) {
  Temp_Dir dir;
  write_file(dir / "points.txt", "#vars [t,x,y]\n#list\n[x^2-1, y-1]\n[x-2, y^2-4]\n");
  write_file(dir / "quotient.txt", "#vars [t,x,y,z]\n#list\n[x^2*y-z^3, x*z^2-y^2, y^3-x*z]\n[x*y-z, y+z^2]\n");
  const auto basis = [&](const std::vector<std::string>& args) {
    const auto run = run_serveur(args, dir.path());
    EXPECT_EQ(run.status, 0) << run.out;
    return loop_test::monic_set(loop_test::list_elements(run.out.substr(run.out.rfind('['))), loop_test::kServerPrime);
  };
  const auto points = loop_test::monic_set({"x*y-x-2*y+2", "x^2-y^2", "y^3-y^2-4*y+4"}, loop_test::kServerPrime);
  EXPECT_EQ(basis({"-block", "1", "-intersect", "-read", "points.txt"}), points);
  EXPECT_EQ(basis({"-intersect", "-read", "points.txt"}), points);
  EXPECT_EQ(basis({"-block", "1", "-quotient", "-read", "quotient.txt"}),
            loop_test::monic_set({"x*z^2-y^2", "y^3-x*z", "x^2*y-z^3", "x^3+x*y^2-z^3-x*z", "z^4-y*z^2-x*y+y^2",
                                  "y*z^3-x^2*z+x*y*z-y^2*z", "y^2*z^2+x*y^2-z^3-x*z", "x*y^2*z-x*y"},
                                 loop_test::kServerPrime));
}

// The change of ordering of a list that is not a basis yet: the degree
// basis is computed first.  Lex bases from Singular (the small system) and
// from tests/data (Katsura-5).
TEST(Serveur, ChangeOfOrderingOfASystem) {
  Temp_Dir dir;
  write_file(dir / "small.txt", "#vars [x,y]\n#list\n[3*x^2-y, 2*x*y-5]\n");
  const auto lex_of = [&](const std::vector<std::string>& args) {
    const auto run = run_serveur(args, dir.path());
    EXPECT_EQ(run.status, 0) << run.out;
    const size_t open = run.out.rfind('[');
    return loop_test::monic_set(loop_test::list_elements(run.out.substr(open == std::string::npos ? 0 : open)),
                                loop_test::kServerPrime);
  };
  EXPECT_EQ(lex_of({"-quiet", "-fglm", "-read", "small.txt"}),
            loop_test::monic_set({"4*y^3-75", "15*x-2*y^2"}, loop_test::kServerPrime));
  write_file(dir / "k5.txt", loop_test::reference("katsura5").text_input);
  std::vector<std::string> lex;
  std::ifstream in(std::string(QUARN_TEST_DATA) + "/katsura5.lex");
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lex.push_back(line);
  EXPECT_EQ(lex_of({"-quiet", "-fglm", "-read", "k5.txt"}), loop_test::monic_set(lex, loop_test::kServerPrime));
  // The unit ideal (x*y = -1 and x^3 = 0 have no common solution): its lex
  // basis is [1], never the empty list of the zero ideal.
  write_file(dir / "unit.txt", "#vars [x,y]\n#list\n[x^2+y^2-1, x*y+1, x^3]\n");
  EXPECT_EQ(lex_of({"-quiet", "-fglm", "-read", "unit.txt"}), loop_test::monic_set({"1"}, loop_test::kServerPrime));
  // Taken as a basis, a list that is not one is refused for what it is.
  const auto pretend = run_serveur({"-pretend", "-fglm", "-read", "small.txt"}, dir.path());
  EXPECT_EQ(pretend.status, 3);
  EXPECT_NE(pretend.out.find("is not a Groebner basis of a zero-dimensional ideal"), std::string::npos) << pretend.out;
}

// The robot display keeps the positions 7 to 20 and 38 of the reversed
// list that exist: none of a list of three.
TEST(Serveur, RobotDisplayOfAShortList) {
  Temp_Dir dir;
  write_file(dir / "small.txt", kSmall);
  const auto run = run_serveur({"-display", "-robot", "-read", "small.txt"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("#C robot display by Tov\n\n[]"), std::string::npos) << run.out;
}

// The keyword "save" writes the list to the file "output", a new file that
// then takes the name: a file there before is replaced, a link at the name
// is replaced too and what it leads to is left as it was, and so is a
// file that shares the name with another.  The file replays with
// "-read @output", under the names it was read with; a name that cannot
// take a file (a directory) fails the run.
TEST(Serveur, SaveKeywordReplacesTheNameNeverWhatItLeadsTo) {
  Temp_Dir dir;
  write_file(dir / "save.txt", "#vars [x,y]\n#save\n[x^2-1, x*y-y]\n");
  const auto save = [&] { return run_serveur({"-vect", "2", "-read", "save.txt"}, dir.path()); };
  const auto first = save();
  EXPECT_EQ(first.status, 0) << first.out;
  const std::string saved = slurp(dir / "output");
  EXPECT_FALSE(saved.empty());
  const auto replay = run_serveur({"-quiet", "-read", "@output"}, dir.path());
  ASSERT_EQ(replay.status, 0) << replay.out;
  // Two primes come back: every coefficient but 1 is a pair.
  EXPECT_NE(replay.out.find("[x^2+<4294967278 4294967290>,x*y+<4294967278 4294967290>*y]"), std::string::npos)
      << replay.out;
  write_file(dir / "output", "old");
  const auto second = save();
  EXPECT_EQ(second.status, 0) << second.out;
  EXPECT_EQ(slurp(dir / "output"), saved);

  std::remove((dir / "output").c_str());
  write_file(dir / "victim", "keep");
  ASSERT_EQ(symlink((dir / "victim").c_str(), (dir / "output").c_str()), 0);
  save();
  EXPECT_EQ(slurp(dir / "victim"), "keep");
  EXPECT_EQ(slurp(dir / "output"), saved);
  std::remove((dir / "output").c_str());
  ASSERT_EQ(link((dir / "victim").c_str(), (dir / "output").c_str()), 0);
  save();
  EXPECT_EQ(slurp(dir / "victim"), "keep");
  EXPECT_EQ(slurp(dir / "output"), saved);

  std::remove((dir / "output").c_str());
  std::filesystem::create_directory(dir / "output");
  const auto refused = save();
  EXPECT_EQ(refused.status, 3) << refused.out;
  EXPECT_NE(refused.out.find("The list was not saved"), std::string::npos) << refused.out;
}

// The log and error streams of the command line are written files too,
// which take their name at once: a link that someone else put at the name
// is replaced; the user's own link, and a device, are written as named.
TEST(Serveur, LogStreamsReplaceAStrangersLinkAndWriteADevice) {
  Temp_Dir dir;
  write_file(dir / "small.txt", kSmall);
  write_file(dir / "victim", "keep");
  ASSERT_EQ(symlink((dir / "victim").c_str(), (dir / "own.txt").c_str()), 0);
  const auto own = run_serveur({"-o", "own.txt", "-read", "small.txt"}, dir.path());
  EXPECT_EQ(own.status, 0) << own.out;
  EXPECT_NE(slurp(dir / "victim").find("Output: "), std::string::npos);
  EXPECT_EQ(run_serveur({"-o", "/dev/null", "-read", "small.txt"}, dir.path()).status, 0);

  write_file(dir / "victim", "keep");
  for (const char* name : {"log.txt", "err.txt"}) {
    ASSERT_EQ(symlink((dir / "victim").c_str(), (dir / name).c_str()), 0);
    if (lchown((dir / name).c_str(), 65534, 65534) != 0) GTEST_SKIP() << "a link of another user needs root";
  }
  const auto r = run_serveur({"-stderr", "err.txt", "-o", "log.txt", "-read", "small.txt"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(slurp(dir / "victim"), "keep");
  EXPECT_NE(slurp(dir / "log.txt").find("Output: "), std::string::npos);
  // Nor is a stranger's link to a device followed.
  ASSERT_EQ(symlink("/dev/null", (dir / "dev.txt").c_str()), 0);
  ASSERT_EQ(lchown((dir / "dev.txt").c_str(), 65534, 65534), 0);
  EXPECT_EQ(run_serveur({"-o", "dev.txt", "-read", "small.txt"}, dir.path()).status, 0);
  EXPECT_NE(slurp(dir / "dev.txt").find("Output: "), std::string::npos);
}

// The user's own link for a log stream that cannot be opened (its target's
// directory is missing) is an error, and the link stays: it is not
// replaced by a file.
TEST(Serveur, ALogLinkThatCannotBeOpenedIsAnErrorAndStays) {
  Temp_Dir dir;
  write_file(dir / "small.txt", kSmall);
  ASSERT_EQ(symlink((dir / "nowhere/log.txt").c_str(), (dir / "log.txt").c_str()), 0);
  const auto r = run_serveur({"-o", "log.txt", "-read", "small.txt"}, dir.path());
  EXPECT_NE(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Cannot write log.txt"), std::string::npos) << r.out;
  struct stat st;
  ASSERT_EQ(lstat((dir / "log.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A run ended by SIGTERM ends with a nonzero status; its output ends with
// the fatal line, and its -save file, not complete, is not there.
TEST(Serveur, TerminatedRunIsNoSuccess) {
  Temp_Dir dir;
  write_file(dir / "c8.txt", loop_test::cyclic_text(8));
  const auto r = loop_test::run_serveur({"-pipe", "-save", "out.bin", "-read", "c8.txt"}, dir.path(), SIGTERM, 300);
  EXPECT_EQ(r.status, 128 + SIGTERM) << r.out;
  const std::string last = "#error (fatal): server received signal SIGTERM !\n";
  EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), last.size())), last) << r.out;
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"c8.txt", "serveur.out"}));
}

// A master that goes away while the server computes for it: the server
// notices at its next safe points and ends as a read of the closed channel
// ends it, within a second, also in a staircase count.
TEST(Serveur, MasterThatGoesAwayStopsTheComputation) {
  std::string staircase = "#vars [";  // x_i^2 - x_(i+1): 2^500 monomials under the staircase
  for (int i = 0; i < 500; ++i) staircase += (i ? ",x" : "x") + std::to_string(i);
  staircase += "]\n#list\n[";
  for (int i = 0; i < 500; ++i) staircase += (i ? ",x" : "x") + std::to_string(i) + "^2-x" + std::to_string((i + 1) % 500);
  staircase += "]\n";
  const std::pair<std::string, Messages> cases[] = {
      {loop_test::cyclic_text(8), MSG_TOV_RMT_COMPUTE_GBASIS_LAST},
      {staircase, MSG_TOV_RMT_PRETEND_GBASIS_LAST},
  };
  for (const auto& [text, command] : cases) {
    Temp_Dir dir;
    loop_test::Master master(dir.path());
    ASSERT_TRUE(master.connected());
    master.words({MSG_TOV_set_nb_var, text.size() > 1000 ? 500u : 8u, MSG_TOV_RMT_OPEN_FILE_STRING});
    master.symbol(text);
    master.words({MSG_TOV_RMT_READ_LIST_POLY_FROM_FILE, static_cast<UI32>(command)});
    EXPECT_EQ(master.end_within(300), -2) << "the computation should still run";
    master.close_channel();
    EXPECT_EQ(master.end_within(1500), 3) << C__debugMessages(command);
    EXPECT_NE(slurp(dir / "serveur.out").find("socket error with serveur on local"), std::string::npos);
  }
}

// TOVMAXMEM bounds the memory of the computation: reaching the bound is a
// clear fatal error; a value that is no number of megabytes is refused.
TEST(Serveur, MemoryBound) {
  Temp_Dir dir;
  write_file(dir / "c6.txt", loop_test::cyclic_text(6));  // less than 2 MB of the server library
  write_file(dir / "c7.txt", loop_test::cyclic_text(7));  // more than 4 MB
  setenv("TOVMAXMEM", "3", 1);
  const auto small = run_serveur({"-read", "c6.txt"}, dir.path());
  const auto bounded = run_serveur({"-read", "c7.txt"}, dir.path());
  setenv("TOVMAXMEM", "1x", 1);
  const auto bad = run_serveur({"-read", "c6.txt"}, dir.path());
  unsetenv("TOVMAXMEM");
  EXPECT_EQ(small.status, 0) << small.out;
  EXPECT_EQ(bounded.status, 3) << bounded.out;
  EXPECT_NE(bounded.out.find("Memory bound reached: the computation needs more than the 3 MB that TOVMAXMEM allows"),
            std::string::npos)
      << bounded.out;
  EXPECT_EQ(bad.status, 3) << bad.out;
  EXPECT_NE(bad.out.find("TOVMAXMEM=1x: a number of megabytes is expected"), std::string::npos) << bad.out;
}

// RMT_QUIT ends the run as the modes end it: the -save file takes its name.
TEST(Serveur, RemoteQuitWritesTheSaveFile) {
  Temp_Dir dir;
  write_file(dir / "quit.bin", std::string("\0\0\0\x7f", 4));
  const auto r = run_serveur({"-save", "s.bin", "-file", "quit.bin"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(std::filesystem::exists(dir / "s.bin"));
}

TEST(Serveur, CommandFiles) {
  Temp_Dir dir;
  // A missing command file is an error of its own, never a read from
  // standard input.
  const auto missing = run_serveur({"-file", "nowhere.bin"}, dir.path());
  EXPECT_EQ(missing.status, 3);
  EXPECT_NE(missing.out.find("Cannot open the command file nowhere.bin"), std::string::npos) << missing.out;

  // "-read @file" replays a protocol file and computes on its last basis:
  // here the list [x0^2 - 1, x1^2 * x0 - x0] given by MSG_TOV_Begin.
  {
    std::ofstream f(dir / "proto.bin", std::ios::binary);
    const auto w = [&](std::uint32_t v) {
      const unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                  static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
      f.write(reinterpret_cast<const char*>(b), 4);
    };
    const auto term = [&](std::uint32_t code, std::uint32_t c, std::initializer_list<unsigned> e) {
      for (std::uint32_t v : {code, 171u, 1u, c, 12u}) w(v);
      for (unsigned x : e) {
        const unsigned char h[2] = {static_cast<unsigned char>(x >> 8), static_cast<unsigned char>(x)};
        f.write(reinterpret_cast<const char*>(h), 2);
      }
    };
    const std::uint32_t minus1 = 4294967290u;
    const auto list = [&] {
      w(6);
      w(123);
      term(11, 1, {2, 0, 0, 0});
      term(14, minus1, {0, 0, 0, 0});
      w(123);
      term(11, 1, {1, 2, 0, 0});
      term(14, minus1, {1, 0, 0, 0});
      w(7);
    };
    list();
    w(3);
    // What -file reads after the last QUIT: a list to compute on.
    list();
  }
  const auto replay = run_serveur({"-read", "@proto.bin"}, dir.path());
  EXPECT_EQ(replay.status, 0) << replay.out;
  EXPECT_EQ(loop_test::list_elements(replay.out.substr(replay.out.find("Output: "))).size(), 2u) << replay.out;
  const auto after_quit = run_serveur({"-file", "proto.bin"}, dir.path());
  EXPECT_EQ(after_quit.status, 0) << after_quit.out;
  const size_t input = after_quit.out.find("Input: ");
  ASSERT_NE(input, std::string::npos) << after_quit.out;
  EXPECT_NE(after_quit.out.find("Output: ", input), std::string::npos);
  EXPECT_NE(after_quit.out.find("Nb sol: -1 "), std::string::npos) << after_quit.out;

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
