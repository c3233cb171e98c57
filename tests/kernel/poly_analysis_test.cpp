// Reduction helpers, header cells, homogenisation, staircases, dimension
// and solution counts, and the other analyses of the polynomials.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "poly_support.h"

namespace {

// Most helpers here read global switches, so the fixture resets two of them after each test, even
// one that an ASSERT ended early.
class Analysis_Test : public Poly_Test {
 protected:
  void TearDown() override {
    want_qhomogene = FALSE;
    want_homog = FALSE;
    Poly_Test::TearDown();
  }
  // cons puts an element at the front, so the lines are taken from last to first and the list ends
  // up in file order.
  static List from_data(const char* name) {
    List l = nullptr;
    std::vector<std::string> lines = data_polys(name);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) l = cons_List_DMP__BigDexp__VGF(P(*it), l);
    return l;
  }
  // Each term is rebuilt as a polynomial of its own, printed and freed. The terms come out in the
  // order of the cells, which lets the staircase tests check chains that do not follow the usual
  // order; a null polynomial gives an empty vector.
  static std::vector<std::string> texts(Poly p) {
    std::vector<std::string> v;
    for (; p != nullptr; p = p->_rest) {
      Poly t = monom_DMP__BigDexp__VGF(Degree_DMP__BigDexp__VGF(p), p->_lc);
      v.push_back(fortran_of(t));
      kill_DMP__BigDexp__VGF(t);
    }
    return v;
  }
};

TEST_F(Analysis_Test, ReductionSteps) {
  Poly q = P("x0^2+3*x1+1");
  // A polynomial reduced by itself is zero, which is the null pointer. The copy keeps q for the
  // steps below, and the last line of the test checks that serving as divisor did not change it.
  EXPECT_EQ(reduire_DMP__BigDexp__VGF(copy_DMP__BigDexp__VGF(q), q), nullptr);
  // x0^2*x1 + x2 by x0^2 + 3*x1 + 1: x2 - 3*x1^2 - x1.
  EXPECT_POLY_EQ(reduire_DMP__BigDexp__VGF(P("x0^2*x1+x2"), q), P("x2-3*x1^2-x1"));
  EXPECT_EQ(fatal_of([] { reduire_DMP__BigDexp__VGF(P("x0"), P("2*x0+1")); }), "Reduce by a non monic polynomial !\n");
  // a*(p - lt p) + b*m*(q - lt q) with the leading terms cancelling.
  Poly m = P("x1");
  // Neither polynomial is monic; the multipliers do the work: 2*3 - 3*2 = 0 cancels x0^2*x1. What
  // remains is 2*x1 - 3*x1*(x2 + 5), which is the expected result.
  EXPECT_POLY_EQ(reduire_DMP__BigDexp__VGF(cVGF(2), P("3*x0^2*x1+x1"), cVGF(-3), Degree_DMP__BigDexp__VGF(m), P("2*x0^2+x2+5")),
                 P("2*x1-3*x1*x2-15*x1"));
  EXPECT_POLY_EQ(q, P("x0^2+3*x1+1"));
}

TEST_F(Analysis_Test, TopReductionAndGcd) {
  List F = list_of({P("x0-1"), P("x1^2")});
  // The leading term x2^3 is divisible by neither x0 nor x1^2, so nothing happens, although the
  // tail x0 could be reduced by the first element.
  Poly unchanged = P("x2^3+x0");
  EXPECT_POLY_EQ(redPo(copy_DMP__BigDexp__VGF(unchanged), F), unchanged);
  // Only leading terms are reduced: x0^2 + x1 -> x1 + 1 (x1 is not divisible by x1^2).
  EXPECT_POLY_EQ(redPo(P("x0^2+x1"), F), P("x1+1"));
  // The result is monic: the factor 3 of the second polynomial does not appear in it.
  Poly g = gcd_DMP__BigDexp__VGF_dd(mul_DMP__BigDexp__VGF(P("x0-1"), P("x0-2")), mul_DMP__BigDexp__VGF(P("x0-1"), P("3*x0+3")));
  EXPECT_POLY_EQ(g, P("x0-1"));
}

TEST_F(Analysis_Test, HeaderCellsNumberAndOrderPolynomials) {
  // The counter is global and other tests may have advanced it, so the expected numbers are
  // relative to its present value.
  const unsigned start = gensym_DMP__BigDexp__VGF;
  Poly a = link_one_DMP__BigDexp__VGF(P("x0"));
  // An index given by the caller does not advance the counter, which is why c gets start + 2.
  Poly b = link_one_DMP__BigDexp__VGF(P("x1"), 100);
  Poly c = link_one_DMP__BigDexp__VGF(P("x2"));
  EXPECT_EQ(stats_DMP__BigDexp__VGF(a)->index, start + 1);
  EXPECT_EQ(stats_DMP__BigDexp__VGF(b)->index, 100u);
  EXPECT_EQ(stats_DMP__BigDexp__VGF(c)->index, start + 2);
  List l = insert_DMP__BigDexp__VGF(b, nullptr);
  l = insert_DMP__BigDexp__VGF(c, l);
  l = insert_DMP__BigDexp__VGF(a, l);
  // Insertion sorts by rising index, not by arrival. The order a, c, b holds as long as start + 2
  // is below 100.
  EXPECT_EQ(elements(l), (std::vector<Poly>{a, c, b}));
  EXPECT_EQ(find_DMP__BigDexp__VGF(100, l), b);
  EXPECT_EQ(find_DMP__BigDexp__VGF(7777, l), nullptr);
  EXPECT_EQ(find_DMP__BigDexp__VGF(100, nullptr, l), b);
  // By a comparator on the polynomials behind the headers: p goes before
  // the first element e with cmp(e, p) <= 0, so comp keeps the smallest first.
  List m = insert_DMP__BigDexp__VGF(c, nullptr, &comp_DMP__BigDexp__VGF);
  m = insert_DMP__BigDexp__VGF(a, m, &comp_DMP__BigDexp__VGF);
  m = insert_DMP__BigDexp__VGF(b, m, &comp_DMP__BigDexp__VGF);
  EXPECT_EQ(elements(m), (std::vector<Poly>{c, b, a}));
  EXPECT_EQ(pretty_line([&] { Pretty << Garb_List_DMP__BigDexp__VGF(m); }), "[x2  , x1  , x0 ]");
}

TEST_F(Analysis_Test, Homogenisation) {
  Poly h = P("x0^2+x0*x1");
  EXPECT_POLY_EQ(homog_d(copy_DMP__BigDexp__VGF(h), 2), h);
  EXPECT_POLY_EQ(homog_d(P("x0^2+x1+1"), 2), P("x0^2+x1*x2+x2^2"));
  EXPECT_POLY_EQ(de_homog_d(P("x0^2+x1*x2+x2^2"), 2), P("x0^2+x1+1"));
  // Setting x2 to 1 can make terms equal: x0*x2 becomes x0 and cancels with -x0, so the result
  // must be collected again and not just relabelled.
  EXPECT_POLY_EQ(de_homog_d(P("x0*x2-x0+x1"), 2), P("x1"));
  // With x2 set to 1 the monomials are x0^2, x0^3, x1 and x0^2*x1. The second and fourth are
  // multiples of the others, which leaves 2.
  List l = list_of({P("x0^2*x2"), P("x0^3"), P("x1"), P("x0^2*x1*x2^5")});
  EXPECT_EQ(size_List_DMP__BigDexp__VGF(menage_homog_d(l)), 2);
}

TEST_F(Analysis_Test, CountsOfSolutions) {
  // The variable count has to be set before any polynomial is built, because the packed position
  // of each exponent depends on it.
  set_vars(2);
  // The count is the number of monomials that no leading term divides: 1, x0, x1 and x0*x1 here.
  // Infinitely many give -1, and the ideal of 1 leaves none, so 0. In the last case 1, x0, x1 and
  // x1^2 remain.
  EXPECT_EQ(calculer_nb_solutions_DMP__BigDexp__VGF(list_of({P("x0^2"), P("x1^2")})), 4);
  EXPECT_EQ(calculer_nb_solutions_DMP__BigDexp__VGF(list_of({P("x0^2")})), -1);
  EXPECT_EQ(calculer_nb_solutions_DMP__BigDexp__VGF(list_of({P("1")})), 0);
  EXPECT_EQ(calculer_nb_solutions_DMP__BigDexp__VGF(list_of({P("x0^2"), P("x0*x1"), P("x1^3")})), 4);
  // The lists above have no header cells, yet the flag must be TRUE now, because the next calls
  // rely on it to skip the header of each polynomial.
  EXPECT_TRUE(have_sentinelle_DMP__BigDexp__VGF);
  // With header cells, as the sugar algorithm's bases have them.
  List garb = list_of({link_one_DMP__BigDexp__VGF(P("x0^3")), link_one_DMP__BigDexp__VGF(P("x1^2+x0"))});
  // The leading terms are x0^3 and x1^2, the degree putting x1^2 before x0, so 3 * 2 = 6 monomials
  // remain.
  EXPECT_EQ(nb_sol_dim0_DMP__BigDexp__VGF(garb), 6);
  EXPECT_EQ(is_dim0_DMP__BigDexp__VGF(garb), 6);
  EXPECT_TRUE(dimension0_DMP__BigDexp__VGF(garb));
  // The homogenising variable does not count.
  want_qhomogene = TRUE;
  // The last variable, x1, is ignored, so the leading term acts as x0^3 and leaves 1, x0 and x0^2.
  EXPECT_EQ(calculer_nb_solutions_DMP__BigDexp__VGF(list_of({P("x0^3*x1")})), 3);
}

// A basis that is not zero-dimensional has no finite staircase: every
// enumeration answers at once.
TEST_F(Analysis_Test, PositiveDimensionalBasesEnd) {
  set_vars(2);
  // No leading term is a power of x1 alone, so 1, x1, x1^2 and so on all remain irreducible.
  List B = list_of({P("x0^2"), P("x0*x1")});
  EXPECT_EQ(calculer_nb_solutions_DMP__BigDexp__VGF(B), -1);
  EXPECT_EQ(escalier_DMP__BigDexp__VGF(B), nullptr);
  EXPECT_EQ(escalier_block1_DMP__BigDexp__VGF(B), nullptr);
  // The polynomials of B have no header cell, and nb_sol_dim0 and the irreductibles functions read
  // this flag rather than take it as an argument. It goes back to TRUE before the lists with
  // headers are used.
  have_sentinelle_DMP__BigDexp__VGF = FALSE;
  EXPECT_EQ(nb_sol_dim0_DMP__BigDexp__VGF(B), -1);
  // The irreductibles functions take no argument and work on this global basis.
  old_base_DMP__BigDexp__VGF = B;
  EXPECT_EQ(irreductibles(), nullptr);
  EXPECT_EQ(irreductibles_block1(), nullptr);
  have_sentinelle_DMP__BigDexp__VGF = TRUE;
  // Two pure powers of one variable stand for one variable.
  EXPECT_FALSE(dimension0_DMP__BigDexp__VGF(list_of({link_one_DMP__BigDexp__VGF(P("x0^2")), link_one_DMP__BigDexp__VGF(P("x0^3"))})));
}

TEST_F(Analysis_Test, ReferenceBases) {
  set_vars(4);
  EXPECT_EQ(calculer_nb_solutions_DMP__BigDexp__VGF(from_data("katsura3.gb")), 8);
  EXPECT_EQ(calculer_nb_solutions_DMP__BigDexp__VGF(from_data("cyclic4.gb")), -1);
}

TEST_F(Analysis_Test, StaircaseOrderAndMonomialSets) {
  set_vars(2);
  // Both staircases hold the same four monomials. The first runs downwards in the degree order;
  // the block form runs upwards lexicographically, so x0 comes after every power of x1.
  Poly S = escalier_DMP__BigDexp__VGF(list_of({P("x0^2"), P("x0*x1"), P("x1^3")}));
  EXPECT_EQ(texts(S), (std::vector<std::string>{"x1^2", "x0", "x1", "1"}));
  Poly L = escalier_block1_DMP__BigDexp__VGF(list_of({P("x0^2"), P("x0*x1"), P("x1^3")}));
  EXPECT_EQ(texts(L), (std::vector<std::string>{"1", "x1", "x1^2", "x0"}));
  // Without want_homog the degree is an upper bound and the unit is included; with it, just the
  // monomials of exactly that degree are listed.
  EXPECT_EQ(texts(all_monomes(1)), (std::vector<std::string>{"x0", "x1", "1"}));
  want_homog = TRUE;
  EXPECT_EQ(texts(all_monomes(2)), (std::vector<std::string>{"x0^2", "x0*x1", "x1^2"}));
}

TEST_F(Analysis_Test, SparseDimensionCountsDistinctMonomials) {
  sparse_dim_DMP__BigDexp__VGF(P("x0+x1+1"));
  sparse_dim_DMP__BigDexp__VGF(P("3*x1+x2"));
  // x1 occurs in both polynomials and counts once: x0, x1, 1 and x2 make 4. Computing the count
  // also empties the collection, so the second call gives 0.
  EXPECT_EQ(compute_sparse_dim_DMP__BigDexp__VGF(), 4u);
  EXPECT_EQ(compute_sparse_dim_DMP__BigDexp__VGF(), 0u);
  // The terms after each header cell.
  List l = list_of({link_one_DMP__BigDexp__VGF(P("x0+x1")), link_one_DMP__BigDexp__VGF(P("x1^2+x1"))});
  // Two terms in each polynomial, with x1 shared, give 3.
  EXPECT_EQ(sparse_dim(l), 3u);
}

TEST_F(Analysis_Test, RetainPolysSplitsByTheFirstVariables) {
  Poly a = P("x0+x1"), b = P("x1+x2"), c = P("x0*x2"), d = P("x2");
  List out = nullptr;
  List l = list_of({a, b, c, d});
  // With no variables to separate, the same list comes back and out stays as it was.
  List free_part = retain_polys(l, out, 0);
  EXPECT_EQ(free_part, l);
  EXPECT_EQ(out, nullptr);
  // The polynomials containing x0 go to out and the others are returned, both in their original
  // order. If none is free of x0, as in the last case, the result is null.
  free_part = retain_polys(l, out, 1);
  EXPECT_EQ(elements(out), (std::vector<Poly>{a, c}));
  EXPECT_EQ(elements(free_part), (std::vector<Poly>{b, d}));
  List none = nullptr;
  EXPECT_EQ(retain_polys(list_of({a}), none, 1), nullptr);
  EXPECT_EQ(elements(none), (std::vector<Poly>{a}));
}

TEST_F(Analysis_Test, FactorsLogsAndSubstitutions) {
  Poly p = P("x0^2*x1+x0*x1^3");
  // The common factor is x0*x1, and the return value is its degree, 2. The polynomial passed in is
  // itself divided.
  EXPECT_EQ(simpl_factor(p), 2u);
  EXPECT_POLY_EQ(p, P("x0+x1^2"));
  EXPECT_EQ(simpl_factor(P("x0+1")), 0u);
  // Each later term gives the exponents of the leading term minus its own, as a linear form: (2*x0
  // + x1) - 2*x1 = 2*x0 - x1. A polynomial of t terms thus gives t - 1 forms, and the list version
  // below gives 1 + 2 = 3.
  List logs = log_DMP__BigDexp__VGF(P("x0^2*x1+x1^2+x2"));
  ASSERT_EQ(size_List_DMP__BigDexp__VGF(logs), 2);
  EXPECT_POLY_EQ(logs->_first, P("2*x0-x1"));
  EXPECT_POLY_EQ(logs->_rest->_first, P("2*x0+x1-x2"));
  EXPECT_EQ(size_List_DMP__BigDexp__VGF(log_List_DMP__BigDexp__VGF(list_of({P("x0+1"), P("x1+x2+1")}))), 3);

  Poly f = P("x0-x1"), g = P("x1-1");
  List l = list_of({f, g});
  Poly x1 = P("x1");
  // x1 is replaced by 2*x1 inside the listed polynomials themselves. For g this makes the leading
  // coefficient 2, so the expected value is normalised by hMonic before the comparison.
  substitute(Degree_DMP__BigDexp__VGF(x1), cVGF(2), l);
  EXPECT_POLY_EQ(f, P("x0-2*x1"));
  EXPECT_POLY_EQ(g, hMonic_DMP__BigDexp__VGF(P("2*x1-1")));
}

TEST_F(Analysis_Test, WeightAnalysisOfABinomialSystem) {
  // 2*x0 - x1: x1 gets the weight 2, after which every coefficient is +-1.
  List l = list_of({P("2*x0-x1"), P("x1^2-x2")});
  analyse_system(l);
  const std::string text = log();
  EXPECT_NE(text.find("#weights <1 2 1 >\n"), std::string::npos) << text;
  EXPECT_EQ(fatal_of([] { analyse_system(list_of({P("2*x0^2-x1^2")})); }), "Erreur impossible dans analyse\n");
}

TEST_F(Analysis_Test, CoefficientOfTheLeadingRun) {
  // The first two terms share x0^2, so their cofactor is 3*x1 + 6, returned in monic form as x1 +
  // 2; the term in x0 ends the run.
  EXPECT_POLY_EQ(coeff_DMP__BigDexp__VGF(P("3*x0^2*x1+6*x0^2+x0"), 1), P("x1+2"));
  EXPECT_POLY_EQ(coeff_DMP__BigDexp__VGF(P("x0"), -1), P("1"));
}

}  // namespace
