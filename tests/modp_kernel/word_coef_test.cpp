// The word-coefficient operations: the reduction step against the same
// difference formed with the polynomial arithmetic, reuse of f's cells,
// non-monic reducers, shifted copies and the top reduction.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "modp_support.h"

namespace {

class Word_Coef_Test : public Modp_Test {
 protected:
  void SetUp() override {
    Modp_Test::SetUp();
    set_module_GFC(11);
    ring(3, 1);
  }
  // f - (lc f / lc g) x^d g formed term by term with the generic sum.
  static Poly reference(Poly f, Poly g) {
    std::vector<Order_Word> d(TOV_MONOMIAL_WORDS, 0), e(TOV_MONOMIAL_WORDS, 0);
    Ord::sub(X::deg(f), X::deg(g), d.data());
    const GFC c = minus(quot(f->_lc, g->_lc));
    Poly r = copy_DMP__DRLDRL__GFC(f);
    for (Poly t = g; t != nullptr; t = t->_rest) {
      Ord::add(d.data(), X::deg(t), e.data());
      r = add_DMP__DRLDRL__GFC_dd(r, monom_DMP__DRLDRL__GFC(e.data(), mult(c, t->_lc)));
    }
    return r;
  }
};

TEST_F(Word_Coef_Test, ReductionStepCases) {
  struct Case {
    std::vector<Term> f, g, expected;
  };
  const std::vector<Case> cases = {
      // f = g: nothing is left.
      {{{1, {1, 0, 0}}, {3, {0, 1, 0}}}, {{1, {1, 0, 0}}, {3, {0, 1, 0}}}, {}},
      // f = x0 g + 1 by g: 1.
      {{{1, {2, 0, 0}}, {5, {1, 0, 1}}, {1, {0, 0, 0}}}, {{1, {1, 0, 0}}, {5, {0, 0, 1}}}, {{1, {0, 0, 0}}}},
      // The tail term cancels: 4 x1 - 4 x1.
      {{{2, {1, 1, 0}}, {8, {0, 2, 0}}, {1, {0, 0, 1}}}, {{1, {1, 0, 0}}, {4, {0, 1, 0}}}, {{1, {0, 0, 1}}}},
      // g with a tail and f without one; g without a tail.
      {{{3, {1, 0, 0}}}, {{1, {1, 0, 0}}, {1, {0, 0, 2}}}, {{8, {0, 0, 2}}}},
      {{{3, {1, 1, 0}}, {1, {0, 1, 1}}}, {{1, {1, 0, 0}}}, {{1, {0, 1, 1}}}},
      // A reducer that is not monic is taken as its monic form.
      {{{1, {1, 0, 0}}, {1, {0, 1, 0}}}, {{2, {1, 0, 0}}, {2, {0, 0, 1}}}, {{1, {0, 1, 0}}, {10, {0, 0, 1}}}},
  };
  for (const Case& c : cases) {
    Poly f = poly(c.f), g = poly(c.g);
    EXPECT_EQ(terms(reduire_DMP__DRLDRL__GFC(f, g)), c.expected);
    EXPECT_EQ(terms(g), terms(poly(c.g))) << "g is left intact";
  }
}

TEST_F(Word_Coef_Test, ReusesTheCellsOfF) {
  Poly f = poly({{1, {2, 0, 0}}, {5, {1, 0, 1}}, {1, {0, 0, 0}}});
  Poly last = f->_rest->_rest;
  Poly g = poly({{1, {1, 0, 0}}, {5, {0, 0, 1}}});
  EXPECT_EQ(reduire_DMP__DRLDRL__GFC(f, g), last);
}

TEST_F(Word_Coef_Test, AgreesWithThePolynomialArithmetic) {
  std::mt19937 rng(3);
  for (const auto& nb : std::vector<std::pair<int, int>>{{3, 1}, {6, 2}, {5, 5}}) {
    const int n = nb.first;
    ring(n, nb.second);
    std::uniform_int_distribution<unsigned> ex(0, 3);
    std::uniform_int_distribution<long> co(1, 10);
    const auto random_poly = [&](int terms_count) {
      std::vector<Term> t;
      for (int i = 0; i < terms_count; ++i) {
        Exps e(static_cast<size_t>(n));
        for (unsigned& x : e) x = ex(rng);
        t.push_back({co(rng), e});
      }
      return poly(t);
    };
    for (int it = 0; it < 200; ++it) {
      Poly g = random_poly(1 + it % 5);
      Poly h = random_poly(1 + it % 4);
      // f = h g + extra terms, so that lm g divides lm f and tails overlap.
      Poly f = add_DMP__DRLDRL__GFC_dd(mul_DMP__DRLDRL__GFC(h, g), random_poly(it % 3));
      if (f == nullptr || !is_sub_DRLDRL(X::deg(f), X::deg(g))) continue;
      Poly expected = reference(f, g);
      EXPECT_EQ(terms(reduire_DMP__DRLDRL__GFC(f, g)), terms(expected)) << n << " " << it;
    }
  }
}

TEST_F(Word_Coef_Test, ShiftedCopyAndTopReduction) {
  Poly p = poly({{3, {1, 0, 0}}, {7, {0, 1, 1}}});
  const auto m = mono({0, 2, 1});
  EXPECT_EQ(terms(copy_dec_DMP__DRLDRL__GFC(cGFC(1), m.data(), p)),
            (std::vector<Term>{{3, {1, 2, 1}}, {7, {0, 3, 2}}}));
  EXPECT_EQ(terms(copy_dec_DMP__DRLDRL__GFC(cGFC(2), m.data(), p)),
            (std::vector<Term>{{6, {1, 2, 1}}, {3, {0, 3, 2}}}));
  EXPECT_EQ(copy_dec_DMP__DRLDRL__GFC(cGFC(2), m.data(), nullptr), nullptr);

  EXPECT_EQ(terms(redPo(copy_DMP__DRLDRL__GFC(p), nullptr)), terms(p));
  List none = cons_List_DMP__DRLDRL__GFC(poly({{1, {0, 0, 3}}}), nullptr);
  EXPECT_EQ(terms(redPo(copy_DMP__DRLDRL__GFC(p), none)), terms(p));
  // x0 -> x1, then 7 x1 x2 + 3 x1 has no head divisible by x0 or x2^3.
  List basis = cons_List_DMP__DRLDRL__GFC(poly({{1, {1, 0, 0}}, {10, {0, 1, 0}}}), none);
  EXPECT_EQ(terms(redPo(copy_DMP__DRLDRL__GFC(p), basis)), (std::vector<Term>{{7, {0, 1, 1}}, {3, {0, 1, 0}}}));
  // Only the head is reduced: 3 x1 stays, as no head divides it.
  List more = cons_List_DMP__DRLDRL__GFC(poly({{1, {0, 1, 1}}}), basis);
  EXPECT_EQ(terms(redPo(copy_DMP__DRLDRL__GFC(p), more)), (std::vector<Term>{{3, {0, 1, 0}}}));
}

TEST_F(Word_Coef_Test, RefusedReductions) {
  Poly f = poly({{1, {0, 1, 0}}});
  Poly g = poly({{1, {1, 0, 0}}});
  EXPECT_EQ(fatal_of([&] { reduire_DMP__DRLDRL__GFC(f, g); }),
            "Reduce by a polynomial whose leading monomial does not divide !\n");
  EXPECT_EQ(fatal_of([&] { reduire_DMP__DRLDRL__GFC(f, nullptr); }), "Reduce by the zero polynomial !\n");
  EXPECT_EQ(reduire_DMP__DRLDRL__GFC(nullptr, g), nullptr);
}

}  // namespace
