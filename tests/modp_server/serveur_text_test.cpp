// The prime-field server program's text-file mode: a reference basis
// modulo p written with -pipe and read back through the prime-field
// reader, the other text types on small hand-computed cases, the binary
// save and its replay, #read in the data, and the errors of the command
// line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../admin/capture.h"
#include "../loop/loop_support.h"
#include "header_support.h"

namespace {

using loop_test::point_system;
using loop_test::run_serveur;

void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads result files in this process, as a later run of the server would.
class Serveur_Text : public Header_Test {
 protected:
  static List_DMP__DRLDRL__GFC read_back(const std::string& text) {
    String_or_File sof(text.c_str());
    modp_server::init_file_parse(sof);
    return modp_server::parse_List_DMP__DRLDRL__GFC(sof);
  }
  // Both lists sorted by the list order, then compared term by term.
  static bool same_polynomials(List_DMP__DRLDRL__GFC a, List_DMP__DRLDRL__GFC b) {
    a = trier_List_DMP__DRLDRL__GFC(a, comp_List_DMP__DRLDRL__GFC);
    b = trier_List_DMP__DRLDRL__GFC(b, comp_List_DMP__DRLDRL__GFC);
    for (; a != nullptr && b != nullptr; a = a->_rest, b = b->_rest)
      if (!DMP__DRLDRL__GFC_Ops::eq(a->_first, b->_first)) return false;
    return a == nullptr && b == nullptr;
  }
};

// Katsura-5 modulo 65521 against the independent reference basis, through
// the result file that -pipe writes.
TEST_F(Serveur_Text, PipeResultReadsBackAsTheReferenceBasis) {
  Temp_Dir dir;
  const loop_test::Reference ref = loop_test::reference("katsura5_mod65521");
  std::string input = ref.text_input;
  input.insert(input.find("#list"), "#modulo 65521\n");
  write_file(dir / "k5.txt", input);
  const auto r = run_serveur({"-pipe", "-read", "k5.txt"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("#C *** Tov 4.0 (1599)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("#coeffring modulo 65521\n#properties [GB, DRLDRL(6,0)]\n\n#list\n"), std::string::npos)
      << r.out;

  List_DMP__DRLDRL__GFC computed = read_back(r.out);
  EXPECT_EQ(characterisc_GFC(), 65521u);
  std::string expected = "#vars [" + std::string("x0,x1,x2,x3,x4,x5") + "]\n#modulo 65521\n#list\n[";
  for (size_t i = 0; i < ref.basis.size(); ++i) expected += (i ? "," : "") + ref.basis[i];
  List_DMP__DRLDRL__GFC reference = read_back(expected + "]\n");
  EXPECT_EQ(size_List_DMP__DRLDRL__GFC(computed), static_cast<int>(ref.basis.size()));
  EXPECT_TRUE(same_polynomials(computed, reference));
}

// A basis whose Hilbert data do not fit their fields is printed, with a
// warning in place of the data.
TEST_F(Serveur_Text, ABasisIsPrintedWhenItsHilbertSeriesDoesNotFit) {
  Temp_Dir dir;
  write_file(dir / "point.txt", point_system(34));
  const auto run = run_serveur({"-read", "point.txt"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("#C Warning: Hilbert series: coefficient "), std::string::npos) << run.out;
  const size_t out = run.out.find("Output: [v1+");
  ASSERT_NE(out, std::string::npos) << run.out;
  EXPECT_NE(run.out.find(",v34+", out), std::string::npos) << run.out;
}

// The text types beside the basis, on cases small enough to check by hand
// modulo 7.
TEST_F(Serveur_Text, TextTypesModuloSeven) {
  Temp_Dir dir;
  write_file(dir / "map.txt", "#vars [x]\n#modulo 7\n#Map\n[x^3, x^2]\n[x^2-2]\n");
  write_file(dir / "hom.txt", "#vars [x,h]\n#modulo 7\n#homog\n[x^2+x+1]\n");
  write_file(dir / "d.txt", "#vars [x,y]\n#modulo 7\n#list\n[x^7+x*y]\n");
  write_file(dir / "two.txt", "#vars [x,y]\n#modulo 7\n#list\n[x^2-1, y^2-x]\n");
  write_file(dir / "np.txt", "#vars [x,y]\n#list\n[x^2-1, y^2-x]\n");
  write_file(dir / "rr.txt",
             "#vars [x,y]\n#vars [z]\n#modulo 7\n#list\n[z^4+z+1, x+6*z^3+6*z^2+z+5, y+6*z^3+z^2]\n");
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> expected;  // texts the output holds, in order
    std::string absent;                 // a text it must not hold, or ""
  } cases[] = {
      // x^3 = x (x^2 - 2) + 2x and x^2 = (x^2 - 2) + 2, made monic.
      {{"-read", "map.txt"}, {"[1,x]"}, ""},
      {{"-read", "hom.txt"}, {"Homog: [x^2+x*h+h^2]"}, ""},
      // d/dx (x^7 + x y) = 7 x^6 + y = y modulo 7; the derivative comes first.
      {{"-quiet", "-display", "-diff", "-read", "d.txt"}, {"[y,x^7+x*y]"}, ""},
      {{"-display", "-pipe", "-read", "d.txt"}, {"#coeffring modulo 7\n\n#list\n", "[x^7+x*y]"}, "#properties"},
      {{"-hilbert-include", "-pipe", "-read", "two.txt"},
       {"#properties [Hilbert, DRLDRL(2,0)]", "[1-2*T^2+T^4,1+2*T+T^2,0,4]"},
       ""},
      // The lex header stands for the change of ordering; nothing is computed.
      {{"-change", "-pipe", "-read", "two.txt"}, {"#properties [GB, Lexp]\n#list\n"}, "x^2"},
      {{"-lextri", "-pipe", "-quiet", "-read", "two.txt"},
       {"#properties [GB, DRLDRL(2,0), TRIANG]", "[[x^2+6,y^2+6*x]]"},
       ""},
      // Back from the rational univariate form: x - z^2 - 1, y - z^3 (the
      // inverse of the derivative modulo z^4 + z + 1 computed apart).
      {{"-quiet", "-unrr", "-read", "rr.txt"}, {"[x+6*z^2+6,y+6*z^3,z^4+z+1]"}, ""},
      // -vect leaves the one-prime domain as it is.
      {{"-vect", "3", "-quiet", "-read", "two.txt"}, {"[x^2+6,y^2+6*x]"}, ""},
      // Without "#modulo" the prime is the one -prime gave.
      {{"-prime", "31991", "-quiet", "-read", "np.txt"}, {"[x^2+31990,y^2+31990*x]"}, ""},
  };
  for (const Case& c : cases) {
    const auto r = run_serveur(c.args, dir.path());
    EXPECT_EQ(r.status, 0) << c.args.back() << "\n" << r.out;
    size_t at = 0;
    for (const std::string& e : c.expected) {
      at = r.out.find(e, at);
      EXPECT_NE(at, std::string::npos) << e << "\n" << r.out;
      if (at == std::string::npos) break;
    }
    if (!c.absent.empty()) {
      EXPECT_EQ(r.out.find(c.absent), std::string::npos) << r.out;
    }
  }
}

// -save copies the result in the channel form; with the ring declared in
// front and QUIT behind, it replays through "-read @file" and through
// "#read" in the data to the same basis.
TEST_F(Serveur_Text, SavedResultReplays) {
  Temp_Dir dir;
  write_file(dir / "two.txt", "#vars [x,y]\n#modulo 7\n#list\n[x^2-1, y^2-x]\n");
  const auto saved = run_serveur({"-quiet", "-save", "basis.bin", "-read", "two.txt"}, dir.path());
  ASSERT_EQ(saved.status, 0) << saved.out;
  const std::string words = file_text(dir / "basis.bin");
  ASSERT_FALSE(words.empty());
  // MSG_TOV_set_nb_block 2 2, the saved list (MSG_TOV_Begin ...), MSG_TOV_QUIT.
  const std::string ring("\0\0\0\x55\0\0\0\x02\0\0\0\x02", 12);
  write_file(dir / "replay.bin", ring + words + std::string("\0\0\0\x03", 4));
  write_file(dir / "read.txt", "#vars [x,y]\n#modulo 7\n#list\n#read replay.bin\n");
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-quiet", "-read", "@replay.bin"},
                                               std::vector<std::string>{"-quiet", "-read", "read.txt"}}) {
    const auto r = run_serveur(args, dir.path());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("+6*"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("error"), std::string::npos) << r.out;
  }
  const auto r = run_serveur({"-quiet", "-read", "read.txt"}, dir.path());
  EXPECT_NE(r.out.find("[x^2+6,y^2+6*x]"), std::string::npos) << r.out;
}

// A ring of two blocks comes back with its two blocks, from a result file
// and from the file of "#save".  The basis for the order (dp(2), dp(1))
// modulo 7 (Singular): z^3 - 1, y - z^2, x^2 - z; in one block it would be
// another one.
TEST_F(Serveur_Text, TwoBlockRingReadsBackWithItsBlocks) {
  Temp_Dir dir;
  const std::string system = "[x^2-z, y-z^2, z^3-1]\n";
  write_file(dir / "b2.txt", "#vars [x,y]\n#vars [z]\n#modulo 7\n#list\n" + system);
  write_file(dir / "s2.txt", "#vars [x,y]\n#vars [z]\n#modulo 7\n#save\n" + system);
  const auto first = run_serveur({"-pipe", "-read", "b2.txt"}, dir.path());
  ASSERT_EQ(first.status, 0) << first.out;
  write_file(dir / "r.txt", first.out);
  const auto saved = run_serveur({"-read", "s2.txt"}, dir.path());
  ASSERT_EQ(saved.status, 0) << saved.out;
  struct Case {
    const char* input;
    std::vector<std::string> expected;
  } cases[] = {
      {"r.txt", {"z^3-1", "y-z^2", "x^2-z"}},
      {"@output", {"z^3-1", "y-z^2", "x^2-z"}},
  };
  for (const Case& c : cases) {
    const auto r = run_serveur({"-pipe", "-read", c.input}, dir.path());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("#properties [GB, DRLDRL(2,1)]"), std::string::npos) << r.out;
    EXPECT_EQ(loop_test::monic_set(loop_test::list_elements(r.out.substr(r.out.find("#list"))), 7),
              loop_test::monic_set(c.expected, 7))
        << r.out;
  }
}

// The generic-position helpers on a file: -prepare-useless prints the
// polynomials of degree 1 in their main variable, -prepare-shape prints
// nothing.  -split asks its first step for a given triangular set in the
// extra last variable "?", which no system has; without the first split
// each component goes to its own file, in shape position.
TEST_F(Serveur_Text, GenericPositionFromTheCommandLine) {
  Temp_Dir dir;
  write_file(dir / "u.txt", "#vars [x,y]\n#modulo 7\n#list\n[x-y, y^3-1]\n");
  write_file(dir / "s.txt", "#vars [x,y,z]\n#modulo 7\n#list\n[x-y-z, y^2-1, z^2-1]\n");
  const auto useless = run_serveur({"-prepare-useless", "-read", "u.txt"}, dir.path());
  EXPECT_EQ(useless.status, 0) << useless.out;
  EXPECT_NE(useless.out.find("[x+6*y]"), std::string::npos) << useless.out;
  const auto shape = run_serveur({"-prepare-shape", "-read", "u.txt"}, dir.path());
  EXPECT_EQ(shape.status, 0) << shape.out;
  EXPECT_EQ(shape.out.find('['), std::string::npos) << shape.out;
  const auto split = run_serveur({"-split", "-read", "s.txt"}, dir.path());
  EXPECT_EQ(split.status, 3) << split.out;
  EXPECT_NE(split.out.find("The already computed triangular set is not valid size is 0 and should be 1!"),
            std::string::npos)
      << split.out;
  const auto cut = run_serveur({"-split", "-avoid-first-split", "-cut", "c%d", "-read", "s.txt"}, dir.path());
  EXPECT_EQ(cut.status, 0) << cut.out;
  EXPECT_NE(cut.out.find("Output: []"), std::string::npos) << cut.out;
  for (const char* name : {"c1.1", "c1.2"}) {
    std::ifstream f(dir / name);
    std::stringstream text;
    text << f.rdbuf();
    EXPECT_NE(text.str().find("#C Dimension: 0, Degree: 2\n"), std::string::npos) << name << text.str();
    EXPECT_NE(text.str().find(", TRIANG, PRIME]"), std::string::npos) << name << text.str();
  }
}

// The two-step decomposition of a system none of whose polynomials lies
// in the last variables (here its 4 points x = +-1, y^2 = x, z = x y
// modulo 101): the first step has nothing to split, the second puts the
// whole system in generic position.  Without -cut the run says that no
// component is written.
TEST_F(Serveur_Text, TwoStepsOfASystemWithNothingInItsLastVariables) {
  Temp_Dir dir;
  write_file(dir / "s.txt", "#vars [x,y,z]\n#modulo 101\n#list\n[x^2-1, y^2-x, z-x*y]\n");
  const auto nowhere = run_serveur({"-split", "-read", "s.txt"}, dir.path());
  EXPECT_EQ(nowhere.status, 0) << nowhere.out;
  EXPECT_NE(nowhere.out.find("#C Warning: the components of a two-step decomposition go only to the files that -cut "
                             "names: without it none is written"),
            std::string::npos)
      << nowhere.out;
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"-split", "-avoid-first-split"}, std::vector<std::string>{"-split"}}) {
    Temp_Dir cut;
    std::vector<std::string> args = options;
    args.insert(args.end(), {"-cut", cut.path() + "/c%d", "-read", "s.txt"});
    const auto r = run_serveur(args, dir.path());
    EXPECT_EQ(r.status, 0) << r.out;
    int degrees = 0, files = 0;
    for (int i = 1; i < 10; ++i) {
      const std::string text = file_text(cut.path() + "/c1." + std::to_string(i));
      if (text.empty()) break;
      ++files;
      const size_t at = text.find("#C Dimension: 0, Degree: ");
      ASSERT_NE(at, std::string::npos) << text;
      degrees += std::stoi(text.substr(at + 25));
      EXPECT_NE(text.find(", TRIANG, PRIME]"), std::string::npos) << text;
    }
    EXPECT_GE(files, 2) << options.size() << "\n" << r.out;
    EXPECT_EQ(degrees, 4) << options.size() << "\n" << r.out;
  }
}

// The errors of the command line name what is wrong; the banner and the
// help title carry this build's number.
TEST_F(Serveur_Text, CommandLineErrorsAndTexts) {
  Temp_Dir dir;
  write_file(dir / "two.txt", "#vars [x,y]\n#list\n[x^2-1, y^2-x]\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"-block", "9999", "-read", "two.txt"}, "-block 9999 is longer than the 2 variables of the header's first group"},
      {{"99999999999"}, "Cannot build an example system of 99999999999 variables: the count is out of range"},
      {{"-read", "."}, ". is a directory, not an input file"},
      {{"-read", "@."}, ". is a directory, not an input file"},
  };
  for (const Case& c : cases) {
    const auto r = run_serveur(c.args, dir.path());
    EXPECT_EQ(r.status, 3) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
  const auto version = run_serveur({"-version"}, dir.path());
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("#C *** Tov 4.0 (1599)"), std::string::npos) << version.out;
  const auto help = run_serveur({"-help"}, dir.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("version 4.0.1599\n Computing with DRLDRL and GFC coefficients\n"), std::string::npos)
      << help.out;
  // This build has no change of ordering: its help does not offer one.
  EXPECT_EQ(help.out.find("-fglm"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find("to a lexicographic basis (FGLM)"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("-lextri"), std::string::npos) << help.out;
  // Nor does the help of its text format, which names only its own prime.
  const auto protocol = run_serveur({"-help-protocol"}, dir.path());
  EXPECT_EQ(protocol.status, 0);
  for (const char* absent : {"#change", "2^31", "<P1 P2 ...>", "#coeffring integer"})
    EXPECT_EQ(protocol.out.find(absent), std::string::npos) << absent << "\n" << protocol.out;
  for (const char* present : {"#fglm", "below 65535", "DRLDRL(a,b)", "#read FILE"})
    EXPECT_NE(protocol.out.find(present), std::string::npos) << present << "\n" << protocol.out;
}

}  // namespace
