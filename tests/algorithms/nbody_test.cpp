// The n-body computations: divided differences, the subset enumerator,
// Newton's relations, runs of equal powers, exact division, the Horner
// product and the equations of a system of degree 5 and 6.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "algo_support.h"
#include "src/algorithms/NBODY__DMP__BigDexp__VGF.h"

namespace {

class Nbody_Test : public Algo_Test {
 protected:
  // p with x_i and x_j exchanged.
  static Poly swapped(Poly p, int i, int j) {
    std::vector<int> perm(static_cast<size_t>(Dexp::Ord::n()));
    for (size_t k = 0; k < perm.size(); ++k) perm[k] = static_cast<int>(k);
    std::swap(perm[static_cast<size_t>(i)], perm[static_cast<size_t>(j)]);
    return permut_DMP__BigDexp__VGF_d(copy_DMP__BigDexp__VGF(p), perm.data());
  }
};

TEST_F(Nbody_Test, DividedDifferences) {
  EXPECT_POLY_EQ(X(2, cVGF(5)), P("5*x2"));
  // (x0^3 x1 - x1^3 x0) / (x0 - x1) = x0 x1 (x0 + x1).
  EXPECT_POLY_EQ(diff_divis_d(P("x0^3*x1"), 0, 1), P("x0^2*x1+x0*x1^2"));
  Poly out = nullptr;
  diff_divis_mon(P("7*x0*x2"), 0, 2, out);
  EXPECT_EQ(out, nullptr);  // equal exponents
  EXPECT_EQ(fatal_of([] {
              Poly o = nullptr;
              diff_divis_mon(P("x0"), 2, 0, o);
            }),
            "Not implemented i>j in diff_divis_mon\n");
  // (p - swap(p)) = (x0 - x2) * diff_divis(p) on a random polynomial.
  for (int round = 0; round < 5; ++round) {
    Poly p = random_poly(8, 6);
    Poly lhs = add_DMP__BigDexp__VGF_dd(copy_DMP__BigDexp__VGF(p), neg_DMP__BigDexp__VGF_d(swapped(p, 0, 2)));
    Poly rhs = mult_DMP__BigDexp__VGF_dd(P("x0-x2"), diff_divis_d(copy_DMP__BigDexp__VGF(p), 0, 2));
    EXPECT_POLY_EQ(lhs, rhs);
  }
}

TEST_F(Nbody_Test, SubsetsInLexicographicOrder) {
  sEnumerat E;
  reset_Enumerat(&E, 4, 2);
  std::vector<std::string> seen;
  while (next_Enumerat(&E) != nullptr) seen.push_back(std::to_string(E.tab[0]) + std::to_string(E.tab[1]));
  EXPECT_EQ(seen, (std::vector<std::string>{"01", "02", "03", "12", "13", "23"}));
  reset_Enumerat(&E, 2, 3);
  EXPECT_EQ(next_Enumerat(&E), nullptr);
  EXPECT_EQ(fatal_of([&] { reset_Enumerat(&E, 600, 500); }), "Enumerta too small\n");
  int tab[] = {0, 1, 2, 1};
  transpose(tab, 1, 2, 4);
  EXPECT_EQ(std::vector<int>(tab, tab + 4), (std::vector<int>{0, 2, 1, 2}));
}

TEST_F(Nbody_Test, FixedFamiliesAndTheirSystem) {
  use(1, 2);
  EXPECT_POLY_EQ(type3(2, FALSE), P("x0^2*x1^2+x0^2+x1^2"));
  EXPECT_POLY_EQ(type2(2, FALSE), P("x0^2*x1^2-2*x0^2*x1-2*x0*x1^2+2*x0^2+4*x0*x1+2*x1^2-4*x0-4*x1+3"));
  List L = problem1(nullptr);
  EXPECT_EQ(size_List_DMP__BigDexp__VGF(L), 8);
  EXPECT_NE(err().find("tb= 0 \n"), std::string::npos);
}

TEST_F(Nbody_Test, NewtonRelationsArePowerSums) {
  use(1, 5);
  List R = relation_newton(5);
  ASSERT_EQ(size_List_DMP__BigDexp__VGF(R), 6);
  EXPECT_POLY_EQ(elt_List_DMP__BigDexp__VGF(R, 1), P("5"));
  EXPECT_EQ(elt_List_DMP__BigDexp__VGF(R, 2), nullptr);
  EXPECT_POLY_EQ(elt_List_DMP__BigDexp__VGF(R, 3), P("-2*x4"));
  EXPECT_POLY_EQ(elt_List_DMP__BigDexp__VGF(R, 5), P("-4*x2+2*x4^2"));
  EXPECT_POLY_EQ(elt_List_DMP__BigDexp__VGF(R, 6), P("5*x1-5*x4*x3"));
  EXPECT_NE(log().find("#C p5:="), std::string::npos);
  // x0^2 + 3 x0 x1 becomes p2 + 3 x1 p1 = -2 x4.
  EXPECT_POLY_EQ(toP(P("x0^2+3*x0*x1"), R), P("-2*x4"));
  EXPECT_EQ(fatal_of([&] { toP(P("x0^9"), R); }), "Can't find index 7 in list\n");
}

TEST_F(Nbody_Test, ExactDivisionByRunsOfPowersOfX1) {
  // f = D = -(P made monic) for P = 3 x1^2 - x0, c = 3: quotient p / P.
  Poly Pp = P("3*x1^2-x0");
  Poly Dp = neg_DMP__BigDexp__VGF_d(hMonic_DMP__BigDexp__VGF(copy_DMP__BigDexp__VGF(Pp)));
  Poly g = P("x1^3+x0*x1+2");
  Poly q = fast_exquo(mult_DMP__BigDexp__VGF(g, Pp), Dp, cVGF(3), FALSE);
  EXPECT_POLY_EQ(q, g);
  EXPECT_EQ(fatal_of([&] { fast_exquo(P("x1^2+x0+1"), Dp, cVGF(3), FALSE); }), "Not exact quotient in fast_exquo !\n");
  Poly r = fast_exquo(P("x1^2+x0+1"), Dp, cVGF(3), TRUE);
  EXPECT_EQ(exquo_except, 1);
  EXPECT_NE(r, nullptr);
  fast_exquo(mult_DMP__BigDexp__VGF(g, Pp), Dp, cVGF(3), TRUE);
  EXPECT_EQ(exquo_except, 0);
  // A divisor that does not lead with a power of x1 (a constant is x1^0)
  // would never end the division: refused, tolerant or not, also from the
  // n-body equations.
  const std::string refused = "fast_exquo: the divisor must lead with a power of the second variable\n";
  for (const Boolean tolerant : {FALSE, TRUE})
    EXPECT_EQ(fatal_of([&] { fast_exquo(P("x0^2+x1"), P("-x0-1"), cVGF(1), tolerant); }), refused);
  EXPECT_EQ(fatal_of([&] { fast_exquo(P("x0^2+x1"), static_cast<Poly>(nullptr), cVGF(1), FALSE); }), refused);
  use(1, 1);  // no second variable at all
  EXPECT_EQ(fatal_of([&] { fast_exquo(P("x0^2"), P("x0"), cVGF(1), FALSE); }), refused);
  use(1, 6);
  EXPECT_EQ(fatal_of([&] { traitement_nbody(P("x0^5+x1*x0^2+x2"), P("x0+1"), polys({"1", "x1"})); }), refused);
}

// multZ(Q, f, L) is Q * (sum of L_k x0^(m-k)) modulo f: the difference
// reduces to zero by the monic -f.
TEST_F(Nbody_Test, HornerProductModuloAPolynomialInX0) {
  Poly f = P("-x0^3+x1*x0+2");
  List mf = list_of({neg_DMP__BigDexp__VGF_d(copy_DMP__BigDexp__VGF(f))});
  List L = polys({"x1", "1", "x2+1"});
  VGF a;
  Poly r = multZ(P("x0^2+x2"), f, L, a);
  EXPECT_TRUE(is_one(a));
  Poly expected = mult_DMP__BigDexp__VGF_dd(P("x0^2+x2"), P("x1*x0^2+x0+x2+1"));
  Poly diff = add_DMP__BigDexp__VGF_dd(expected, neg_DMP__BigDexp__VGF_d(copy_DMP__BigDexp__VGF(r)));
  EXPECT_EQ(normalForm__BigDexp__VGF_d(diff, mf, a), nullptr);
  // With g, the final normal form by (g).
  r = multZ(P("x0^2+x2"), f, P("x2-1"), L, a);
  for (Poly t = r; t != nullptr; t = t->_rest) EXPECT_EQ(Dexp::Ord::extraire(Degree_DMP__BigDexp__VGF(t), 2), 0u);
  // Fewer than two coefficients: refused.
  EXPECT_EQ(fatal_of([&] { multZ(P("x0"), f, polys({"x1"}), a); }),
            "multZ: the coefficient list needs at least two polynomials (1 given)\n");
}

TEST_F(Nbody_Test, EquationsOfDegreeFiveAndSix) {
  for (const auto& [Q, count] : {std::pair{"x0^5+x1*x0^2+x2", 3}, std::pair{"x0^6-x3*x0+1", 4}}) {
    use(1, 6);
    List eqs = traitement_nbody(P(Q), P("2"), polys({"1", "x1"}));
    EXPECT_EQ(size_List_DMP__BigDexp__VGF(eqs), count) << Q;
    EXPECT_NE(log().find("bQ:="), std::string::npos);
  }
  EXPECT_EQ(traitement_nbody(P("x0^3+1"), P("1"), polys({"1", "x1"})), nullptr);
  EXPECT_EQ(traitement_nbody_new(nullptr, nullptr, nullptr), nullptr);
}

}  // namespace
