// The change of ordering on the server library's polynomials: the fast path
// through the sparse FGLM module and the classical FGLM against each other
// and against lex bases of an independent system, modulo several primes;
// the refusal of bases of positive dimension; the zero-dimension test; the
// matrix exports.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "algo_support.h"
#include "src/algorithms/ordering.h"

namespace {

using Lex = DMP__BigLexp__VGF;
using LexList = List_DMP__BigLexp__VGF;

class Ordering : public Algo_Test {
 protected:
  void SetUp() override {
    Algo_Test::SetUp();
    init_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF();
    want_pipe2 = FALSE;
  }
  void TearDown() override {
    want_Tesk_output = FALSE;
    want_squarefreeform = FALSE;
    want_fglm_matrix_file = "";
    Algo_Test::TearDown();
  }
  void vars(int n, unsigned primes = 3) {
    use(primes, n);
    set_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(n, 0, 0);
  }
  static List basis(const std::vector<std::string>& lines, const std::vector<std::string>& names) {
    List l = nullptr;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) l = cons_List_DMP__BigDexp__VGF(parse_named(*it, names), l);
    return l;
  }
  static Lex to_lex(Poly p) {
    Lex r = nullptr;
    for (Poly t = p; t != nullptr; t = t->_rest) {
      Objet_BigLexp e;
      set_null_BigLexp(e);
      for (int j = 0; j < Nombre_variables_BigDexp(); ++j) ranger_BigLexp(e, extraire_BigDexp(Degree_DMP__BigDexp__VGF(t), j), j);
      r = add_DMP__BigLexp__VGF_dd(r, monom_DMP__BigLexp__VGF(e, copy(t->_lc)));
    }
    return hMonic_DMP__BigLexp__VGF(r);
  }
  static std::string text(Lex p) {
    return fortran_text([&](Fortran_Print pr) { pr << p; });
  }
  static std::vector<std::string> texts(LexList l) {
    std::vector<std::string> v;
    for (; l != nullptr; l = l->_rest) v.push_back(text(hMonic_DMP__BigLexp__VGF(l->_first)));
    return v;
  }
  static std::set<std::string> text_set(LexList l) {
    std::vector<std::string> v = texts(l);
    return {v.begin(), v.end()};
  }
  static std::vector<std::string> lex_texts(std::initializer_list<const char*> polys) {
    std::vector<std::string> v;
    for (const char* p : polys) v.push_back(text(to_lex(P(p))));
    return v;
  }
  std::set<std::string> reference_lex(const std::string& name, const std::vector<std::string>& names) {
    std::set<std::string> s;
    std::ifstream in(std::string(QUARN_TEST_DATA) + "/" + name);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) {
        Poly p = parse_named(line, names);
        s.insert(text(to_lex(p)));
        kill_all_DMP__BigDexp__VGF(p);
      }
    return s;
  }
};

// The degree bases of the reference cases, modulo three primes: both paths
// give the lex basis of the independent system (its image modulo the
// primes, monic).
TEST_F(Ordering, FastAndClassicalPathsAgreeWithTheIndependentLexBasis) {
  for (const char* name : {"fourpoints", "katsura3", "katsura4", "rand3_small"}) {
    SCOPED_TRACE(name);
    Reference_Case c = read_case(name);
    vars(static_cast<int>(c.vars.size()));
    const std::set<std::string> expected = reference_lex(std::string(name) + ".lex", c.vars);
    List G = basis(c.basis, c.vars);
    EXPECT_EQ(text_set(compute_C_Mult_by_xi__BigDexp__VGF(G, -3, TRUE, TRUE)), expected);
    EXPECT_EQ(text_set(degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(G)), expected);
    // The minimal polynomial alone, from either path.
    LexList f = compute_C_Mult_by_xn__BigDexp__VGF(G);
    ASSERT_EQ(size_List_DMP__BigLexp__VGF(f), 1);
    EXPECT_EQ(expected.count(text(hMonic_DMP__BigLexp__VGF(f->_first))), 1u);
    Lex g = first_pol_degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(G);
    EXPECT_EQ(text(hMonic_DMP__BigLexp__VGF(g)), text(hMonic_DMP__BigLexp__VGF(f->_first)));
    kill_all_List_DMP__BigDexp__VGF(G);
  }
}

// {x0 - x1, x1^2 - 1}: x0 is a leading monomial of the degree basis and has
// no staircase position; it still gets its polynomial x0 - x1.
TEST_F(Ordering, VariablesThatAreLeadingMonomialsKeepTheirPolynomials) {
  vars(2, 1);
  List G = polys({"x0-x1", "x1^2-1"});
  EXPECT_EQ(texts(compute_C_Mult_by_xi__BigDexp__VGF(G, -3, TRUE, TRUE)), lex_texts({"x1^2-1", "x0-x1"}));
  List H = polys({"x0-1", "x1-2"});
  EXPECT_EQ(texts(degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(H)), lex_texts({"x0-1", "x1-2"}));
}

// The classical walk shows each product it reduces, t followed by "/",
// unless the output goes to another program.
TEST_F(Ordering, ClassicalWalkShowsItsProducts) {
  vars(2, 1);
  want_pipe = FALSE;
  log();
  List G = polys({"x0-x1", "x1^2-1"});
  degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(G);
  const std::string shown = log();
  EXPECT_NE(shown.find("x1/x1^2/x0/"), std::string::npos) << shown;
  want_pipe = TRUE;
  degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(G);
  want_pipe = FALSE;
  const std::string piped = log();
  EXPECT_EQ(piped.find('/'), std::string::npos) << piped;
}

// x0 - c with c divisible by the first prime only: the term is kept, with
// residue 0 for that prime.
TEST_F(Ordering, ACoefficientVanishingModuloOnePrimeKeepsItsTerm) {
  vars(2, 2);
  const UI32 p0 = all_primes_VGF()[0], p1 = all_primes_VGF()[1];
  List G = list_of({add_DMP__BigDexp__VGF_dd(P("x0"), Coerce_from_VGF_DMP__BigDexp__VGF_d(cVGF(-static_cast<long>(p0)))),
                    P("x1^2-1")});
  LexList r = compute_C_Mult_by_xi__BigDexp__VGF(G, -3, TRUE, TRUE);
  ASSERT_EQ(size_List_DMP__BigLexp__VGF(r), 2);
  Lex x0 = r->_rest->_first;
  ASSERT_NE(x0->_rest, nullptr);
  EXPECT_EQ(Rep(x0->_rest->_lc)[0], 0u);
  EXPECT_EQ(Rep(x0->_rest->_lc)[1], (p1 - p0 % p1) % p1);
}

// A product x1 * m in the ideal has the zero normal form: a zero row.
TEST_F(Ordering, AZeroNormalFormGivesAZeroRow) {
  vars(2, 1);
  List G = polys({"x0-x1", "x1^2"});
  want_squarefreeform = TRUE;
  EXPECT_EQ(texts(compute_C_Mult_by_xi__BigDexp__VGF(G, -3, FALSE, TRUE)), (std::vector<std::string>{"x1"}));
  EXPECT_EQ(text_set(compute_C_Mult_by_xi__BigDexp__VGF(G, -3, TRUE, TRUE)), (std::set<std::string>{"x1", "x0"}));
}

// The points (0,0), (1,1), (2,5) modulo the first prime and (0,0), (1,1),
// (2,0) modulo the second: the same leading monomials, but the minimal
// polynomial of x1 has degree 3, then 2.  That is refused, not mixed.
TEST_F(Ordering, MinimalPolynomialsOfDifferentDegreesAreRefused) {
  vars(2, 2);
  const UI32 p0 = all_primes_VGF()[0], p1 = all_primes_VGF()[1];
  const std::uint64_t third = find_inv(3, p0);
  // a/3 modulo p0, and b modulo p1.
  const auto c = [&](long a, long b) {
    const long m0 = static_cast<long>(p0), m1 = static_cast<long>(p1);
    const std::uint64_t r0 = static_cast<std::uint64_t>((a % m0 + m0) % m0) * third % p0;
    const UI32 w[2] = {static_cast<UI32>(r0), static_cast<UI32>((b % m1 + m1) % m1)};
    return pretend_block_VGF(w, 2);
  };
  const auto poly = [&](const char* lead, VGF a0, VGF a1) {
    Poly p = P(lead);
    Poly x0 = P("x0"), x1 = P("x1");
    p = add_DMP__BigDexp__VGF_dd(p, monom_DMP__BigDexp__VGF(Degree_DMP__BigDexp__VGF(x0), a0));
    p = add_DMP__BigDexp__VGF_dd(p, monom_DMP__BigDexp__VGF(Degree_DMP__BigDexp__VGF(x1), a1));
    kill_all_DMP__BigDexp__VGF(x0);
    kill_all_DMP__BigDexp__VGF(x1);
    return p;
  };
  // x0^2 - x0/3 - 2x1/3 | x0^2 - 2x0 + x1, x0x1 + 5x0/3 - 8x1/3 | x0x1 - x1,
  // x1^2 + 20x0/3 - 23x1/3 | x1^2 - x1.
  List G = list_of({poly("x0^2", c(-1, -2), c(-2, 1)), poly("x0*x1", c(5, 0), c(-8, -1)),
                    poly("x1^2", c(20, 0), c(-23, -1))});
  const std::string why = fatal_of([&] { compute_C_Mult_by_xi__BigDexp__VGF(G, -3, FALSE, TRUE); });
  EXPECT_NE(why.find("has degree 2 modulo"), std::string::npos) << why;
}

TEST_F(Ordering, BasesOfPositiveDimensionAreRefused) {
  vars(2);
  List G = polys({"x0^2", "x0*x1"});
  const char* why = "is not a Groebner basis of a zero-dimensional ideal";
  EXPECT_NE(fatal_of([&] { compute_C_Mult_by_xi__BigDexp__VGF(G, -3, TRUE, TRUE); }).find(why), std::string::npos);
  EXPECT_NE(fatal_of([&] { degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(G); }).find(why),
            std::string::npos);
  EXPECT_NE(fatal_of([&] { staircase__BigDexp__VGF(G); }).find(why), std::string::npos);
  EXPECT_NE(fatal_of([&] { generate_Mult_by_xn__BigDexp__VGF(G); }).find(why), std::string::npos);
}

TEST_F(Ordering, UnitIdealHasTheLexBasisOneAndAnEmptyClassicalWalk) {
  vars(2, 1);
  List G = polys({"1"});
  EXPECT_EQ(texts(compute_C_Mult_by_xi__BigDexp__VGF(G, -3, TRUE, TRUE)), (std::vector<std::string>{"1"}));
  want_quiet = FALSE;
  log();
  EXPECT_EQ(degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(G), nullptr);
  EXPECT_NE(log().find("#C End of FGLM I computation"), std::string::npos);
}

// Distinct variables with a pure power are counted, not polynomials.
TEST_F(Ordering, ZeroDimensionTestCountsVariables) {
  vars(2);
  struct Case {
    std::initializer_list<const char*> basis;
    int dim0;
    const char* says;
  } cases[] = {
      {{"x0^2", "x0^3", "x0*x1"}, 0, "codim systeme = 1"},
      {{"x0^2", "x1^3"}, 1, "il y a 6 solution(s)"},
      {{"1", "x0"}, 1, "n'a pas de solution"},
  };
  for (const Case& c : cases) {
    List G = polys(c.basis);
    log();
    EXPECT_EQ(is_dim0_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(G), c.dim0);
    EXPECT_NE(log().find(c.says), std::string::npos) << c.says;
    EXPECT_EQ(dimension0_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(G), c.dim0);
  }
}

TEST_F(Ordering, MatrixExportInElementForm) {
  vars(2, 1);
  List G = polys({"x0-x1", "x1^2-1"});
  log();
  generate_Mult_by_xn__BigDexp__VGF(G);
  EXPECT_EQ(log(),
            "#C stair: 1+x1\n"
            "  SET_ZERO(T[1][1]);\n  A[1,2]:=1:\n"
            "  A[2,1]:=1:\n  SET_ZERO(T[2][2]);\n");
}

// The host-script form names a matrix file made for it, or the setting; a
// name that cannot be quoted in the script is refused.
TEST_F(Ordering, MatrixExportInHostScriptFormUsesAFreshFile) {
  vars(2, 1);
  List G = polys({"x0-x1", "x1^2-1"});
  want_Tesk_output = TRUE;
  log();
  generate_Mult_by_xn__BigDexp__VGF(G);
  const std::string out = log();
  const size_t at = out.find("tontl_matrix(A,pr,\"");
  ASSERT_NE(at, std::string::npos) << out;
  const std::string file = out.substr(at + 19, out.find('"', at + 19) - at - 19);
  struct stat st;
  EXPECT_EQ(stat(file.c_str(), &st), 0) << file;
  EXPECT_EQ(st.st_size, 0);
  unlink(file.c_str());
  EXPECT_NE(out.find("A:=[[0,1]\n,[1,0]\n]:\n"), std::string::npos) << out;
  want_fglm_matrix_file = "/tmp/a\"b.mat";
  EXPECT_NE(fatal_of([&] { generate_Mult_by_xn__BigDexp__VGF(G); }).find("cannot be quoted"), std::string::npos);
}

TEST_F(Ordering, QuadraticSystemExportPieces) {
  vars(1, 1);
  log();
  display_ntl_pol(P("x0^2+3"), 2, 1, 0);
  EXPECT_EQ(log(), "[3 0 1]\n");
  EXPECT_NE(fatal_of([&] { display_ntl_pol(P("x0^3+3"), 2, 1, 0); }).find("degree 3"), std::string::npos);
}

}  // namespace
