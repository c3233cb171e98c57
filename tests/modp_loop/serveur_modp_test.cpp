// The prime-field server program from its command line: the file mode on
// a decomposition example, the two-step decomposition of -split, and the
// command-line cases.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../admin/capture.h"
#include "../loop/loop_support.h"

namespace {

using loop_test::run_serveur;

void write_file(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

const std::string kExample = std::string(EXAMPLES_DIR) + "/lextri_split.txt";

TEST(Serveur_Modp, FileModeDecomposesTheExample) {
  Temp_Dir dir;
  // x y - y, y^2 - y, x^7 - x modulo 7: y = 1 gives x = 1, y = 0 leaves
  // the seven roots of x^7 - x.
  const auto quiet = run_serveur({"-quiet", "-read", kExample}, dir.path());
  EXPECT_EQ(quiet.status, 0) << quiet.out;
  EXPECT_NE(quiet.out.find("[[x+6,y+6],[x^7+6*x,y]]\n"), std::string::npos) << quiet.out;
  EXPECT_EQ(quiet.out.find("Serveur:"), std::string::npos) << quiet.out;
  const auto timed = run_serveur({"-read", kExample}, dir.path());
  EXPECT_EQ(timed.status, 0) << timed.out;
  EXPECT_NE(timed.out.find("Serveur: "), std::string::npos) << timed.out;
}

TEST(Serveur_Modp, GroebnerOfTwoBlockHeaderAndPrime) {
  Temp_Dir dir;
  write_file(dir / "gb.txt", "#vars [x]\n#vars [y]\n#modulo 7\n#list\n[x*y - y, y^2 - y, x^7 - x]\n");
  const auto r = run_serveur({"-read", "gb.txt"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Output: [x^7+6*x,x*y+6*y,y^2+6*y]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("for computing a GB for a DRLDRL ordering(Buchberger)"), std::string::npos) << r.out;
}

// The intersection variable comes first, alone in the first block: the
// four points of two point ideals modulo 7 (basis from Singular).
TEST(Serveur_Modp, IntersectionOfPointIdeals) {
  Temp_Dir dir;
  write_file(dir / "points.txt", "#vars [x,y]\n#modulo 7\n#list\n[x^2-1, y-1]\n[x-2, y^2-4]\n");
  const auto r = run_serveur({"-intersect", "-read", "points.txt"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(loop_test::monic_set(loop_test::list_elements(r.out.substr(r.out.rfind('['))), 7),
            loop_test::monic_set({"x*y-x-2*y+2", "x^2-y^2", "y^3-y^2-4*y+4"}, 7));
}

// Coefficients in the header are read and dropped; this program has no
// integer prime vector to convert them with (they once crashed it).
TEST(Serveur_Modp, CoefficientsInTheHeaderAreDropped) {
  Temp_Dir dir;
  write_file(dir / "h.txt", "#vars [x,y]\n12345 /3 <7>\n#list\n[x+y]\n");
  const auto r = run_serveur({"-read", "h.txt"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Output: [x+y]"), std::string::npos) << r.out;
}

TEST(Serveur_Modp, SplitRunsAndTheirCounts) {
  Temp_Dir dir;
  // -split adds two variables: an empty list prints "Output: " and the
  // empty list its components would have left.
  write_file(dir / "empty.txt", "#vars [x,y]\n#modulo 7\n#list\n[]\n");
  const auto empty = run_serveur({"-split", "-read", "empty.txt"}, dir.path());
  EXPECT_EQ(empty.status, 0) << empty.out;
  EXPECT_NE(empty.out.find("Output: []\n#C Time for decomposing"), std::string::npos) << empty.out;
  // No names beside the two of -split: the first split would take -1
  // variables.
  write_file(dir / "none.txt", "#modulo 7\n#list\n[]\n");
  const auto none = run_serveur({"-split", "-read", "none.txt"}, dir.path());
  EXPECT_EQ(none.status, 3);
  EXPECT_NE(none.out.find("A two-step decomposition needs at least 3 variables, not 2"), std::string::npos)
      << none.out;
}

// The example ring is declared with first block 0: TOVBLOCK gives its
// length, or the order stops.
class Example_System : public ::testing::Test {
 protected:
  void SetUp() override { setenv("TOVBLOCK", "3", 1); }
  void TearDown() override { unsetenv("TOVBLOCK"); }
};

TEST_F(Example_System, FirstBlockComesFromTovblock) {
  Temp_Dir dir;
  unsetenv("TOVBLOCK");
  const auto none = run_serveur({"3"}, dir.path());
  EXPECT_EQ(none.status, 3) << none.out;
  EXPECT_NE(none.out.find("You must specify the length of the first block"), std::string::npos) << none.out;
  // One variable needs no first block.
  const auto one = run_serveur({"1"}, dir.path());
  EXPECT_EQ(one.status, 0) << one.out;
  // The block order {a}, {b, c}: a + b + c, the only one with a, leads.
  setenv("TOVBLOCK", "1", 1);
  const auto elim = run_serveur({"3"}, dir.path());
  EXPECT_EQ(elim.status, 0) << elim.out;
  EXPECT_NE(elim.out.find("Output: [a+b+c,c^3+65520,b^2+b*c+c^2]"), std::string::npos) << elim.out;
}

// A zero-dimensional example basis is decomposed with no option asked.
TEST_F(Example_System, ZeroDimensionalBasisIsDecomposed) {
  Temp_Dir dir;
  const auto r = run_serveur({"-quiet", "3"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Output: [["), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("zero dimensinal"), std::string::npos) << r.out;
}

TEST_F(Example_System, ModuloTovprime) {
  Temp_Dir dir;
  setenv("TOVPRIME", "31991", 1);
  const auto r = run_serveur({"3"}, dir.path());
  unsetenv("TOVPRIME");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Output: [c^3+31990,b^2+b*c+c^2,a+b+c]"), std::string::npos) << r.out;
  // -prime sets this build's prime; one from 65535 on is fatal.
  const auto option = run_serveur({"-prime", "31991", "3"}, dir.path());
  EXPECT_NE(option.out.find("Output: [c^3+31990,b^2+b*c+c^2,a+b+c]"), std::string::npos) << option.out;
  const auto large = run_serveur({"-prime", "70001", "3"}, dir.path());
  EXPECT_EQ(large.status, 3) << large.out;
  EXPECT_NE(large.out.find("Prime must be < 65535 !"), std::string::npos) << large.out;
  setenv("TOVPRIME", "7x", 1);
  const auto bad = run_serveur({"3"}, dir.path());
  unsetenv("TOVPRIME");
  EXPECT_EQ(bad.status, 3) << bad.out;
}

TEST(Serveur_Modp, CommandLineCases) {
  Temp_Dir dir;
  const auto none = run_serveur({}, dir.path());
  EXPECT_EQ(none.status, 0);
  EXPECT_NE(none.out.find("No default test !"), std::string::npos) << none.out;
  const auto three = run_serveur({"a", "b", "c"}, dir.path());
  EXPECT_EQ(three.status, 3);
  EXPECT_NE(three.out.find("Usage: serveur_modp <hostname> <socket number>"), std::string::npos) << three.out;
  const auto missing = run_serveur({"-file", "nothing.bin"}, dir.path());
  EXPECT_EQ(missing.status, 3);
  EXPECT_NE(missing.out.find("Cannot open the command file nothing.bin"), std::string::npos) << missing.out;
}

}  // namespace

#include "../modp_kernel/modp_support.h"
#include "src/modp/SUCRE__DMP__DRLDRL__GFC.h"

namespace {

// A command file: the prime and the ring, QUIT, then the list that -file
// computes on; a zero-dimensional basis is then decomposed.  Without a
// header the variables have the default names a, b, ...
class Command_File : public Modp_Test {
 protected:
  void SetUp() override {
    Modp_Test::SetUp();
    set_module_GFC(7);
    ring(2, 1);
  }
  void TearDown() override {
    set_module_GFC(65521);
    Modp_Test::TearDown();
  }
  void write(const std::string& path, List l) {
    WBUS out(path.c_str());
    for (UI32 w : {UI32(MSG_TOV_set_module), 7u, UI32(MSG_TOV_set_nb_block), 2u, 1u, UI32(MSG_TOV_QUIT)})
      out.ecrirei(&w, 4);
    out_protocol_List_DMP__DRLDRL__GFC(out, l, FALSE);
    out.flush();
    out.kill();
    kill_all_List_DMP__DRLDRL__GFC(l);
  }
  Temp_Dir dir_;
};

// A code CHANGE or LEXTRI after the last QUIT takes the loop's last basis:
// no list follows, nothing is computed, and the basis is decomposed.
TEST_F(Command_File, ChangeOrLextriAfterQuitDecomposesTheLastBasis) {
  for (Messages code : {MSG_TOV_CHANGE, MSG_TOV_LEXTRI}) {
    const std::string path = dir_ / "last.bin";
    {
      WBUS out(path.c_str());
      for (UI32 w : {UI32(MSG_TOV_set_module), 7u, UI32(MSG_TOV_set_nb_block), 2u, 1u,
                     UI32(MSG_TOV_RMT_PRETEND_GBASIS)})
        out.ecrirei(&w, 4);
      List l = cons_List_DMP__DRLDRL__GFC(
          poly({{1, {7, 0}}, {-1, {1, 0}}}),
          cons_List_DMP__DRLDRL__GFC(poly({{1, {1, 1}}, {-1, {0, 1}}}),
                                     cons_List_DMP__DRLDRL__GFC(poly({{1, {0, 2}}, {-1, {0, 1}}}), nullptr)));
      out_protocol_List_DMP__DRLDRL__GFC(out, l, FALSE);
      kill_all_List_DMP__DRLDRL__GFC(l);
      for (UI32 w : {UI32(MSG_TOV_QUIT), UI32(code)}) out.ecrirei(&w, 4);
      out.flush();
      out.kill();
    }
    const auto r = run_serveur({"-file", "last.bin"}, dir_.path());
    EXPECT_EQ(r.status, 0) << code << ": " << r.out;
    EXPECT_EQ(r.out.find("Input: "), std::string::npos) << code << ": " << r.out;
    EXPECT_NE(r.out.find("Output: [[a+6,b+6],[a^7+6*a,b]]"), std::string::npos) << code << ": " << r.out;
  }
}

TEST_F(Command_File, ZeroDimensionalBasisIsDecomposedOthersAreNot) {
  write(dir_ / "split.bin",
        cons_List_DMP__DRLDRL__GFC(
            poly({{1, {1, 1}}, {-1, {0, 1}}}),
            cons_List_DMP__DRLDRL__GFC(poly({{1, {0, 2}}, {-1, {0, 1}}}),
                                       cons_List_DMP__DRLDRL__GFC(poly({{1, {7, 0}}, {-1, {1, 0}}}), nullptr))));
  const auto split = run_serveur({"-file", "split.bin"}, dir_.path());
  EXPECT_EQ(split.status, 0) << split.out;
  EXPECT_NE(split.out.find("Output: [a^7+6*a,a*b+6*b,b^2+6*b]"), std::string::npos) << split.out;
  EXPECT_NE(split.out.find("Output: [[a+6,b+6],[a^7+6*a,b]]"), std::string::npos) << split.out;

  write(dir_ / "curve.bin", cons_List_DMP__DRLDRL__GFC(poly({{1, {1, 1}}, {-1, {0, 1}}}), nullptr));
  const auto curve = run_serveur({"-file", "curve.bin"}, dir_.path());
  EXPECT_EQ(curve.status, 0) << curve.out;
  EXPECT_NE(curve.out.find("Output: [a*b+6*b]"), std::string::npos) << curve.out;
  EXPECT_EQ(curve.out.find("Output: [["), std::string::npos) << curve.out;
  EXPECT_EQ(curve.out.find("zero dimensinal"), std::string::npos) << curve.out;
}

}  // namespace
