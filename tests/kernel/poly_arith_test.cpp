// Polynomial arithmetic: identities on random polynomials, cells returned
// to the pool, long operands, the compaction drivers and their bound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "poly_support.h"

namespace {

// Checks sums, products, exact quotients, scalings and monomial shifts against hand-written
// results and algebraic identities, then the routines that slide coefficients down the coefficient
// heap. Operands come from parsed text or the fixture's seeded generator, and a null pointer
// stands for the zero polynomial. Calls whose names end in _d or _dd may use up their operands, so
// a test that needs one again passes a copy or computes its expected value first. Tests that count
// cells begin with a fresh pool, because the count holds for a single block.
class Arith_Test : public Poly_Test {};

TEST_F(Arith_Test, AddingTheNegationGivesZeroAndReturnsEveryCell) {
  fresh_term_pool();
  for (int round = 0; round < 20; ++round) {
    const long before = cells_in_use();
    Poly p = random_poly(40, 12);
    // The negation works on a copy, so p is still whole when the sum uses up both operands.
    Poly q = neg_DMP__BigDexp__VGF_d(copy_DMP__BigDexp__VGF(p));
    EXPECT_EQ(add_DMP__BigDexp__VGF_dd(p, q), nullptr);
    EXPECT_EQ(cells_in_use(), before);
  }
}

TEST_F(Arith_Test, ProductsAreDistributiveAndAgree) {
  for (unsigned primes : {1u, 3u}) {
    configure(primes, 3);
    for (int round = 0; round < 10; ++round) {
      Poly a = random_poly(8, 6), b = random_poly(10, 6), c = random_poly(7, 6);
      // The plain products leave their operands intact, while the _dd sum takes its own, hence the
      // copies of b and c, which are used again below.
      Poly lhs = mul_DMP__BigDexp__VGF(a, add_DMP__BigDexp__VGF_dd(copy_DMP__BigDexp__VGF(b), copy_DMP__BigDexp__VGF(c)));
      Poly rhs = add_DMP__BigDexp__VGF_dd(mul_DMP__BigDexp__VGF(a, b), mult_DMP__BigDexp__VGF(a, c));
      EXPECT_POLY_EQ(lhs, rhs);
      EXPECT_POLY_EQ(mult_DMP__BigDexp__VGF(a, b), mul_DMP__BigDexp__VGF(b, a));
      kill_all_DMP__BigDexp__VGF(lhs);
      kill_all_DMP__BigDexp__VGF(rhs);
    }
  }
}

TEST_F(Arith_Test, ExactQuotientGivesTheCofactorBack) {
  for (int round = 0; round < 10; ++round) {
    Poly f = hMonic_DMP__BigDexp__VGF(random_poly(5, 4));
    Poly g = random_poly(9, 5);
    Poly fg = mul_DMP__BigDexp__VGF(f, g);
    List F = list_of({f});
    EXPECT_POLY_EQ(exquo_DMP__BigDexp__VGF(fg, F), g);
  }
  List F = list_of({P("x0")});
  EXPECT_EQ(fatal_of([&] { exquo_DMP__BigDexp__VGF(P("x0+1"), F); }), "Not an exact quotient !\n");
}

TEST_F(Arith_Test, ZeroOperandsAndSmallCases) {
  fresh_term_pool();
  const long before = cells_in_use();
  // A zero operand gives zero, but the cells of the other operand must still be released, as the
  // count below checks.
  EXPECT_EQ(mul_DMP__BigDexp__VGF_dd(P("x0^2+3*x1+1"), nullptr), nullptr);
  EXPECT_EQ(mul_DMP__BigDexp__VGF_dd(nullptr, P("x1-1")), nullptr);
  EXPECT_EQ(mult_DMP__BigDexp__VGF_dd(P("x2"), nullptr), nullptr);
  EXPECT_EQ(cells_in_use(), before);

  EXPECT_POLY_EQ(eval_var_one_DMP__BigDexp__VGF_d(P("x0*x2+x0"), 2), P("2*x0"));
  // Without a variable number the last one, x2, is set to 1: x0-x0+1 leaves 1.
  EXPECT_POLY_EQ(eval_var_one_DMP__BigDexp__VGF_d(P("x0*x2-x0+x2^3")), P("1"));
  EXPECT_EQ(differentiate_d(P("x1^2+x2+7"), 0), nullptr);
  EXPECT_POLY_EQ(differentiate_d(P("x0^3*x1+5*x0+x2"), 0), P("3*x0^2*x1+5"));
  // The monomials of both operands are united, and x0, present in both, keeps the coefficient 2 of
  // the first: neither 5 nor 7.
  EXPECT_POLY_EQ(or_DMP__BigDexp__VGF_dd(P("2*x0+x1"), P("5*x0+x2")), P("2*x0+x1+x2"));
  EXPECT_EQ(fatal_of([] { differentiate_d(P("x0"), 3); }), "differentiate_d: variable 3 does not exist (3 variables)\n");
}

TEST_F(Arith_Test, ScalingAndMonic) {
  const VGF three = cVGF(3);
  EXPECT_POLY_EQ(scal_DMP__BigDexp__VGF(three, P("x0-2")), P("3*x0-6"));
  Poly p = P("x0+x1");
  Poly c = copy_scal_DMP__BigDexp__VGF(three, p);
  EXPECT_POLY_EQ(c, P("3*x0+3*x1"));
  EXPECT_POLY_EQ(p, P("x0+x1"));
  EXPECT_POLY_EQ(inv_scal_DMP__BigDexp__VGF(three, c), P("x0+x1"));
  Poly m = hMonic_DMP__BigDexp__VGF(P("4*x0+2"));
  EXPECT_TRUE(is_one(m->_lc));
  // Made monic, 4*x0+2 is x0 plus the inverse of 2, so doubling gives 2*x0+1 in the field.
  EXPECT_POLY_EQ(scal_DMP__BigDexp__VGF(cVGF(2), m), P("2*x0+1"));
  EXPECT_TRUE(is_one(content(static_cast<Poly>(nullptr))));
  EXPECT_TRUE(is_one(mult(content(P("5*x1")), cVGF(5))));
  Poly t = P("7*x0");
  EXPECT_EQ(scal_Monom_DMP__BigDexp__VGF(cVGF(1), t), t);
  EXPECT_EQ(scal_Monom_DMP__BigDexp__VGF(cVGF(0), t), nullptr);
}

TEST_F(Arith_Test, MonomialShiftsAndDegrees) {
  Poly x0x1 = P("x0*x1");
  EXPECT_POLY_EQ(copy_dec_DMP__BigDexp__VGF(cVGF(2), Degree_DMP__BigDexp__VGF(x0x1), P("x0+1")), P("2*x0^2*x1+2*x0*x1"));
  EXPECT_POLY_EQ(rotate_DMP__BigDexp__VGF(Degree_DMP__BigDexp__VGF(x0x1), P("5*x2+3")), P("x0*x1*x2+x0*x1"));
  Poly p = P("x2^2+x0");
  // The shift is taken from p itself, so x0 must still be multiplied by x2^2, not by the x2^4 that
  // the leading term becomes.
  EXPECT_POLY_EQ(dec_DMP__BigDexp__VGF(cVGF(1), Degree_DMP__BigDexp__VGF(p), p), P("x2^4+x0*x2^2"));
  EXPECT_EQ(totalDegree(P("x0^2*x1+x2^5")), 5u);
  EXPECT_EQ(totalDegree_DMP__BigDexp__VGF(P("x0^2*x1+x1")), 3u);
  EXPECT_EQ(is_univariate_DMP__BigDexp__VGF(P("x1^3+x1+2")), 1);
  EXPECT_EQ(is_univariate_DMP__BigDexp__VGF(P("x1+x2")), -1);
  EXPECT_EQ(is_univariate_DMP__BigDexp__VGF(P("4")), -1);
  EXPECT_TRUE(is_eliminated_DMP__BigDexp__VGF(P("x1+x2"), 1));
  EXPECT_FALSE(is_eliminated_DMP__BigDexp__VGF(P("x1+x0*x2"), 1));
  EXPECT_TRUE(constante_DMP__BigDexp__VGF(P("3")));
  EXPECT_FALSE(constante_DMP__BigDexp__VGF(P("x0+3")));
  // This size is 1 for two terms, so it is not a term count; size_DMP__BigDexp__VGF counts terms.
  EXPECT_EQ(size(P("x0+1")), 1);
  EXPECT_EQ(size(static_cast<Poly>(nullptr)), 0);
}

TEST_F(Arith_Test, LexTotalDegreeIsTheLargestOverTheTerms) {
  // In the lexicographic order x0 leads although x1^3 has the higher degree, so the degree of the
  // leading term alone, 1, would be wrong.
  auto p = parse_poly<Lexp>("x0+x1^3");
  EXPECT_EQ(totalDegree(p), 3u);
  EXPECT_EQ(totalDegree(P("x0+x1^3")), 3u);
  EXPECT_EQ(mainVariable(p), 1);
  // The run of leading terms with the leading exponent of x0, made monic.
  auto c = coeff_DMP__BigLexp__VGF(parse_poly<Lexp>("3*x0^2*x1+6*x0^2+x0*x2"));
  // x0^2 is carried by 3*x0^2*x1 and 6*x0^2; without it they are 3*x1+6, and dividing by 3 gives
  // x1+2.
  EXPECT_TRUE(eq_DMP__BigLexp__VGF(c, parse_poly<Lexp>("x1+2")));
  EXPECT_EQ(fatal_of([] { coeff_DMP__BigDexp__VGF(P("x0")); }), "Pas fait mainDegree_BigDexp\n");
}

// A long operand must not cost one stack frame per term.
TEST_F(Arith_Test, LongProductsRunInALoop) {
  Poly b = nullptr;
  Poly* tail = &b;
  Order_Word e[TOV_MONOMIAL_WORDS];
  int n = 0;
  // d goes from 119 down to 0 with d+1 monomials each, 7260 terms in all, so the limit on n is not
  // reached.
  for (unsigned d = 120; d-- > 0;)
    for (unsigned i = 0; i <= d && n < 200000; ++i, ++n) {
      Dexp::Ord::null(e);
      Dexp::Ord::ranger(e, i, 0);
      Dexp::Ord::ranger(e, d - i, 1);
      *tail = monom_DMP__BigDexp__VGF(e, cVGF(n + 1));
      tail = &(*tail)->_rest;
    }
  b = Dexp::sort(b);
  // Computed before the product, which uses up b.
  Poly expected = copy_dec_DMP__BigDexp__VGF(cVGF(3), Degree_DMP__BigDexp__VGF(P("x2")), b);
  Poly r = mult_DMP__BigDexp__VGF_dd(P("3*x2"), b);
  EXPECT_EQ(size_DMP__BigDexp__VGF(r), n);
  EXPECT_POLY_EQ(r, expected);
}

TEST_F(Arith_Test, HashesCombineTerms) {
  Poly p = P("3*x0+x1");
  const UI32 h1 = Hash_Monom(p), h2 = Hash_Monom(p->_rest);
  // The running value is shifted by 8 bits before the next hash is added; for the zero polynomial
  // the starting value comes back.
  EXPECT_EQ(Hash_DMP__BigDexp__VGF(p, 0), ((h1 << 8) + h2) % 16777213u);
  EXPECT_EQ(Hash_DMP__BigDexp__VGF(nullptr, 77), 77u);
}

// ---------------------------------------------------------------------------
// Compaction drivers.

class Glisser_Test : public Poly_Test {
 protected:
  // The bound is a global that the tests change; it was saved when the fixture was built and must
  // be put back for later tests.
  void TearDown() override {
    MAX_COEF_DMP__BigDexp__VGF = saved_;
    Poly_Test::TearDown();
  }
  unsigned saved_ = MAX_COEF_DMP__BigDexp__VGF;
};

TEST_F(Glisser_Test, SurvivorsSlideBelowTheMarkWithTheirValues) {
  Garbage_State mark;
  save_tov_state_VGF(&mark);
  Poly p = P("3*x0^2-7*x1+11");
  VGF a = cVGF(42);
  // The heap top drops below the four coefficients just made, three of p and one of a. Nothing may
  // allocate a coefficient before the slide, or it could overwrite them.
  restore_tov_state_VGF(&mark);
  glisser_DMP__BigDexp__VGF(a, p, nullptr);
  EXPECT_EQ(tov_bignum_heap.tas, mark._bignum_tas + 4 * sizeof(Rep_VGF));
  EXPECT_EQ(a._rep[0], 42u);
  // New coefficients come after the survivors.
  EXPECT_POLY_EQ(p, P("3*x0^2-7*x1+11"));
}

TEST_F(Glisser_Test, AFullArrayIsReportedOnceAndTheBoundDoubled) {
  Poly p = P("x0+x1+x2+1");
  // Four coefficients fill a bound of 4 exactly: the message is printed, yet the call returns and
  // is counted once.
  MAX_COEF_DMP__BigDexp__VGF = 4;
  const unsigned count = Nb_glisser_VGF();
  glisser_DMP__BigDexp__VGF(p, FALSE);
  EXPECT_EQ(Nb_glisser_VGF(), count + 1);
  EXPECT_EQ(MAX_COEF_DMP__BigDexp__VGF, 4u);
  const std::string text =
      "Error: Trop d'entiers a glisser dans glisser_DMP__BigDexp__VGF(DMP__BigDexp__VGF p,Boolean verif) !\n";
  EXPECT_EQ(log() + err(), text);

  MAX_COEF_DMP__BigDexp__VGF = 1;  // doubles until it holds the four handles
  glisser_DMP__BigDexp__VGF(p, FALSE);
  EXPECT_EQ(Nb_glisser_VGF(), count + 2);

  MAX_COEF_DMP__BigDexp__VGF = 4;
  List l = list_of({p});
  EXPECT_EQ(fatal_of([&] { glisser_List_DMP__BigDexp__VGF(l, FALSE); }),
            "Trop d'entiers a glisser dans glisser_List_DMP__BigDexp__VGF(List_DMP__BigDexp__VGF l,Boolean verif) !\n");
  MAX_COEF_DMP__BigDexp__VGF = 5;
  glisser_List_DMP__BigDexp__VGF(l, FALSE);
  glisser_garb_List_DMP__BigDexp__VGF(list_of({link_one_DMP__BigDexp__VGF(p)}));
}

TEST_F(Glisser_Test, TheBoundFromTheEnvironmentIsClampedWithAWarning) {
  struct Case {
    const char* text;
    unsigned bound;
    bool warned;
  };
  // Surrounding spaces are accepted; numbers below 1 become 1, too large ones stop at 2^26, and
  // text that is not wholly a number gives 600000.
  const Case cases[] = {{"250", 250, false},   {" 17 ", 17, false},         {"0", 1, true},
                        {"-3", 1, true},       {"many", 600000, true},     {"", 600000, true},
                        {"12abc", 600000, true}, {"99999999999999", 1u << 26, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(Dexp::max_coef_from_text(c.text), c.bound) << c.text;
    const std::string said = log() + err();
    EXPECT_EQ(said.find("#C Warning: TOV_MAX_COEF") != std::string::npos, c.warned) << c.text << ": " << said;
  }
}

}  // namespace
