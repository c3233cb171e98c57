// Hilbert series of monomial ideals: the numerators and their reductions
// against hand-computed examples and against a brute-force count of the
// standard monomials, the splitting helpers, the text and channel forms,
// the overflow errors and the reuse of the pools.
#include "src/kernel/hilbert.h"

#include "channel_pair.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "admin/bus.h"
#include "admin/files.h"
#include "poly_support.h"

namespace {

using Exps = std::vector<unsigned>;
using Terms = std::vector<std::pair<int, int>>;  // (degree, coefficient)

// Inputs, expected values and results all pass through the helpers below: exponent vectors become
// lists or staircases, and the polynomials that come back are turned into Terms or printed text
// for comparison. The number of variables must be set before anything is built from exponents,
// since both the monomials and the staircases follow the current ring.
class Hilbert_Test : public Poly_Test {
 protected:
  void SetUp() override {
    Poly_Test::SetUp();
    // With the base fixture's messages left on, timings would mix with the text that the tests
    // read back from the log; TearDown sets the level to 1 again.
    verboselevel = 0;
  }
  // The staircases built by hand follow the ring of the polynomials.
  void set_vars(int vars) {
    Poly_Test::set_vars(vars);
    set_Hilbert_vars(vars);
  }
  void TearDown() override {
    // The lists go before the base fixture is torn down, while the ring and heap that they were
    // built with are still set up.
    for (List l : inputs_) kill_all_List_DMP__BigDexp__VGF(l);
    verboselevel = 1;
    Poly_Test::TearDown();
  }

  // The list of the monomials x^e with coefficient 1 (the list is killed
  // at the end of the test).
  List monomials(const std::vector<Exps>& gens) {
    List l = nullptr;
    // Cons adds at the head, so walking backwards leaves the list in the order of gens. An empty
    // gens gives a null list, which is the zero ideal.
    for (auto it = gens.rbegin(); it != gens.rend(); ++it) {
      Order_Word e[TOV_MONOMIAL_WORDS];
      // Clearing first matters because a vector shorter than the ring sets just its own entries;
      // the remaining variables keep exponent 0.
      Dexp::Ord::null(e);
      for (size_t j = 0; j < it->size(); ++j) Dexp::Ord::ranger(e, (*it)[j], static_cast<int>(j));
      l = cons_List_DMP__BigDexp__VGF(monom_DMP__BigDexp__VGF(e, cVGF(1)), l);
    }
    inputs_.push_back(l);
    return l;
  }
  // A staircase straight from exponent vectors, in order.
  static staircase stairs(const std::vector<Exps>& gens) {
    // Cells are appended through a pointer to the last link, so the order of gens is kept, and the
    // null written at the end closes the list, also when gens is empty. Nothing here sorts or
    // drops a generator, which lets the helper tests choose the exact input.
    staircase s = nullptr;
    cogen** tail = &s;
    for (const Exps& g : gens) {
      cogen* c = new_staircase_qmr();
      for (size_t j = 0; j < g.size(); ++j) ranger_exp(c, g[j], static_cast<int>(j));
      *tail = c;
      tail = &c->_rest;
    }
    *tail = nullptr;
    return s;
  }
  // The vectors have one entry for each variable of the current ring, so the vectors they are
  // compared with need that full length too.
  static std::vector<Exps> exps_of(staircase s) {
    std::vector<Exps> r;
    for (; s != nullptr; s = s->_rest) {
      Exps e;
      for (int j = 0; j < Dexp::Ord::n(); ++j) e.push_back(extraire_exp(s, j));
      r.push_back(e);
    }
    return r;
  }
  // A nonzero polynomial is a header cell with degree 0 and coefficient 0, followed by its terms;
  // the zero polynomial is a null pointer without a header. Thus 1 - T^2 is header, (0, 1), (2,
  // -1). Terms are linked as given, so the caller supplies them by ascending degree, within the 16
  // bits of the cast.
  static Hilb_Poly numerator(const Terms& terms) {
    Hilb_Poly h = new_Hilb_Poly();
    h->degre = 0;
    h->coef = 0;
    Hilb_Poly tail = h;
    for (auto [d, c] : terms) {
      Hilb_Poly t = new_Hilb_Poly();
      t->degre = static_cast<UI16>(d);
      t->coef = c;
      tail->_rest = t;
      tail = t;
    }
    tail->_rest = nullptr;
    // For an empty list the header already taken is given back and the comma expression yields
    // null.
    return terms.empty() ? (free_Hilb_Poly(h), nullptr) : h;
  }
  // Skips the header cell, which would otherwise show up as a false term (0, 0). Null gives an
  // empty vector.
  static Terms terms_of(Hilb_Poly p) {
    Terms r;
    if (p != nullptr)
      for (Hilb_Poly t = p->_rest; t != nullptr; t = t->_rest) r.emplace_back(t->degre, t->coef);
    return r;
  }
  // The first log() throws away what earlier calls wrote, so the second returns the printed
  // polynomial alone.
  std::string text(Hilb_Poly p) {
    log();
    affiche_Hilbert(p);
    return log();
  }

  // The value -7 is neither a dimension nor a degree that these tests expect, so an output that
  // was left unset shows up in a comparison.
  struct Result {
    Hilb_Poly num = nullptr, red = nullptr;
    int dim = -7, deg = -7;
  };
  // The polynomials come from pools that later computations use again, so the tests read a result
  // before they start the next run.
  Result run(const std::vector<Exps>& gens) {
    Result r;
    r.num = start_Hilbert(monomials(gens), r.red, r.dim, r.deg);
    return r;
  }

  // Holds the heads of the lists made by monomials(), which TearDown kills; a test must not kill
  // them itself.
  std::vector<List> inputs_;
};

// ---------------------------------------------------------------------------
// Examples.

struct Example {
  // The polynomials are given in their printed form, in which zero is a 0 between two newlines.
  // Both counts at the end are compared with the counters left by the run.
  int vars;
  std::vector<Exps> gens;
  const char* num;
  const char* red;
  int dim, deg;
  int pivots, products;  // the splits made
};

// The first row by hand: x^2 and y^3 share no variable, so the numerator is (1-T^2)(1-T^3) =
// 1-T^2-T^3+T^5. Dividing by 1-T twice gives (1+T)(1+T+T^2) = 1+2T+2T^2+T^3. Two divisions in two
// variables leave dimension 0, and the value at T = 1 is the degree 6.
TEST_F(Hilbert_Test, Examples) {
  const Example table[] = {
      {2, {{2, 0}, {0, 3}}, "1-T^2-T^3+T^5", "1+2*T+2*T^2+T^3", 0, 6, 0, 0},
      {2, {{1, 1}}, "1-T^2", "1+T", 1, 2, 0, 0},
      {3, {{1, 1, 0}, {1, 0, 1}}, "1-2*T^2+T^3", "1+T-T^2", 2, 1, 1, 0},
      {3, {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}, "1-3*T^2+3*T^4-T^6", "1+3*T+3*T^2+T^3", 0, 8, 0, 0},
      {2, {{0, 0}}, "\n0\n", "\n0\n", 0, 0, 0, 0},
      // The zero ideal: R itself, 1 over (1 - T)^n.
      {2, {}, "1", "1", 2, 1, 0, 0},
      {5, {}, "1", "1", 5, 1, 0, 0},
      // Pure powers and one mixed generator.
      {2, {{2, 0}, {1, 1}, {0, 2}}, "1-3*T^2+2*T^3", "1+2*T", 0, 3, 0, 0},
      // Disjoint mixed generators; an isolated pure power; two variable groups.
      {4, {{1, 1, 0, 0}, {0, 0, 1, 1}}, "1-2*T^2+T^4", "1+2*T+T^2", 2, 4, 0, 1},
      {4, {{1, 1, 0, 0}, {0, 0, 0, 3}, {1, 0, 1, 0}}, "1-2*T^2+2*T^5-T^6", "1+2*T+T^2-T^4", 2, 3, 1, 1},
      {6,
       {{1, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 1, 0}, {0, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 1, 1}},
       "1-4*T^2+2*T^3+4*T^4-4*T^5+T^6",
       "1+2*T-T^2-2*T^3+T^4",
       4,
       1,
       2,
       1},
  };
  for (const Example& x : table) {
    SCOPED_TRACE(x.num);
    set_vars(x.vars);
    Result r = run(x.gens);
    EXPECT_EQ(text(r.num), x.num);
    EXPECT_EQ(text(r.red), x.red);
    EXPECT_EQ(r.dim, x.dim);
    EXPECT_EQ(r.deg, x.deg);
    EXPECT_EQ(pourf_h, x.pivots);
    EXPECT_EQ(pourf_v, x.products);
  }
}

// A generator divided by another, a repeated one, the unit among others and
// a zero polynomial do not change the ideal.
TEST_F(Hilbert_Test, InputsAreMadeMinimal) {
  // The four generators x, x^2, xy, x reduce to x, so the numerator is 1-T. One division leaves 1,
  // hence dimension 2-1 = 1 and degree 1.
  set_vars(2);
  Result r = run({{1, 0}, {2, 0}, {1, 1}, {1, 0}});
  EXPECT_EQ(text(r.num), "1-T");
  EXPECT_EQ(text(r.red), "1");
  EXPECT_EQ(r.dim, 1);
  EXPECT_EQ(r.deg, 1);

  r = run({{1, 1}, {0, 0}});
  // With the unit in the ideal nothing is left of the quotient ring: the numerator is zero, which
  // is a null pointer.
  EXPECT_EQ(r.num, nullptr);
  EXPECT_EQ(r.dim, 0);

  // The null at the head of the list is the zero polynomial; the reduced numerator must be that of
  // x^2, y^3 alone.
  List l = cons_List_DMP__BigDexp__VGF(nullptr, monomials({{2, 0}, {0, 3}}));
  r.num = start_Hilbert(l, r.red, r.dim, r.deg);
  EXPECT_EQ(text(r.red), "1+2*T+2*T^2+T^3");
}

TEST_F(Hilbert_Test, DimensionAndDegreeOnly) {
  set_vars(2);
  int dim = -7, deg = -7;
  // A null list leaves both outputs untouched here, whereas start_Hilbert answers the same list
  // with the dimension n and degree 1, as the zero ideal rows of Examples show.
  hilbertFunction(List{nullptr}, dim, deg);
  EXPECT_EQ(dim, -7);
  EXPECT_EQ(deg, -7);
  hilbertFunction(monomials({{2, 0}, {0, 3}}), dim, deg);
  EXPECT_EQ(dim, 0);
  EXPECT_EQ(deg, 6);
  // The reduced numerator is the numerator itself.
  hilbertFunction(monomials({{1, 0}, {0, 1}}), dim, deg);
  EXPECT_EQ(dim, 0);
  EXPECT_EQ(deg, 1);
}

TEST_F(Hilbert_Test, TimingsAndSplitsWhenVerbose) {
  set_vars(3);
  verboselevel = 1;
  // The messages need both a positive verboselevel and want_quiet off; the second half of the test
  // sets want_quiet alone and expects silence.
  want_quiet = FALSE;
  log();
  run({{1, 1, 0}, {1, 0, 1}});
  const std::string t = log();
  EXPECT_NE(t.find("\nComputation of the numerator took "), std::string::npos) << t;
  EXPECT_NE(t.find("\nDivision of the numerator took "), std::string::npos) << t;
  EXPECT_NE(t.find("\n1 horizontal splits of staircase were done\n\n0 vertical splits of staircase were done\n"),
            std::string::npos)
      << t;
  want_quiet = TRUE;
  run({{1, 1, 0}, {1, 0, 1}});
  EXPECT_EQ(log(), "");
}

// ---------------------------------------------------------------------------
// Against the standard monomials.

// The number of monomials of degree d in n variables that no generator
// divides.
long standard_monomials(int n, int d, const std::vector<Exps>& gens) {
  // The walk picks exponents for the first n-1 variables and gives the last one whatever is left,
  // so just the vectors of total degree d are visited. For n = 2, d = 2 these are (0,2), (1,1),
  // (2,0); with the generator xy the count is 2. It needs n >= 1.
  long total = 0;
  Exps e(static_cast<size_t>(n), 0);
  const auto walk = [&](auto&& self, int j, int left) -> void {
    if (j == n - 1) {
      e[j] = static_cast<unsigned>(left);
      for (const Exps& g : gens) {
        bool divides = true;
        for (int i = 0; i < n && divides; ++i) divides = g[i] <= e[i];
        if (divides) return;
      }
      ++total;
      return;
    }
    for (int a = 0; a <= left; ++a) {
      e[j] = static_cast<unsigned>(a);
      self(self, j + 1, left - a);
    }
  };
  walk(walk, 0, d);
  return total;
}

long binomial(long m, long k) {
  if (k < 0 || m < k) return 0;
  long r = 1;
  // Multiplying before dividing keeps the division exact, because r is a binomial coefficient
  // after each step. For m = 5, k = 2: 1*4/1 = 4, then 4*5/2 = 10.
  for (long i = 1; i <= k; ++i) r = r * (m - k + i) / i;
  return r;
}

// The coefficient of T^d in p / (1 - T)^r.
long series_at(const Terms& p, int r, int d) {
  // The coefficient of T^m in 1/(1-T)^r is binomial(m+r-1, r-1), summed over the terms with m =
  // d-k. For 1-T^2, r = 2, d = 3 this is 4-2 = 2, the monomials x^3 and y^3 outside (xy). For r =
  // 0 there is no denominator and p's own coefficient is taken; binomial would return 0 there for
  // k = d.
  long v = 0;
  for (auto [k, c] : p) {
    if (k > d) continue;
    v += r == 0 ? (k == d ? c : 0) : c * binomial(d - k + r - 1, r - 1);
  }
  return v;
}

TEST_F(Hilbert_Test, SeriesCountsTheStandardMonomials) {
  // A fixed seed makes a failing round repeatable. The sizes stay small, at most 5 variables and 7
  // generators, because the expected counts come from full enumeration.
  std::mt19937 rng(2024);
  long pivots = 0, products = 0;
  for (int round = 0; round < 300; ++round) {
    const int n = 1 + static_cast<int>(rng() % 5);
    const unsigned top = n <= 3 ? 4 : 3;
    std::vector<Exps> raw;
    const int k = 1 + static_cast<int>(rng() % 7);
    for (int i = 0; i < k; ++i) {
      Exps g(static_cast<size_t>(n));
      for (unsigned& x : g) x = rng() % (top + 1);
      // Pure powers now and then.
      if (rng() % 3 == 0)
        for (int j = 0; j < n; ++j)
          if (j != i % n) g[j] = 0;
      // The zero vector is the unit monomial; it would make the numerator null, which the
      // ASSERT_FALSE on num below rules out. If nothing remains, the round tests the zero ideal.
      if (std::count(g.begin(), g.end(), 0u) != n) raw.push_back(g);
    }
    // A minimal generating set, in a random order.
    std::vector<Exps> gens;
    for (size_t i = 0; i < raw.size(); ++i) {
      bool redundant = false;
      for (size_t j = 0; j < raw.size() && !redundant; ++j) {
        if (i == j) continue;
        bool divides = true;
        for (int v = 0; v < n && divides; ++v) divides = raw[j][v] <= raw[i][v];
        // Of equal generators the first is kept: a copy is redundant if an equal one stands before
        // it. Without the index test two copies would eliminate each other and the ideal would
        // change.
        redundant = divides && (raw[i] != raw[j] || j < i);
      }
      if (!redundant) gens.push_back(raw[i]);
    }
    std::shuffle(gens.begin(), gens.end(), rng);

    SCOPED_TRACE(::testing::Message() << "round " << round << ", " << n << " variables, " << gens.size()
                                      << " generators");
    set_vars(n);
    Result r = run(gens);
    pivots += pourf_h;
    products += pourf_v;
    const Terms num = terms_of(r.num), red = terms_of(r.red);
    ASSERT_FALSE(num.empty());
    // The dimension is n minus the number of factors 1-T divided out, so this recovers that
    // number, and n - count_div below is the exponent left under the reduced numerator.
    const int count_div = n - r.dim;
    // The degree is the reduced numerator's value at T = 1, the sum of its coefficients.
    long at_one = 0;
    for (auto [d, c] : red) at_one += c;
    EXPECT_EQ(at_one, r.deg);
    EXPECT_GT(r.deg, 0);
    // From the numerator's degree on, all its terms contribute to the coefficient; the three extra
    // degrees check that range as well.
    for (int d = 0; d <= degre_Hilbert(r.num) + 3; ++d) {
      const long expected = standard_monomials(n, d, gens);
      ASSERT_EQ(series_at(num, n, d), expected) << "degree " << d;
      ASSERT_EQ(series_at(red, n - count_div, d), expected) << "degree " << d;
    }
  }
  // Guards the test itself: without both kinds of split among the random ideals, the comparisons
  // would say nothing about that code.
  EXPECT_GT(pivots, 0);
  EXPECT_GT(products, 0);
}

// A deep recursion over a long staircase: x0^2 x1 (x2, x3)^D has the
// numerator 1 - (D + 1) T^(D+3) + D T^(D+4).
TEST_F(Hilbert_Test, LongStaircase) {
  set_vars(4);
  const int d = 400;
  std::vector<Exps> gens;
  // There are 401 generators, all of degree 2+1+400 = 403. The common factor x0^2 x1 alone fixes
  // the dimension 4-1 = 3 and the degree 2+1 = 3, as (x2, x3)^400 cuts out something of lower
  // dimension.
  for (int i = 0; i <= d; ++i) gens.push_back({2, 1, static_cast<unsigned>(i), static_cast<unsigned>(d - i)});
  Result r = run(gens);
  EXPECT_EQ(terms_of(r.num), (Terms{{0, 1}, {d + 3, -(d + 1)}, {d + 4, d}}));
  EXPECT_EQ(r.dim, 3);
  EXPECT_EQ(r.deg, 3);
}

// ---------------------------------------------------------------------------
// Helpers of the splitting.

TEST_F(Hilbert_Test, StaircaseHelpers) {
  set_vars(6);
  // The helpers are called directly here, so the test prepares the pools itself; tests that go
  // through run() do not need to.
  init_Objet_staircase();
  init_Objet_Hilb_Poly();
  int e = -1;
  staircase s = stairs({{0, 0, 0, 0, 0, 0}, {0, 0, 5, 0, 0, 0}, {1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 0, 1}});
  // The result is the index of the single variable, with its exponent returned in e, or -1 if the
  // generator is no pure power; the unit counts as none.
  EXPECT_EQ(is_pure_power(s, e), -1);
  EXPECT_EQ(is_pure_power(s->_rest, e), 2);
  EXPECT_EQ(e, 5);
  EXPECT_EQ(degree_cogen(s->_rest->_rest), 5);

  // Four variables tied at two: the pivot moves to the third of them.
  int cnt[6];
  // Pure powers are left out of the counts: x2 occurs in three generators, x2^5 among them, but
  // counts 2. The result gives the first variable with the highest count (ind), that count (nb)
  // and how many variables reach it (count).
  VAR v = exam_var(s, cnt);
  EXPECT_EQ(std::vector<int>(cnt, cnt + 6), (std::vector<int>{2, 2, 2, 2, 1, 1}));
  EXPECT_EQ(v.ind, 0);
  EXPECT_EQ(v.nb, 2);
  EXPECT_EQ(v.count, 4);
  // The choice updates v.ind and returns the mixed generators that contain the pivot; here those
  // are the last two of s.
  staircase chosen = choose_monomials(s, cnt, &v);
  EXPECT_EQ(v.ind, 2);
  EXPECT_EQ(exps_of(chosen), exps_of(s->_rest->_rest));
  cogen* p = gcd_esc(chosen);
  EXPECT_EQ(exps_of(p), (std::vector<Exps>{{1, 1, 1, 1, 0, 0}}));

  // Coprime: the generator itself; otherwise a new quotient.
  cogen* pure = s->_rest;
  cogen* g = stairs({{0, 0, 0, 0, 2, 3}});
  // The comparison is of pointers: when no variable is shared, the argument comes back and no new
  // cell is made. Otherwise exponents are subtracted but stop at 0, so x2^5 by x0 x1 x2 x3 gives
  // x2^4.
  EXPECT_EQ(soustract(g, p), g);
  cogen* q = soustract(pure, p);
  EXPECT_NE(q, pure);
  EXPECT_EQ(exps_of(q), (std::vector<Exps>{{0, 0, 4, 0, 0, 0}}));
  EXPECT_EQ(all_variables_are_here(p->val()), 0);
  EXPECT_EQ(all_variables_are_here(stairs({{1, 1, 1, 1, 1, 1}})->val()), 1);

  // Sorting by degree, then dropping what an earlier generator divides; a
  // unit in front leaves the unit ideal.
  staircase t =
      stairs({{3, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {2, 2, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}});
  trier_escalier(t);
  std::vector<unsigned> degrees;
  for (cogen* c = t; c != nullptr; c = c->_rest) degrees.push_back(static_cast<unsigned>(degree_cogen(c)));
  EXPECT_EQ(degrees, (std::vector<unsigned>{1, 1, 2, 3, 4}));
  t = minimiser(t);
  std::vector<Exps> left = exps_of(t);
  // Both survivors have degree 1 and sorting by degree does not settle their order, so they are
  // sorted here before comparing.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<Exps>{{0, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}}));
  EXPECT_EQ(exps_of(minimiser(s)), (std::vector<Exps>{{0, 0, 0, 0, 0, 0}}));

  // The message numbers variables from 1, while the index passed is 0.
  EXPECT_EQ(fatal_of([&] { ranger_exp(g, 32768, 0); }), "Exponent 32768 of variable 1 is too large (at most 32767)\n");
}

TEST_F(Hilbert_Test, NumeratorArithmetic) {
  init_Objet_Hilb_Poly();
  // (1 + T)(1 - T) and a sum that cancels.
  EXPECT_EQ(terms_of(mul_Hilb_Poly_dd(numerator({{0, 1}, {1, 1}}), numerator({{0, 1}, {1, -1}}))),
            (Terms{{0, 1}, {2, -1}}));
  // A sum that cancels completely must be null and not a header without terms, since null is how
  // zero is recognised.
  EXPECT_EQ(add_Hilb_Poly_dd(numerator({{1, 2}, {3, 1}}), numerator({{1, -2}, {3, -1}})), nullptr);
  EXPECT_EQ(terms_of(add_Hilb_Poly_dd(numerator({{1, 2}, {4, 1}}), numerator({{0, 5}, {1, -2}, {6, 1}}))),
            (Terms{{0, 5}, {4, 1}, {6, 1}}));
  // The arguments after the polynomial are the degree shift and the factor: 1-3T^2 times -2T^3 is
  // -2T^3+6T^5.
  EXPECT_EQ(terms_of(simple_mul_Hilb_Poly_d(numerator({{0, 1}, {2, -3}}), 3, -2)), (Terms{{3, -2}, {5, 6}}));
  EXPECT_EQ(terms_of(eliminate_zeros(numerator({{0, 0}, {1, 4}, {2, 0}}))), (Terms{{1, 4}}));
  EXPECT_EQ(mul_Hilb_Poly_dd(nullptr, numerator({{0, 1}})), nullptr);
  Hilb_Poly a = numerator({{0, 1}, {7, 2}});
  Hilb_Poly b = duplicate_Hilb_Poly(a);
  EXPECT_NE(b, a);
  EXPECT_EQ(terms_of(b), terms_of(a));
}

TEST_F(Hilbert_Test, DivisionByOneMinusT) {
  init_Objet_Hilb_Poly();
  struct Case {
    Terms p;
    bool exact;
    Terms q;
  };
  // The division is exact when the coefficients add up to 0, and the quotient's coefficients are
  // the running sums. For 3T^2-T^3-2T^5 the sums at degrees 2 to 5 are 3, 2, 2, 0, giving
  // 3T^2+2T^3+2T^4. The zero polynomial also yields null, so null alone does not mean a remainder.
  const Case table[] = {
      {{{0, 1}, {2, -1}}, true, {{0, 1}, {1, 1}}},
      {{{0, 1}, {3, -1}}, true, {{0, 1}, {1, 1}, {2, 1}}},
      {{{2, 3}, {3, -1}, {5, -2}}, true, {{2, 3}, {3, 2}, {4, 2}}},
      {{{0, 1}, {1, -2}, {2, 1}}, true, {{0, 1}, {1, -1}}},
      {{{0, 1}, {1, 1}}, false, {}},
      {{}, false, {}},
  };
  for (const Case& c : table) {
    Hilb_Poly p = numerator(c.p);
    Hilb_Poly q = div_Hilb_Poly(p);
    EXPECT_EQ(q != nullptr, c.exact);
    EXPECT_EQ(terms_of(q), c.q);
    EXPECT_EQ(terms_of(p), c.p);  // p is kept
  }
  // The reduction returns p itself when the first division fails.
  count = 0;
  Hilb_Poly p = numerator({{0, 1}, {1, 1}});
  EXPECT_EQ(Hilb_reduc(p), p);
  EXPECT_EQ(count, 0);
  set_vars(2);
  // (1-T)^2 is divided twice and leaves 1, which cannot be divided again.
  EXPECT_EQ(terms_of(Hilb_reduc(numerator({{0, 1}, {1, -2}, {2, 1}}))), (Terms{{0, 1}}));
  EXPECT_EQ(count, 2);
}

TEST_F(Hilbert_Test, CopyIntoAnArray) {
  init_Objet_Hilb_Poly();
  Hilb_Poly p = numerator({{0, 1}, {2, -1}, {3, -1}, {5, 1}});
  I32 out[8];
  // The filler 77 shows which entries were written. Degree 5 needs 6 entries: with 5 the call
  // returns -1 and writes nothing, with 6 it returns the degree, fills the gaps with 0 and leaves
  // the entries beyond alone.
  std::fill(std::begin(out), std::end(out), 77);
  err();
  EXPECT_EQ(coerce_Hilbert(out, 5, p), -1);
  EXPECT_EQ(err(), "Array too small in coerce_Hilbert\n");
  EXPECT_EQ(std::vector<I32>(out, out + 8), std::vector<I32>(8, 77));
  EXPECT_EQ(coerce_Hilbert(out, 6, p), 5);
  EXPECT_EQ(std::vector<I32>(out, out + 8), (std::vector<I32>{1, 0, -1, -1, 0, 1, 77, 77}));
  // Zero has no degree, so it is refused with the same message although the array has room.
  EXPECT_EQ(coerce_Hilbert(out, 8, nullptr), -1);
  EXPECT_EQ(err(), "Array too small in coerce_Hilbert\n");
  EXPECT_EQ(degre_Hilbert(nullptr), -1);
}

TEST_F(Hilbert_Test, PrintedForm) {
  init_Objet_Hilb_Poly();
  // The rows cover the cases of the sign and of a coefficient 1 or -1, which is printed for the
  // constant term but dropped before a power of T.
  const std::pair<Terms, const char*> table[] = {
      {{}, "\n0\n"},
      {{{0, 1}}, "1"},
      {{{0, -4}}, "-4"},
      {{{1, 1}}, "T"},
      {{{1, -1}}, "-T"},
      {{{1, 3}}, "3*T"},
      {{{2, 1}}, "T^2"},
      {{{2, -1}}, "-T^2"},
      {{{3, 4}}, "4*T^3"},
      {{{3, -4}}, "-4*T^3"},
      {{{0, 1}, {1, 1}}, "1+T"},
      {{{0, 1}, {1, -1}}, "1-T"},
      {{{0, 1}, {1, 3}}, "1+3*T"},
      {{{0, -1}, {1, -3}}, "-1-3*T"},
      {{{0, 2}, {2, 1}, {3, -1}, {4, 5}, {5, -5}}, "2+T^2-T^3+5*T^4-5*T^5"},
  };
  for (const auto& [terms, expected] : table) EXPECT_EQ(text(numerator(terms)), expected);
}

// ---------------------------------------------------------------------------
// Errors and pools.

TEST_F(Hilbert_Test, OverflowsAreFatalOrWarned) {
  set_vars(3);
  // Each exponent is within the limit of 32767, and the product of two factors still has degree
  // 60000; the third brings it to 90000, beyond 65535.
  EXPECT_EQ(fatal_of([&] {
              run({{30000, 0, 0}, {0, 30000, 0}, {0, 0, 30000}});
            }),
            "Hilbert series: degree 90000 does not fit in 16 bits\n");
  // (1 - T)^40 has coefficients beyond 32 bits.
  set_vars(40);
  std::vector<Exps> linear;
  for (int j = 0; j < 40; ++j) {
    Exps e(40, 0);
    e[static_cast<size_t>(j)] = 1;
    linear.push_back(e);
  }
  // The fatal text is kept because the warning below must repeat it, without its final newline,
  // between its own prefix and ending.
  const std::string message = fatal_of([&] { run(linear); });
  EXPECT_EQ(message.rfind("Hilbert series: coefficient ", 0), 0u) << message;
  EXPECT_NE(message.find(" does not fit in 32 bits\n"), std::string::npos) << message;
  // The writers' form warns instead, gives no data, and the next
  // computation runs as usual.
  Result r;
  log();
  EXPECT_FALSE(start_Hilbert_or_warn(monomials(linear), r.num, r.red, r.dim, r.deg));
  EXPECT_EQ(r.num, nullptr);
  EXPECT_EQ(r.red, nullptr);
  EXPECT_EQ(r.dim, 0);
  const std::string warning = log();
  EXPECT_EQ(warning.rfind("#C Warning: " + message.substr(0, message.size() - 1) + ": no Hilbert data\n", 0), 0u)
      << warning;
  set_vars(2);
  EXPECT_TRUE(start_Hilbert_or_warn(monomials({{2, 0}, {0, 3}}), r.num, r.red, r.dim, r.deg));
  EXPECT_EQ(text(r.red), "1+2*T+2*T^2+T^3");
  EXPECT_EQ(r.deg, 6);
  set_vars(3);
  log();
  EXPECT_FALSE(
      start_Hilbert_or_warn(monomials({{30000, 0, 0}, {0, 30000, 0}, {0, 0, 30000}}), r.num, r.red, r.dim, r.deg));
  EXPECT_NE(log().find("degree 90000 does not fit in 16 bits: no Hilbert data"), std::string::npos);
  init_Objet_Hilb_Poly();
  EXPECT_EQ(fatal_of([] {
              // 2^30 times 2 is 2^31, one more than the largest signed 32-bit value; likewise
              // 65000+536 below is one more than the largest 16-bit degree.
              simple_mul_Hilb_Poly_d(numerator({{0, 1 << 30}}), 0, 2);
            }),
            "Hilbert series: coefficient 2147483648 does not fit in 32 bits\n");
  EXPECT_EQ(fatal_of([] {
              simple_mul_Hilb_Poly_d(numerator({{65000, 1}}), 536, 1);
            }),
            "Hilbert series: degree 65536 does not fit in 16 bits\n");
}

// Counts the requests that reach the allocator while counting_malloc is installed as Tov_malloc;
// the memory itself still comes from internal_Tov_malloc.
size_t pool_allocations = 0;
void* counting_malloc(size_t n) {
  ++pool_allocations;
  return internal_Tov_malloc(n);
}

TEST_F(Hilbert_Test, PoolBlocksAreReused) {
  set_vars(4);
  std::vector<Exps> gens;
  for (unsigned i = 0; i <= 40; ++i) gens.push_back({2, 1, i, 40 - i});
  List l = monomials(gens);
  Hilb_Poly red = nullptr;
  int dim = 0, deg = 0;
  // Built before the counting allocator is installed, so that the memory for the input is not
  // counted as pool blocks.
  List too_high = monomials({{30000, 0, 0, 0}, {0, 30000, 0, 0}, {0, 0, 30000, 0}});
  start_Hilbert(l, red, dim, deg);  // takes the blocks it needs
  Tov_malloc = counting_malloc;
  pool_allocations = 0;
  for (int round = 0; round < 20; ++round) start_Hilbert(l, red, dim, deg);
  // A computation cut short by a fatal error leaves nothing behind either.
  EXPECT_NE(fatal_of([&] { start_Hilbert(too_high, red, dim, deg); }), "");
  start_Hilbert(l, red, dim, deg);
  // The allocator is put back before the checks, so a failing one cannot leave the counter
  // installed for later tests.
  Tov_malloc = internal_Tov_malloc;
  EXPECT_EQ(pool_allocations, 0u);
  EXPECT_EQ(dim, 3);
  EXPECT_EQ(deg, 3);
}

// ---------------------------------------------------------------------------
// Channel.

class Hilbert_Channel_Test : public Channel_Pair<Hilbert_Test> {
 protected:
  // The words the writer has sent, read raw from the other end.
  std::vector<UI32> sent() {
    std::vector<unsigned char> bytes = sent_bytes();
    std::vector<UI32> words;
    // Words travel with the most significant byte first. Widening to UI32 before the shift keeps a
    // byte of 128 or more from overflowing a signed int at 24 bits.
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
      words.push_back(UI32{bytes[i]} << 24 | UI32{bytes[i + 1]} << 16 | UI32{bytes[i + 2]} << 8 | bytes[i + 3]);
    return words;
  }
  void send(const std::vector<UI32>& words) {
    for (UI32 w : words) writer_->ecrirei(&w, 4);
    // Without the flush the words could stay in the writer's buffer and the reader would wait for
    // them.
    writer_->flush();
  }
};

TEST_F(Hilbert_Channel_Test, Words) {
  init_Objet_Hilb_Poly();
  // The dimension and degree go first, each after a 16, then the terms as degree and coefficient.
  // A 51 introduces a term with more to follow and a 52 the last one, while a lone 8 takes the
  // place of the terms of zero. A coefficient of -1 travels as 0xFFFFFFFF.
  out_Hilb_Poly(*writer_, numerator({{0, 1}, {1, 2}, {2, 2}, {3, 1}}), 0, 6);
  EXPECT_EQ(sent(), (std::vector<UI32>{16, 0, 16, 6, 51, 0, 16, 1, 51, 1, 16, 2, 51, 2, 16, 2, 52, 3, 16, 1}));
  out_Hilb_Poly(*writer_, nullptr, 0, 0);
  EXPECT_EQ(sent(), (std::vector<UI32>{16, 0, 16, 0, 8}));
  out_Hilb_Poly(*writer_, numerator({{0, 1}, {1, -1}}), 2, 0);
  EXPECT_EQ(sent(), (std::vector<UI32>{16, 2, 16, 0, 51, 0, 16, 1, 52, 1, 16, 0xFFFFFFFFu}));
}

// The reduced numerator, dimension and degree give back the numerator.
TEST_F(Hilbert_Channel_Test, RoundTrip) {
  const std::pair<int, std::vector<Exps>> ideals[] = {
      {2, {{2, 0}, {0, 3}}},
      {3, {{1, 1, 0}, {1, 0, 1}}},
      {3, {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}},
      {4, {{1, 1, 0, 0}, {0, 0, 0, 3}, {1, 0, 1, 0}}},
      {2, {{0, 0}}},
      {3, {{3, 1, 0}, {1, 2, 2}, {0, 4, 1}, {2, 0, 3}}},
  };
  for (const auto& [n, gens] : ideals) {
    // The number of variables is not among the words sent: the reader takes it from the current
    // ring to multiply by (1-T)^(n-dim). For 1+T-T^2 with n = 3 and dimension 2, one factor gives
    // back 1-2T^2+T^3.
    set_vars(n);
    Result r = run(gens);
    out_Hilb_Poly(*writer_, r.red, r.dim, r.deg);
    writer_->flush();
    EXPECT_EQ(terms_of(in_Hilb_Poly(*reader_)), terms_of(r.num));
  }
}

TEST_F(Hilbert_Channel_Test, MalformedInput) {
  set_vars(2);
  init_Objet_Hilb_Poly();
  struct Case {
    std::vector<UI32> words;
    const char* fatal;
  };
  // The dimension is checked against the ring's 2 variables, and it is read as a signed number, so
  // 0xFFFFFFFF is reported as -1.
  const Case table[] = {
      {{16, 0, 16, 1, 51, 0, 16, 1, 7}, "in_Hilb_Poly: unexpected code 7 on the channel\n"},
      {{16, 0, 16, 1, 52, 70000, 16, 1}, "in_Hilb_Poly: degree 70000 does not fit in 16 bits\n"},
      {{16, 3, 16, 1, 8}, "in_Hilb_Poly: dimension 3 outside 0 .. 2\n"},
      {{16, 0xFFFFFFFFu, 16, 1, 8}, "in_Hilb_Poly: dimension -1 outside 0 .. 2\n"},
  };
  for (const Case& c : table) {
    send(c.words);
    EXPECT_EQ(fatal_of([&] { in_Hilb_Poly(*reader_); }), c.fatal);
    // Drop what the error left unread.
    sent();
    pollfd p = {fd_[1], POLLIN, 0};
    while (poll(&p, 1, 0) > 0) {
      char buf[256];
      if (read(fd_[1], buf, sizeof buf) <= 0) break;
    }
    // The loops above empty the socket, but words that the reader had already fetched sit in its
    // own buffer; resetting its positions discards them, or the next case would start in the
    // middle of this one.
    reader_->x_in = reader_->max_in = 0;
  }
  // Terms out of order are merged; zero coefficients dropped.
  send({16, 2, 16, 0, 51, 2, 16, 1, 51, 0, 16, 1, 51, 1, 16, 0, 52, 2, 16, 1});
  EXPECT_EQ(terms_of(in_Hilb_Poly(*reader_)), (Terms{{0, 1}, {2, 2}}));
}

}  // namespace
