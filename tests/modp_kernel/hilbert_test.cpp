// The Hilbert series on the two-block instance: dimension and degree
// against a count of the standard monomials, with generators sized from
// this ring's variables whatever ring the other instances have.
#include "src/kernel/hilbert.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "modp_support.h"
#include "src/kernel/DMP__BigDexp__VGF.h"

namespace {

class Modp_Hilbert_Test : public Modp_Test {
 protected:
  void SetUp() override {
    Modp_Test::SetUp();
    verboselevel = 0;
  }
  void TearDown() override {
    verboselevel = 1;
    Modp_Test::TearDown();
  }
  static List monomials(const std::vector<Exps>& gens) {
    List l = nullptr;
    for (const Exps& g : gens) l = cons_List_DMP__DRLDRL__GFC(poly({{1, g}}), l);
    return l;
  }
  // The standard monomials of the ideal with exponents below `bound`.
  static long count_standard(const std::vector<Exps>& gens, int n, unsigned bound) {
    long count = 0;
    Exps x(static_cast<size_t>(n), 0);
    std::function<void(int)> walk = [&](int j) {
      if (j == n) {
        for (const Exps& g : gens) {
          bool divides = true;
          for (int i = 0; i < n && divides; ++i) divides = g[i] <= x[i];
          if (divides) return;
        }
        ++count;
        return;
      }
      for (unsigned e = 0; e < bound; ++e) {
        x[j] = e;
        walk(j + 1);
      }
    };
    walk(0);
    return count;
  }
};

TEST_F(Modp_Hilbert_Test, DegreeOfZeroDimensionalIdeals) {
  // The other instance's ring is smaller: the generators must not take
  // their size from it.
  init_DMP__BigDexp__VGF();
  set_DMP__BigDexp__VGF(2);
  struct Case {
    int n, b;
    std::vector<Exps> gens;
  };
  const std::vector<Case> cases = {
      {6,
       2,
       {{2, 0, 0, 0, 0, 0},
        {0, 3, 0, 0, 0, 0},
        {0, 0, 2, 0, 0, 0},
        {0, 0, 0, 1, 0, 0},
        {0, 0, 0, 0, 2, 0},
        {0, 0, 0, 0, 0, 2},
        {1, 1, 1, 0, 0, 0}}},
      {9,
       3,
       {{2, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 2, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 2, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 2, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 2, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 2, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 2, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 2, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 3},
        {1, 0, 0, 0, 0, 0, 0, 1, 1},
        {0, 1, 1, 1, 0, 0, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    ring(c.n, c.b);
    int dim = -1, deg = -1;
    hilbertFunction(monomials(c.gens), dim, deg);
    EXPECT_EQ(staircase_words(), (c.n + 1) / 2);
    EXPECT_EQ(dim, 0);
    EXPECT_EQ(deg, count_standard(c.gens, c.n, 4)) << c.n;
  }
}

TEST_F(Modp_Hilbert_Test, PositiveDimension) {
  ring(4, 2);
  // x0 x2 and x1^2, a complete intersection of two quadrics in four
  // variables: dimension 2, degree 4.
  int dim = -1, deg = -1;
  Hilb_Poly red = nullptr;
  start_Hilbert(monomials({{1, 0, 1, 0}, {0, 2, 0, 0}}), red, dim, deg);
  EXPECT_EQ(dim, 2);
  EXPECT_EQ(deg, 4);
}

}  // namespace
