// The computation kinds that go through the server library, driven as the
// host drives them, against lex bases and rational forms computed by an
// independent system (NAME.lex: the lex reduced basis; NAME.rr: the
// rational form of the radical's lex basis, each x_i + N_i(T) standing for
// x_i = -N_i(T) / (f'(T) / deg f); NAME.radical.lex: the radical's lex
// basis where it differs from NAME.lex).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../host/host_support.h"
#include "tesk/session.h"

namespace {

using host_test::read_basis;
using host_test::read_system;

class Kinds : public ::testing::Test {
 protected:
  tesk::Session host{QUARN_PLUGIN_INT};
  std::vector<std::string> run(const tesk::System& sys, const char* mode, int nb = 0, int batch = 2) {
    tesk::RunOptions opt;
    opt.mode = mode;
    opt.nb = nb;
    opt.batch = batch;
    tesk::RunResult r = host.run(sys, opt);
    host.take_console();
    return tesk::normalised_basis(r.basis, sys.vars, 0);
  }
  std::vector<std::string> ref(const tesk::System& sys, const std::string& file) {
    return tesk::normalised_basis(read_basis(file, sys.vars), sys.vars, 0);
  }
};

// Radical systems in shape position: the four points (0,1), (1,2), (2,-1),
// (-1,3), Katsura-3 to -5, a random dense system in three variables.  The
// basis of Katsura has linear elements, whose variables are leading
// monomials of the degree basis: they get their polynomials too.
TEST_F(Kinds, ShapePositionSystemsAgreeWithTheIndependentLexBasis) {
  for (const char* name : {"fourpoints", "katsura3", "katsura4", "katsura5", "rand3_small"}) {
    SCOPED_TRACE(name);
    tesk::System sys = read_system(std::string(name) + ".in");
    auto lex = ref(sys, std::string(name) + ".lex");
    auto rr = ref(sys, std::string(name) + ".rr");
    auto eliminant = tesk::normalised_basis({read_basis(std::string(name) + ".lex", sys.vars)[0]}, sys.vars, 0);
    EXPECT_EQ(run(sys, "QUARN_COMPUTE_RRFORM"), rr);
    EXPECT_EQ(run(sys, "QUARN_COMPUTE_RRFORM_SQFR"), rr);
    EXPECT_EQ(run(sys, "QUARN_COMPUTE_MINPOLY"), eliminant);
    EXPECT_EQ(run(sys, "QUARN_COMPUTE_MINPOLY_SQFR"), eliminant);
    // The radical strategy without localisation gives the lex basis itself.
    EXPECT_EQ(run(sys, "QUARN_COMPUTE_RADICAL_STRATEG1"), lex);
    EXPECT_EQ(run(sys, "QUARN_COMPUTE_RADICAL_STRATEG2"), rr);
  }
}

TEST_F(Kinds, BatchesOfOneAndManyPrimesGiveTheSameRationalForm) {
  tesk::System sys = read_system("katsura4.in");
  auto rr = ref(sys, "katsura4.rr");
  EXPECT_EQ(run(sys, "QUARN_COMPUTE_RRFORM", 0, 1), rr);
  EXPECT_EQ(run(sys, "QUARN_COMPUTE_RRFORM", 0, 40), rr);
}

// y = x^2 and (x^2 - 1)^2 (x^2 + 2) = 0: a double root in x.  The
// square-free kinds give the radical's eliminant and parametrisation; the
// others keep the double roots.
TEST_F(Kinds, NonRadicalSystemGivesTheRadicalsEliminantToTheSquareFreeKinds) {
  tesk::System sys = read_system("nonradical.in");
  auto radical = ref(sys, "nonradical.radical.lex");
  auto radical_eliminant = tesk::normalised_basis({read_basis("nonradical.radical.lex", sys.vars)[0]}, sys.vars, 0);
  auto eliminant = tesk::normalised_basis({read_basis("nonradical.lex", sys.vars)[0]}, sys.vars, 0);
  EXPECT_EQ(run(sys, "QUARN_COMPUTE_MINPOLY"), eliminant);
  EXPECT_EQ(run(sys, "QUARN_COMPUTE_MINPOLY_SQFR"), radical_eliminant);
  EXPECT_EQ(run(sys, "QUARN_COMPUTE_RRFORM_SQFR"), ref(sys, "nonradical.rr"));
  EXPECT_EQ(run(sys, "QUARN_COMPUTE_RADICAL_STRATEG1"), radical);
  EXPECT_EQ(run(sys, "QUARN_COMPUTE_RADICAL_STRATEG2"), ref(sys, "nonradical.rr"));
  auto plain = run(sys, "QUARN_COMPUTE_RRFORM");
  EXPECT_NE(std::find(plain.begin(), plain.end(), eliminant[0]), plain.end());
}

// Ideals that are not radical and whose minimal polynomial of the last
// variable has a lower degree than the number of solutions, while their
// radical is in shape position: (x^2, y); the ideal of (1,2) squared with
// (3,-1); in three variables the square of (1,2) on z = x + y, the point
// (-1,0,5) and the double point (2,1,0) along z.  The square-free kinds give
// the radical's lex basis and rational form (independent system); the
// plain rational form has none to give.
TEST_F(Kinds, SquareFreeKindsReachARadicalInShapePosition) {
  struct Case {
    const char* system;
    std::vector<const char*> radical, rr;
  } cases[] = {
      {"vars x,y\nblocks 2 0\nfield 0\nx^2\ny\n", {"y", "x"}, {"y", "x"}},
      {"vars x,y\nblocks 2 0\nfield 0\n3*x*y+2*y^2-6*x-11*y+14\n9*x^2-4*y^2-18*x+16*y-7\ny^3-3*y^2+4\n",
       {"y^2-y-2", "3*x+2*y-7"},
       {"y^2-y-2", "2*x-4*y+5"}},
      {"vars x,y,z\nblocks 3 0\nfield 0\nx*z+5*y*z-7*x-19*y-7*z+33\n9*y^2-38*y*z+z^2+32*x+110*y+38*z-183\n"
       "9*x*y+2*y*z-z^2-14*x-11*y-2*z+21\n9*x^2-38*y*z+z^2+14*x+146*y+38*z-210\n"
       "z^3-43*y*z-3*z^2+34*x+163*y+43*z-231\ny*z^2-4*y*z-z^2-2*x+y+4*z+3\n",
       {"z^3-8*z^2+15*z", "15*y+4*z^2-17*z-15", "15*x+2*z^2-z-30"},
       {"z^3-8*z^2+15*z", "y-z^2+6*z-5", "3*x-2*z^2+18*z-30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    std::istringstream in(c.system);
    tesk::System sys = tesk::read_system(in, 32767);
    const auto set = [&](const std::vector<const char*>& polys) {
      std::vector<tesk::Poly> ps;
      for (const char* q : polys) ps.push_back(tesk::parse_poly(q, sys.vars, 0, 32767));
      return tesk::normalised_basis(ps, sys.vars, 0);
    };
    for (int batch : {1, 8}) {
      EXPECT_EQ(run(sys, "QUARN_COMPUTE_RADICAL_STRATEG1", 0, batch), set(c.radical));
      EXPECT_EQ(run(sys, "QUARN_COMPUTE_RRFORM_SQFR", 0, batch), set(c.rr));
      EXPECT_EQ(run(sys, "QUARN_COMPUTE_RADICAL_STRATEG2", 0, batch), set(c.rr));
    }
    EXPECT_THROW(run(sys, "QUARN_COMPUTE_RRFORM"), tesk::HostError);
  }
  // Localising by y + 1 leaves the square of (1,2) cut by y = 2, whose
  // radical is the point itself.
  std::istringstream in(cases[1].system);
  tesk::System sys = tesk::read_system(in, 32767);
  sys.polys.push_back(tesk::parse_poly("y+1", sys.vars, 0, 32767));
  EXPECT_EQ(
      run(sys, "QUARN_COMPUTE_RADICAL_STRATEG2", 1),
      tesk::normalised_basis({tesk::parse_poly("y-2", sys.vars, 0, 32767), tesk::parse_poly("x-1", sys.vars, 0, 32767)},
                             sys.vars, 0));
}

// A radical that is not in shape position (x^2 - 1, y^2 - 1, and the same
// with a double root) stays a clear error of the square-free kinds.
TEST_F(Kinds, ARadicalNotInShapePositionIsRefused) {
  for (const char* text :
       {"vars x,y\nblocks 2 0\nfield 0\nx^2-1\ny^2-1\n", "vars x,y\nblocks 2 0\nfield 0\nx^4-2*x^2+1\ny^2-1\n"}) {
    std::istringstream in(text);
    tesk::System sys = tesk::read_system(in, 32767);
    for (const char* mode : {"QUARN_COMPUTE_RRFORM_SQFR", "QUARN_COMPUTE_RADICAL_STRATEG1"}) {
      try {
        run(sys, mode);
        ADD_FAILURE() << mode << " " << text;
      } catch (const tesk::HostError& e) {
        EXPECT_NE(std::string(e.what()).find("not in shape position"), std::string::npos) << e.what();
      }
    }
  }
}

// x1 * x1 lies in the ideal (x0 - x1, x1^2): its row of the multiplication
// matrix is zero, which is no error.
TEST_F(Kinds, AProductInTheIdealGivesAZeroRow) {
  tesk::System sys;
  std::string text = "vars x0,x1\nblocks 2 0\nfield 0\nx0-x1\nx1^2\n";
  std::istringstream in(text);
  sys = tesk::read_system(in, 32767);
  EXPECT_EQ(run(sys, "QUARN_COMPUTE_MINPOLY"), (std::vector<std::string>{"x1^2"}));
  EXPECT_EQ(run(sys, "QUARN_COMPUTE_MINPOLY_SQFR"), (std::vector<std::string>{"x1"}));
  EXPECT_EQ(run(sys, "QUARN_COMPUTE_RADICAL_STRATEG1"), (std::vector<std::string>{"x0", "x1"}));
}

// Katsura-3 with the targets x0*x1 and x2^3 + x3 first.  The normal forms
// over Q (independent system) are (-14 x1x3 - 30 x2x3 - 24 x3^2 + 4 x1 +
// 2 x2 + 8 x3) / 7 and (84 x3^3 - ...) / 98: each comes as its multiplier,
// the common denominator, then the normal form times it.
TEST_F(Kinds, NormalFormsComeWithTheirDenominatorsAsMultipliers) {
  tesk::System sys = read_system("katsura3_targets.in");
  tesk::RunOptions opt;
  opt.mode = "QUARN_COMPUTE_GBASIS_NF";
  opt.nb = 2;
  for (int batch : {1, 8}) {
    opt.batch = batch;
    tesk::RunResult r = host.run(sys, opt);
    host.take_console();
    ASSERT_EQ(r.basis.size(), 4u);
    std::vector<std::string> got;
    for (const auto& p : r.basis) got.push_back(tesk::format_poly(p, sys.vars));
    EXPECT_EQ(got, (std::vector<std::string>{"7", "-14*x1*x3-30*x2*x3-24*x3^2+4*x1+2*x2+8*x3", "98",
                                             "84*x3^3-21*x1*x3-78*x2*x3-82*x3^2+2*x1+15*x2+116*x3"}));
  }
  // With the equations added: the basis of Katsura-3, x2^3 + x3 and the
  // normal form of x0*x1, that is of the ideal with x0*x1 added.
  opt.mode = "QUARN_COMPUTE_GBASIS_NF_RECOMPUTE";
  opt.nb = 1;
  tesk::RunResult r = host.run(sys, opt);
  host.take_console();
  EXPECT_EQ(tesk::normalised_basis(r.basis, sys.vars, 0), (std::vector<std::string>{"x0-1", "x1", "x2", "x3"}));
  opt.nb = 7;
  try {
    host.run(sys, opt);
    ADD_FAILURE() << "a count beyond the inputs must be refused";
  } catch (const tesk::HostError& e) {
    EXPECT_NE(std::string(e.what()).find("count 7"), std::string::npos);
  }
}

// An inconsistent system: every lex kind gives the unit ideal's basis {1},
// the rational forms included (there is no univariate polynomial of
// positive degree to convert by).
TEST_F(Kinds, TheUnitIdealGivesOneToEveryLexKind) {
  tesk::System sys = read_system("unit.in");
  for (const char* mode : {"QUARN_COMPUTE_RRFORM", "QUARN_COMPUTE_RRFORM_SQFR", "QUARN_COMPUTE_MINPOLY",
                           "QUARN_COMPUTE_MINPOLY_SQFR", "QUARN_COMPUTE_RADICAL_STRATEG1",
                           "QUARN_COMPUTE_RADICAL_STRATEG2"})
    EXPECT_EQ(run(sys, mode), (std::vector<std::string>{"1"})) << mode;
}

// A target in the ideal has the zero normal form (no coefficient to lift
// or to check a pass against), with the multiplier 1; added back, it leaves
// the basis as it is.
TEST_F(Kinds, ATargetInTheIdealHasTheZeroNormalForm) {
  tesk::System sys = read_system("fourpoints.in");
  auto basis = tesk::normalised_basis(sys.polys, sys.vars, 0);
  sys.polys.insert(sys.polys.begin(), sys.polys[1]);
  tesk::RunOptions opt;
  opt.mode = "QUARN_COMPUTE_GBASIS_NF";
  opt.nb = 1;
  for (int batch : {1, 8}) {
    opt.batch = batch;
    tesk::RunResult r = host.run(sys, opt);
    host.take_console();
    ASSERT_EQ(r.basis.size(), 2u);
    EXPECT_EQ(tesk::format_poly(r.basis[0], sys.vars), "1");
    EXPECT_TRUE(r.basis[1].empty());
  }
  EXPECT_EQ(run(sys, "QUARN_COMPUTE_GBASIS_NF_RECOMPUTE", 1), basis);
}

// The kinds compute in the degree order on all variables, whatever blocks
// the host gives: inputs sorted for two blocks are sorted again for one.
TEST_F(Kinds, TwoHostBlocksGiveTheResultsOfOne) {
  tesk::System sys = read_system("katsura3.in");
  sys.n1 = 2;
  sys.n2 = 2;
  auto lex = ref(sys, "katsura3.lex");
  EXPECT_EQ(run(sys, "QUARN_COMPUTE_RRFORM"), ref(sys, "katsura3.rr"));
  EXPECT_EQ(run(sys, "QUARN_COMPUTE_MINPOLY"),
            tesk::normalised_basis({read_basis("katsura3.lex", sys.vars)[0]}, sys.vars, 0));
  EXPECT_EQ(run(sys, "QUARN_COMPUTE_RADICAL_STRATEG1"), lex);
  tesk::System targets = read_system("katsura3_targets.in");
  targets.n1 = 2;
  targets.n2 = 2;
  tesk::RunOptions opt;
  opt.mode = "QUARN_COMPUTE_GBASIS_NF";
  opt.nb = 2;
  tesk::RunResult r = host.run(targets, opt);
  host.take_console();
  std::vector<std::string> got;
  for (const auto& p : r.basis) got.push_back(tesk::format_poly(p, targets.vars));
  EXPECT_EQ(got, (std::vector<std::string>{"7", "-14*x1*x3-30*x2*x3-24*x3^2+4*x1+2*x2+8*x3", "98",
                                           "84*x3^3-21*x1*x3-78*x2*x3-82*x3^2+2*x1+15*x2+116*x3"}));
}

// Localisation: the last inputs divide out of the eliminant of the four
// points (0,1), (1,2), (2,-1), (-1,3); what is left is the rational form of
// the other points (checked by hand: x0 = -N(x1) / (c f'(x1) / deg f)).
TEST_F(Kinds, LocalisingPolynomialsRemoveTheirRoots) {
  struct Case {
    std::vector<const char*> localisers;
    std::vector<std::string> rr;
  } cases[] = {
      {{"x1-2"}, {"x1^3-3*x1^2-x1+3", "3*x0-x1^2+8*x1-7"}},
      {{"x1^2-3*x1+2"}, {"x1^2-2*x1-3", "2*x0-x1+7"}},
      {{"x1-2", "x1-1"}, {"x1^2-2*x1-3", "2*x0-x1+7"}},
      // Localisers that are not monic divide out the same roots.
      {{"2*x1-4"}, {"x1^3-3*x1^2-x1+3", "3*x0-x1^2+8*x1-7"}},
      {{"-3*x1^2+9*x1-6"}, {"x1^2-2*x1-3", "2*x0-x1+7"}},
      {{"5*x1-10", "-7*x1+7"}, {"x1^2-2*x1-3", "2*x0-x1+7"}},
  };
  for (const Case& c : cases) {
    tesk::System sys = read_system("fourpoints.in");
    for (const char* h : c.localisers) sys.polys.push_back(tesk::parse_poly(h, sys.vars, 0, 32767));
    SCOPED_TRACE(c.localisers[0]);
    EXPECT_EQ(run(sys, "QUARN_COMPUTE_RADICAL_STRATEG2", (int)c.localisers.size()),
              tesk::normalised_basis({tesk::parse_poly(c.rr[0], sys.vars, 0, 32767),
                                      tesk::parse_poly(c.rr[1], sys.vars, 0, 32767)},
                                     sys.vars, 0));
  }
}

// A radical-strategy computation does not leave the strategy on for the
// next computation of another kind.
TEST_F(Kinds, TheRadicalStrategyIsClearedByTheNextComputation) {
  tesk::System sys = read_system("nonradical.in");
  run(sys, "QUARN_COMPUTE_RADICAL_STRATEG1");
  EXPECT_EQ(run(sys, "QUARN_COMPUTE_MINPOLY"),
            tesk::normalised_basis({read_basis("nonradical.lex", sys.vars)[0]}, sys.vars, 0));
}

// The host driver reaches every mode name (the count through --nb), with
// the names' results on standard output.
TEST(TeskRun, EveryModeName) {
  struct Case {
    const char* mode;
    int nb;
    const char* out;
  } cases[] = {
      {"QUARN_COMPUTE_GBASIS", 0,
       "13*x1^3-42*x1^2+24*x0+11*x1+18\n13*x0^2-7*x1^2-9*x0+17*x1-10\n13*x0*x1+11*x1^2-23*x0-36*x1+25\n"},
      {"QUARN_COMPUTE_RRFORM", 0, "x1^4-5*x1^3+5*x1^2+5*x1-6\n4*x0-2*x1^3+13*x1^2-22*x1+11\n"},
      {"QUARN_COMPUTE_RRFORM_SQFR", 0, "x1^4-5*x1^3+5*x1^2+5*x1-6\n4*x0-2*x1^3+13*x1^2-22*x1+11\n"},
      {"QUARN_COMPUTE_MINPOLY", 0, "x1^4-5*x1^3+5*x1^2+5*x1-6\n"},
      {"QUARN_COMPUTE_MINPOLY_SQFR", 0, "x1^4-5*x1^3+5*x1^2+5*x1-6\n"},
      // The first input's normal form by the basis of the other two.
      {"QUARN_COMPUTE_GBASIS_NF", 1, "1\n13*x0*x1+11*x1^2-23*x0-36*x1+25\n"},
      {"QUARN_COMPUTE_GBASIS_NF_RECOMPUTE", 1,
       "13*x1^3-42*x1^2+24*x0+11*x1+18\n13*x0^2-7*x1^2-9*x0+17*x1-10\n13*x0*x1+11*x1^2-23*x0-36*x1+25\n"},
      {"QUARN_COMPUTE_RADICAL_STRATEG1", 0, "x1^4-5*x1^3+5*x1^2+5*x1-6\n24*x0+13*x1^3-42*x1^2+11*x1+18\n"},
      {"QUARN_COMPUTE_RADICAL_STRATEG2", 0, "x1^4-5*x1^3+5*x1^2+5*x1-6\n4*x0-2*x1^3+13*x1^2-22*x1+11\n"},
      {"QUARN_COMPUTE_NOP", 0,
       "13*x0*x1+11*x1^2-23*x0-36*x1+25\n13*x0^2-7*x1^2-9*x0+17*x1-10\n13*x1^3-42*x1^2+24*x0+11*x1+18\n"},
  };
  for (const Case& c : cases) {
    const std::string cmd = std::string(TESK_RUN) + " --mode " + c.mode + " --nb " + std::to_string(c.nb) + " " +
                            QUARN_TEST_DATA + "/fourpoints.in 2>/dev/null";
    FILE* f = popen(cmd.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    EXPECT_EQ(pclose(f), 0) << c.mode;
    EXPECT_EQ(out, c.out) << c.mode;
  }
}

}  // namespace
