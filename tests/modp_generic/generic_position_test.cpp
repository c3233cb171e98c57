// The decomposition in generic position over small prime fields, checked
// against the mathematics: every input polynomial lies in the ideal of
// every component, the component degrees add up to the degree of the
// input, the components together have the input's points (by brute force
// modulo 7), and each component is a triangular set.  The rings are those
// of the two-step decomposition: a free first variable "@", the system's
// variables, and a free last variable "?" alone in the second block.
#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../modp_kernel/small_groebner.h"
#include "src/modp/SUCRE__DMP__DRLDRL__GFC.h"
#include "src/modp/lextri.h"

namespace {

using Point = std::vector<unsigned>;
using Comps = List_List_DMP__DRLDRL__GFC;

class Generic_Test : public Modp_Test {
 protected:
  void SetUp() override {
    Modp_Test::SetUp();
    init_LEXTRI__DMP__DRLDRL__GFC();
  }
  void TearDown() override {
    want_block = -1;
    want_hilbert = FALSE;
    want_cut = nullptr;
    want_avoid_first_split = FALSE;
    want_avoid_first_gbasis = FALSE;
    Modp_Test::TearDown();
  }
  // The ring "@", m system variables, "?": n = m + 2, the last one alone
  // in the second block.
  static void split_ring(long p, int m) {
    set_module_GFC(p);
    set_SUCRE__DMP__DRLDRL__GFC(m + 2, m + 1, 0);
  }
  // x_j^e, and a + b x_j.
  static Exps var(int j, unsigned e = 1) {
    Exps x(static_cast<size_t>(Ord::n()), 0);
    x[static_cast<size_t>(j)] = e;
    return x;
  }
  static Exps unit() { return Exps(static_cast<size_t>(Ord::n()), 0); }
  static bool occurs(List L, int j) {
    for (; L != nullptr; L = L->_rest)
      for (Poly t = L->_first; t != nullptr; t = t->_rest)
        if (Ord::extraire(X::deg(t), j) != 0) return true;
    return false;
  }
  // The degree of the ideal of T, its free variables among "@" and "?"
  // set to 0 (they name no coordinate of the solutions).
  static int degree(List T) {
    std::vector<Poly> v = polys(T);
    for (int j : {0, Ord::n() - 1})
      if (!occurs(T, j)) v.push_back(poly({{1, var(j)}}));
    const Boolean saved = want_hilbert;
    want_hilbert = TRUE;
    const int d = compute_degree(small_gb::basis(v), nullptr);
    want_hilbert = saved;
    return d;
  }
  static unsigned eval(Poly f, const Point& x) {
    const unsigned p = static_cast<unsigned>(MAGIC);
    unsigned s = 0;
    for (; f != nullptr; f = f->_rest) {
      unsigned t = f->_lc._rep;
      for (int j = 0; j < Ord::n(); ++j)
        for (unsigned e = Ord::extraire(X::deg(f), j); e > 0; --e) t = t * x[static_cast<size_t>(j)] % p;
      s = (s + t) % p;
    }
    return s;
  }
  // The points of L, as their coordinates in the system's variables.
  static std::set<Point> points(List L) {
    const unsigned p = static_cast<unsigned>(MAGIC);
    const int n = Ord::n();
    std::set<Point> r;
    Point x(static_cast<size_t>(n), 0);
    for (;;) {
      bool all = true;
      for (List c = L; c != nullptr && all; c = c->_rest) all = eval(c->_first, x) == 0;
      if (all) r.insert(Point(x.begin() + 1, x.end() - 1));
      int j = 0;
      while (j < n && ++x[static_cast<size_t>(j)] == p) x[static_cast<size_t>(j++)] = 0;
      if (j == n) return r;
    }
  }
  // Distinct main variables, each leading monomial a power of its own.
  static bool triangular(List T) {
    std::set<int> mains;
    for (; T != nullptr; T = T->_rest) {
      unsigned d = 0;
      const int v = slow_is_power_DRLDRL(X::deg(T->_first), d);
      if (v < 0 || !mains.insert(v).second) return false;
    }
    return true;
  }
  static int count(Comps c) {
    int n = 0;
    for (; c != nullptr; c = c->_rest) ++n;
    return n;
  }

  // The cells of a pool that are free, after making sure that at least
  // `room` are, so that a short computation takes no new block and the
  // difference of two counts is what it kept.
  template <class Pool>
  static long free_cells(unsigned room = 0) {
    std::vector<typename Pool::Cell*> taken;
    for (unsigned i = 0; i < room; ++i) taken.push_back(Pool::take());
    for (auto* c : taken) Pool::give_back(c, false);
    long n = 0;
    for (auto* c = Pool::root; c != nullptr; c = c->_rest) ++n;
    return n;
  }
  using Terms = DMP__DRLDRL__GFC_Pool;
  using Lists = List_DMP__DRLDRL__GFC_Pool;

  // The checks every decomposition of L must pass ("@" and "?" only name
  // linear forms in the system's variables, and a later pass may move "?"
  // to "@": the ideal membership is that of the polynomials free of them,
  // the points are compared in the system's variables); whether a component
  // went through the second mode (it uses "@").  The degrees add up for a
  // radical ideal (`radical`).
  void check(List L, Comps comps, const std::string& what, bool& reverted, bool radical = true) {
    int sum = 0;
    std::set<Point> covered;
    reverted = false;
    ASSERT_NE(comps, nullptr) << what;
    for (Comps c = comps; c != nullptr; c = c->_rest) {
      List T = c->_first;
      EXPECT_TRUE(triangular(T)) << what;
      EXPECT_TRUE(is_shape(T)) << what;
      List G = small_gb::basis(polys(T));
      for (List f = L; f != nullptr; f = f->_rest)
        if (!occurs(list({f->_first}), 0) && !occurs(list({f->_first}), Ord::n() - 1)) {
          EXPECT_EQ(small_gb::reduce(X::copy_poly(f->_first), polys(G)), nullptr) << what;
        }
      sum += degree(T);
      if (occurs(T, 0)) reverted = true;
      if (MAGIC == 7) {
        const std::set<Point> z = points(T);
        covered.insert(z.begin(), z.end());
      }
    }
    if (radical) {
      EXPECT_EQ(sum, degree(L)) << what;
    }
    if (MAGIC == 7) {
      EXPECT_EQ(covered, points(L)) << what;
    }
  }
};

TEST_F(Generic_Test, MainVariableCarriesItsDegree) {
  ring(6, 2);
  struct Case {
    Exps e;
    int v;
    unsigned d;
  };
  const std::vector<Case> cases = {{{0, 0, 0, 0, 0, 0}, -1, 0},
                                   {{0, 3, 0, 0, 0, 0}, 2, 3},
                                   {{1, 0, 0, 0, 0, 2}, 1, 1},
                                   {{0, 0, 0, 0, 0, 4}, 6, 4},
                                   {{0, 0, 0, 2, 1, 0}, 4, 2}};
  for (const Case& c : cases) {
    unsigned d = 99;
    EXPECT_EQ(mainVariable_DRLDRL(mono(c.e).data(), d), c.v);
    EXPECT_EQ(d, c.d);
    EXPECT_EQ(mainVariable_DRLDRL(mono(c.e).data()), c.v);
    EXPECT_EQ(mainDegree_DRLDRL(mono(c.e).data()), c.d);
  }
}

TEST_F(Generic_Test, PartsByTheDegreeInTheMainVariable) {
  split_ring(7, 3);  // @ x y z | ?
  Poly lin = poly({{1, var(1)}, {-1, var(2)}, {-1, var(3)}});
  Poly y2 = poly({{1, var(2, 2)}, {-2, unit()}});
  Poly z3 = poly({{1, var(3, 3)}, {-1, var(3)}});
  List L = list({z3, lin, y2});
  List useful = nullptr, useless = nullptr;
  // Useful main variables y and z (3 and 4 of n = 5).
  EXPECT_TRUE(extract_parts(L, -1, useful, useless));
  EXPECT_FALSE(extract_parts(L, 2, useful, useless));
  EXPECT_TRUE(extract_parts(L, 1, useful, useless));
  // Smallest first.
  ASSERT_EQ(size_List_DMP__DRLDRL__GFC(useful), 2);
  EXPECT_EQ(useful->_first, y2);
  EXPECT_EQ(useful->_rest->_first, z3);
  ASSERT_EQ(size_List_DMP__DRLDRL__GFC(useless), 1);
  EXPECT_EQ(useless->_first, lin);
  EXPECT_EQ(extract_useless_part(L)->_first, lin);
  EXPECT_EQ(size_List_DMP__DRLDRL__GFC(extract_useful_part(L)), 2);
  EXPECT_FALSE(is_shape(L));
  EXPECT_TRUE(is_shape(list({lin, z3})));
  EXPECT_TRUE(is_shape(nullptr));
  EXPECT_EQ(upper_bound_components(L), 6);
  // A polynomial in the last variable does not count.
  EXPECT_EQ(upper_bound_components(list({y2, poly({{1, var(4, 5)}, {1, unit()}})})), 2);
}

TEST_F(Generic_Test, LinearFormsAndTheMoveOfTheLastVariable) {
  split_ring(7, 3);
  Poly y2 = poly({{1, var(2, 2)}, {-2, unit()}});
  Poly z3 = poly({{1, var(3, 3)}, {-1, var(3)}});
  List L = list({z3, y2});
  const Poly minus_both = poly({{1, var(4)}, {-1, var(2)}, {-1, var(3)}});
  const Poly alternating = poly({{1, var(4)}, {-1, var(2)}, {1, var(3)}});
  List g0 = generic_position(L, 0);
  ASSERT_EQ(size_List_DMP__DRLDRL__GFC(g0), 3);
  EXPECT_EQ(terms(g0->_first), terms(minus_both));
  EXPECT_EQ(g0->_rest->_first, y2);
  EXPECT_EQ(terms(generic_position(L, 1)->_first), terms(alternating));
  EXPECT_EQ(fatal_of([&] { generic_position(list({y2}), 0); }), "trop facile!\n");
  EXPECT_EQ(fatal_of([&] { generic_position(L, 2); }), "Case not done\n");
  // ?^2 y + 3 ? + 1 becomes @^2 y + 3 @ + 1, re-sorted.
  Poly p = poly({{1, {0, 0, 1, 0, 2}}, {3, var(4)}, {1, unit()}});
  Poly r = revert_order(p);
  EXPECT_EQ(terms(r), terms(poly({{1, {2, 0, 1, 0, 0}}, {3, var(0)}, {1, unit()}})));
  EXPECT_EQ(terms(p), terms(poly({{1, {0, 0, 1, 0, 2}}, {3, var(4)}, {1, unit()}}))) << "the input is kept";
  // Each new component gets the extra part in front, reduced modulo it;
  // pending follows.
  Poly a = poly({{1, var(3)}}), b = poly({{1, var(2)}, {-2, unit()}}), c = poly({{1, var(4)}});
  Poly e = poly({{1, var(1)}, {-1, var(2)}});
  Comps comps = cons_List_List_DMP__DRLDRL__GFC(list({a}), cons_List_List_DMP__DRLDRL__GFC(list({b}), nullptr));
  Comps todo = add_to_do(cons_List_List_DMP__DRLDRL__GFC(list({c}), nullptr), comps, list({e}));
  ASSERT_EQ(count(todo), 3);
  EXPECT_EQ(terms(todo->_first->_first), terms(e));
  EXPECT_EQ(todo->_first->_rest->_first, a);
  EXPECT_EQ(terms(todo->_rest->_first->_first), terms(poly({{1, var(1)}, {-2, unit()}})));
  EXPECT_EQ(todo->_rest->_first->_rest->_first, b);
  EXPECT_EQ(todo->_rest->_rest->_first->_first, c);
}

TEST_F(Generic_Test, ComponentsHoldTheInputAndItsSolutions) {
  struct Case {
    const char* what;
    long p;
    int m;
    std::vector<std::vector<Term>> system;  // exponents of x1 .. xm
    bool second_mode;                       // the first form does not separate
  };
  // Exponent vectors over (@, x, y[, z], ?).
  const std::vector<Case> cases = {
      {"separated at once", 7, 2, {{{1, {0, 2, 0, 0}}, {-2, {0, 0, 0, 0}}}, {{1, {0, 0, 2, 0}}, {-4, {0, 0, 0, 0}}}}, false},
      {"x+y takes the value 0 twice", 7, 2, {{{1, {0, 2, 0, 0}}, {-1, {0, 0, 0, 0}}}, {{1, {0, 0, 2, 0}}, {-1, {0, 0, 0, 0}}}}, false},
      {"x+y+z takes the values 1, 2, 3 twice", 7, 3,
       {{{1, {0, 2, 0, 0, 0}}, {-1, {0, 1, 0, 0, 0}}},
        {{1, {0, 0, 2, 0, 0}}, {-1, {0, 0, 1, 0, 0}}},
        {{1, {0, 0, 0, 2, 0}}, {-2, {0, 0, 0, 1, 0}}}},
       true},
      {"points outside the field", 7, 2, {{{1, {0, 2, 0, 0}}, {-1, {0, 0, 1, 0}}}, {{1, {0, 0, 2, 0}}, {-1, {0, 0, 0, 0}}}}, false},
      {"no point in the field", 7, 2, {{{1, {0, 2, 0, 0}}, {-3, {0, 0, 0, 0}}}, {{1, {0, 0, 2, 0}}, {-3, {0, 0, 0, 0}}}}, false},
      {"a useless polynomial", 7, 3,
       {{{1, {0, 1, 0, 0, 0}}, {-1, {0, 0, 1, 0, 0}}, {-1, {0, 0, 0, 1, 0}}},
        {{1, {0, 0, 2, 0, 0}}, {-2, {0, 0, 0, 0, 0}}},
        {{1, {0, 0, 0, 2, 0}}, {-1, {0, 0, 0, 0, 0}}}},
       false},
      {"three square roots", 31991, 3,
       {{{1, {0, 2, 0, 0, 0}}, {-2, {0, 0, 0, 0, 0}}},
        {{1, {0, 0, 2, 0, 0}}, {-3, {0, 0, 0, 0, 0}}},
        {{1, {0, 0, 0, 2, 0}}, {-5, {0, 0, 0, 0, 0}}}},
       false},
      {"a tower", 31991, 3,
       {{{1, {0, 2, 0, 0, 0}}, {1, {0, 0, 1, 0, 0}}},
        {{1, {0, 0, 2, 0, 0}}, {-1, {0, 0, 0, 1, 0}}},
        {{1, {0, 0, 0, 2, 0}}, {-7, {0, 0, 0, 0, 0}}}},
       false},
  };
  for (const Case& c : cases) {
    split_ring(c.p, c.m);
    std::vector<Poly> v;
    for (const auto& t : c.system) v.push_back(poly(t));
    List L = list(v);
    bool reverted = false;
    check(L, decomp2_univ_prime(L, 0, -1), c.what, reverted);
    EXPECT_EQ(reverted, c.second_mode) << c.what;
    // The input's polynomials are left as they were.
    for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(terms(v[i]), terms(poly(c.system[i]))) << c.what;
  }
}

TEST_F(Generic_Test, ShapeInputsAndEmptyListsAreComponentsAsTheyStand) {
  split_ring(7, 2);
  Comps one = decomp2_univ_prime(nullptr, 0, 2);
  ASSERT_EQ(count(one), 1);
  EXPECT_EQ(one->_first, nullptr);
  // x - y, y^2 - 2: already in shape position.
  Poly lin = poly({{1, var(1)}, {-1, var(2)}});
  Poly y2 = poly({{1, var(2, 2)}, {-2, unit()}});
  Comps shape = decomp2_univ_prime(list({lin, y2}), 0, -1);
  ASSERT_EQ(count(shape), 1);
  EXPECT_EQ(size_List_DMP__DRLDRL__GFC(shape->_first), 2);
  EXPECT_EQ(extract_useful_part(nullptr), nullptr);
  EXPECT_EQ(extract_useless_part(nullptr), nullptr);
}

TEST_F(Generic_Test, RingsWithoutAFreeVariableAreClearErrors) {
  // x, y, z = +-1: no form with coefficients +-1 separates the three points
  // where x + y + z = 1, so neither mode reaches shape position.
  split_ring(7, 3);
  List C = list({poly({{1, var(1, 2)}, {-1, unit()}}), poly({{1, var(2, 2)}, {-1, unit()}}),
                 poly({{1, var(3, 2)}, {-1, unit()}})});
  EXPECT_EQ(fatal_of([&] { decomp2_univ_prime(C, 0, -1); }), "Case not done\n");
  // The last variable alone in the second block, but used, and the first
  // variable used too.
  split_ring(7, 1);  // @ x | ?
  List L = list({poly({{1, {1, 0, 1}}, {-1, {0, 0, 0}}}), poly({{1, {0, 2, 0}}, {-1, {0, 0, 0}}}),
                 poly({{1, {0, 0, 2}}, {-1, {0, 0, 0}}})});
  EXPECT_EQ(fatal_of([&] { decomp2_univ_prime(L, 0, -1); }),
            "The decomposition in generic position needs a free first or last variable\n");
  // Two variables in the second block.
  set_module_GFC(7);
  ring(4, 2);
  List M = list({poly({{1, var(2, 2)}, {-1, unit()}}), poly({{1, var(3, 2)}, {-1, unit()}})});
  EXPECT_EQ(fatal_of([&] { decomp2_univ_prime(M, 0, -1); }),
            "The decomposition in generic position needs a last variable alone in the second block, not 2 of 4\n");
}

TEST_F(Generic_Test, FurtherDecompositionsOfComponents) {
  split_ring(7, 3);  // @ x y z | ?
  Poly lin = poly({{1, var(1)}, {-1, var(2)}, {-1, var(3)}});
  Poly y2 = poly({{1, var(2, 2)}, {-1, unit()}});
  Poly z2 = poly({{1, var(3, 2)}, {-1, unit()}});
  List L = list({lin, y2, z2});
  bool reverted = false;
  // The component {y^2 - 1, z^2 - 1} with the rest x - y - z.
  Comps comps = decomp_univ_prime(list({y2, z2}), list({lin}));
  check(L, comps, "decomp_univ_prime", reverted);
  // more_decomp starts from a basis whose last-variable part is given.
  Poly t = poly({{1, var(4, 2)}, {-1, unit()}});
  Poly yt = poly({{1, var(2)}, {-1, var(4)}});
  List B = list({lin, yt, z2, t});
  comps = more_decomp(small_gb::basis(polys(B)));
  check(B, comps, "more_decomp", reverted);
}

// The second step of the two-step driver, on a first-step component and
// the rest of the system, when the component gives no polynomial in the
// last variable to start from (no equation at all, or one already in shape
// position in another variable), and when the rest is no triangular set,
// so that its polynomials of degree 1 in their main variable do not name
// that variable alone.
TEST_F(Generic_Test, SecondStepWithoutAPolynomialInTheLastVariable) {
  struct Case {
    const char* what;
    long p;
    int m;
    std::vector<const char*> comp, rest;
    bool radical = true;
  };
  const std::vector<Case> cases = {
      {"no equation in the last variables", 101, 3, {}, {"x^2-1", "y^2-x", "z-x*y"}},
      {"a component in shape position", 7, 3, {"y-2", "z^2-2*z"}, {"x+z-2"}},
      {"a rest that is no triangular set",
       11,
       4,
       {"w^2+3*w", "z*w+3*w", "z^2-4*z-4*w"},
       {"x+2*y-2*w", "y*w+3*y", "y*z+3*y", "y^2-y+4*w"}},
      // A component of the second step's basis where "?" takes one value
      // and a first linear form that does not separate its points (the
      // ideal has points of multiplicity 2 and 3).
      {"? of one value, a second form",
       7,
       4,
       {"w^3+w^2-2*w-2", "z*w^2-2*z*w+3*w^2-3*z+w-2", "z^2*w-3*z^2-2*w-1", "z^3-z^2+z*w-w^2-z-w+2"},
       {"y*w-w^2+y-w", "x*w+w^2+x+w", "x*z-3*z*w-2*w^2-3*x-2*z-w-2", "y^2+2*y*z+3*z*w-w^2+y-z-3",
        "x*y+2*w^2-3*x+y+3*w-2", "y*z^2-3*z^2-2*y-1", "x^3-2*x^2-y*z-2*z*w+w^2-x-3*y+2*z+2*w+1"},
       false},
      // The useful part of a component leaves y free: y is only fixed by a
      // polynomial of degree 1 in it.
      {"a free variable in the useful part",
       32003,
       3,
       {"y*z-3573*y+9936*z-10001", "z^3-10719*z^2-8604*z+6404"},
       {"x*z-3573*x+9936*z-10001", "x^2+7869*x*y-6425*y^2+14588*x+7173*y+3084",
        "y^3+5170*x*y+13130*y^2+4305*x+4101*y+4018", "x*y^2+6363*x*y-3573*y^2-10001*x-12869*y-13778"},
       false},
  };
  for (const Case& c : cases) {
    split_ring(c.p, c.m);
    const std::string names = c.m == 3 ? "@xyz?" : "@xyzw?";
    std::vector<Poly> comp, rest;
    for (const char* f : c.comp) comp.push_back(poly(std::string(f), names));
    for (const char* f : c.rest) rest.push_back(poly(std::string(f), names));
    std::vector<Poly> all = rest;
    all.insert(all.end(), comp.begin(), comp.end());
    List C = comp.empty() ? nullptr : small_gb::basis(comp);
    bool reverted = false;
    check(list(all), decomp_univ_prime(C, list(rest)), c.what, reverted, c.radical);
  }
}

// Finitely many solutions in the variables that occur: whether every one of
// them has a pure power among the leading monomials of a basis.  The basis
// computed for a list that is none goes back to its pools.
TEST_F(Generic_Test, FinitelyManySolutionsKeepsNoBasis) {
  split_ring(7, 3);  // @ x y z | ?
  const std::string names = "@xyz?";
  struct Case {
    std::vector<const char*> L;
    bool finite;
  };
  const std::vector<Case> cases = {
      {{"y^2-1", "z^2-1"}, true},         // a basis
      {{"x-y", "y^2-z", "y*z-1"}, true},  // none: its basis has z^3 - 1
      {{"y*z-1"}, false},                 // a curve
      {{"y*z-1", "y-z^2"}, true},         // none: z^3 - 1 again
  };
  for (const Case& c : cases) {
    std::vector<Poly> v;
    for (const char* f : c.L) v.push_back(poly(std::string(f), names));
    List L = list(v);
    const long terms_free = free_cells<Terms>(2000), lists_free = free_cells<Lists>(2000);
    const unsigned term_blocks = Terms::stat_tov, list_blocks = Lists::stat_tov;
    EXPECT_EQ(finitely_many_solutions(L), c.finite) << c.L[0];
    ASSERT_EQ(Terms::stat_tov, term_blocks);
    ASSERT_EQ(Lists::stat_tov, list_blocks);
    EXPECT_EQ(free_cells<Terms>(), terms_free) << c.L[0];
    EXPECT_EQ(free_cells<Lists>(), lists_free) << c.L[0];
  }
}

// The two-step driver on a system of the -split ring: the first step asks
// for a given triangular set in "?", which a system never has; without the
// first split each first-step component is decomposed in generic position
// and written to its own files.
TEST_F(Generic_Test, TwoStepsNeedTheFirstSplitAvoided) {
  split_ring(7, 3);
  List L = list({poly({{1, var(1)}, {-1, var(2)}, {-1, var(3)}}), poly({{1, var(2, 2)}, {-1, unit()}}),
                 poly({{1, var(3, 2)}, {-1, unit()}})});
  std::vector<std::vector<Term>> before;
  for (List c = L; c != nullptr; c = c->_rest) before.push_back(terms(c->_first));
  EXPECT_EQ(fatal_of([&] { decomp_2steps(L, Ord::n() - 3); }),
            "The already computed triangular set is not valid size is 0 and should be 1!\n");
  // The first basis was computed on copies: the input is as it was.
  std::vector<std::vector<Term>> after;
  for (List c = L; c != nullptr; c = c->_rest) after.push_back(terms(c->_first));
  EXPECT_EQ(after, before);
  char dir[] = "/tmp/genericXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string pattern = std::string(dir) + "/c%d";
  std::vector<char> text(pattern.begin(), pattern.end());
  text.push_back('\0');
  want_cut = text.data();
  want_avoid_first_split = TRUE;
  EXPECT_EQ(decomp_2steps(L, Ord::n() - 3), nullptr);
  // The components of the only first-step component go to c1.1, c1.2, ...
  std::vector<std::string> files;
  DIR* d = opendir(dir);
  ASSERT_NE(d, nullptr);
  for (dirent* e; (e = readdir(d)) != nullptr;)
    if (e->d_name[0] == 'c') files.push_back(std::string(dir) + "/" + e->d_name);
  closedir(d);
  EXPECT_GE(files.size(), 1u);
  for (const std::string& f : files) {
    std::ifstream in(f);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(f.rfind(std::string(dir) + "/c1.", 0), 0u) << f;
    EXPECT_NE(s.str().find(", PRIME]"), std::string::npos) << s.str();
    std::remove(f.c_str());
  }
  rmdir(dir);
}

}  // namespace
