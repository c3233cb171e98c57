// The lextriangular decomposition, checked by brute force over small prime
// fields: the union of the components' zero sets is the zero set of the
// input, and each component is a triangular set; the branching marks, the
// size check of the given triangular set, and the component files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "small_groebner.h"
#include "src/modp/SUCRE__DMP__DRLDRL__GFC.h"
#include "src/modp/lextri.h"

namespace {

using Point = std::vector<unsigned>;

class Decomp_Test : public Modp_Test {
 protected:
  void SetUp() override {
    Modp_Test::SetUp();
    init_LEXTRI__DMP__DRLDRL__GFC();
  }
  void TearDown() override {
    want_cut = nullptr;
    want_radical = FALSE;
    Modp_Test::TearDown();
  }

  static unsigned eval(Poly f, const Point& x) {
    const unsigned p = static_cast<unsigned>(MAGIC);
    unsigned s = 0;
    for (; f != nullptr; f = f->_rest) {
      unsigned t = f->_lc._rep;
      for (int j = 0; j < Ord::n(); ++j)
        for (unsigned e = Ord::extraire(X::deg(f), j); e > 0; --e) t = t * x[j] % p;
      s = (s + t) % p;
    }
    return s;
  }
  // The free cells of the term pool, after making sure that at least
  // `room` are, so that a short computation takes no new block.
  static long free_term_cells(unsigned room = 0) {
    std::vector<Poly> taken;
    for (unsigned i = 0; i < room; ++i) taken.push_back(DMP__DRLDRL__GFC_Pool::take());
    for (Poly c : taken) DMP__DRLDRL__GFC_Pool::give_back(c, false);
    long n = 0;
    for (Poly c = DMP__DRLDRL__GFC_Pool::root; c != nullptr; c = c->_rest) ++n;
    return n;
  }
  static std::set<Point> zeros(List L) {
    const unsigned p = static_cast<unsigned>(MAGIC);
    std::set<Point> r;
    Point x(static_cast<size_t>(Ord::n()), 0);
    for (;;) {
      bool all = true;
      for (List c = L; c != nullptr && all; c = c->_rest) all = eval(c->_first, x) == 0;
      if (all) r.insert(x);
      int j = 0;
      while (j < Ord::n() && ++x[j] == p) x[j++] = 0;
      if (j == Ord::n()) return r;
    }
  }
  // One polynomial per variable, each leading monomial a pure power of it.
  static bool triangular(List T) {
    std::set<int> mains;
    int count = 0;
    for (List c = T; c != nullptr; c = c->_rest, ++count) {
      unsigned d = 0;
      const int v = slow_is_power_DRLDRL(X::deg(c->_first), d);
      if (v < 0 || !mains.insert(v).second) return false;
    }
    return count == Ord::n();
  }
  static int degree(List T) {
    const Boolean saved = want_hilbert;
    want_hilbert = TRUE;
    const int d = compute_degree(small_gb::basis(polys(T)), nullptr);
    want_hilbert = saved;
    return d;
  }
  // What every decomposition of the ideal of F satisfies: each component
  // holds F in its ideal, no two components have a solution in common
  // (together they generate the unit ideal), and together they have the
  // points of F.  The number of components.
  int check_components(List F, List_List_DMP__DRLDRL__GFC comps, const std::string& what) {
    std::vector<std::vector<Poly>> bases;
    std::set<Point> covered;
    for (auto c = comps; c != nullptr; c = c->_rest) {
      const std::vector<Poly> g = polys(small_gb::basis(polys(c->_first)));
      for (List f = F; f != nullptr; f = f->_rest)
        EXPECT_EQ(small_gb::reduce(X::copy_poly(f->_first), g), nullptr) << what;
      const std::set<Point> z = zeros(c->_first);
      covered.insert(z.begin(), z.end());
      bases.push_back(g);
    }
    for (size_t i = 0; i < bases.size(); ++i)
      for (size_t j = i + 1; j < bases.size(); ++j) {
        std::vector<Poly> both = bases[i];
        both.insert(both.end(), bases[j].begin(), bases[j].end());
        List u = small_gb::basis(both);
        EXPECT_TRUE(u != nullptr && u->_rest == nullptr && X::constante(u->_first))
            << what << ": components " << i << " and " << j << " meet";
      }
    EXPECT_EQ(covered, zeros(F)) << what;
    return static_cast<int>(bases.size());
  }
  // A random system with, for each variable, a product of distinct linear
  // factors in it, so that its ideal is radical and zero-dimensional
  // (with `repeated`, roots may come more than once).
  static std::vector<Poly> random_system(std::mt19937& rng, int equations, bool repeated = false) {
    const int n = Ord::n();
    const long p = MAGIC;
    std::uniform_int_distribution<unsigned> ex(0, 2);
    std::uniform_int_distribution<long> co(1, p - 1);
    std::vector<Poly> F;
    for (int j = 0; j < n; ++j) {
      std::vector<long> roots(static_cast<size_t>(p));
      for (long a = 0; a < p; ++a) roots[static_cast<size_t>(a)] = a;
      std::shuffle(roots.begin(), roots.end(), rng);
      if (repeated)
        for (long& a : roots) a = roots[rng() % 2];
      Exps one(static_cast<size_t>(n), 0), unit(static_cast<size_t>(n), 0);
      one[j] = 1;
      Poly f = poly({{1, unit}});
      for (int k = 0; k < 2 + static_cast<int>(rng() % 3); ++k)
        f = mul_DMP__DRLDRL__GFC_dd(f, poly({{1, one}, {-roots[static_cast<size_t>(k)], unit}}));
      F.push_back(f);
    }
    for (int k = 0; k < equations; ++k) {
      std::vector<Term> t;
      for (int i = 0; i < 3; ++i) {
        Exps e(static_cast<size_t>(n));
        for (unsigned& x : e) x = ex(rng);
        t.push_back({co(rng), e});
      }
      t.push_back({co(rng), Exps(static_cast<size_t>(n), 0)});
      F.push_back(poly(t));
    }
    return F;
  }
};

TEST_F(Decomp_Test, ComponentsCoverTheZeroSetByBruteForce) {
  struct Ring {
    long p;
    int n, b;
  };
  const std::vector<Ring> rings = {{7, 2, 1}, {11, 2, 1}, {7, 3, 2}, {11, 3, 2}, {7, 3, 1}, {11, 3, 1}};
  std::mt19937 rng(11);
  for (const Ring& r : rings) {
    set_module_GFC(r.p);
    ring(r.n, r.b);
    int checked = 0, split = 0;
    for (int it = 0; it < 150; ++it) {
      List G = small_gb::basis(random_system(rng, 1 + it % 2));
      // The second block must already hold a triangular set.
      List A = nullptr, B = nullptr;
      fractioner(G, A, B);
      if (size_List_DMP__DRLDRL__GFC(B) != r.n - r.b || !is_triang(B)) continue;
      ++checked;
      List_List_DMP__DRLDRL__GFC comps = decomp_step1(G);
      std::set<Point> covered;
      int count = 0;
      for (auto c = comps; c != nullptr; c = c->_rest, ++count) {
        const std::set<Point> z = zeros(c->_first);
        // A first block of one variable is ordered lexicographically, so
        // the components are triangular; a larger first block keeps its
        // degree order inside the components.
        if (!z.empty() && r.b == 1) {
          EXPECT_TRUE(triangular(c->_first)) << "p=" << r.p << " n=" << r.n << " b=" << r.b << " it=" << it;
        }
        covered.insert(z.begin(), z.end());
      }
      if (count > 1) ++split;
      EXPECT_EQ(covered, zeros(G)) << "p=" << r.p << " n=" << r.n << " b=" << r.b << " it=" << it;
    }
    EXPECT_GT(checked, 20) << r.p << " " << r.n << " " << r.b;
    EXPECT_GT(split, 0) << "no input split: " << r.p << " " << r.n << " " << r.b;
  }
}

// The branches pass over a candidate when a leading monomial of the set
// divides its own, which keeps the ideal only for a basis: a list that is
// none (with one block, the triangular-looking x + z, y + z^2, z^3 + 2 is
// none, z^2 leading) is decomposed as its basis, and is left as it was.
TEST_F(Decomp_Test, ListsThatAreNoBasisAreDecomposedAsTheirBasis) {
  struct Case {
    const char* what;
    int b;
    std::vector<const char*> system;
  };
  const std::vector<Case> cases = {
      {"one block", 3, {"x+z", "y+z^2", "z^3+2"}},
      {"two blocks", 2, {"x+z", "x+y", "z^3+2"}},
      {"two blocks, a split", 2, {"x*z+2*x", "x^2-1", "y-x", "z^2-4"}},
  };
  for (const Case& c : cases) {
    set_module_GFC(7);
    ring(3, c.b);
    std::vector<Poly> F;
    for (const char* f : c.system) F.push_back(poly(std::string(f), "xyz"));
    List L = list(F);
    List_List_DMP__DRLDRL__GFC comps = decomp_step1(L);
    check_components(L, comps, c.what);
    int sum = 0;
    for (auto t = comps; t != nullptr; t = t->_rest) sum += degree(t->_first);
    EXPECT_EQ(sum, degree(L)) << c.what;
    for (size_t i = 0; i < F.size(); ++i) EXPECT_EQ(terms(F[i]), terms(poly(std::string(c.system[i]), "xyz")));
  }
}

// Roots of the given triangular set met more than once: the split keeps
// all the roots that the initial vanishes on in one branch and the others
// in the other, so that no component comes twice (here x - 1 and x - 2 at
// w = 1, w = 1 triple, and the point (0, 1, 1, 2)).
TEST_F(Decomp_Test, RepeatedRootsGiveEachComponentOnce) {
  set_module_GFC(7);
  ring(4, 3);
  const std::string names = "xyzw";
  List G = list({poly(std::string("w^4+2*w^3+2*w^2+2"), names), poly(std::string("z-w^3+3*w^2-3*w+1"), names),
                 poly(std::string("y-w^3+3*w^2-3*w+1"), names), poly(std::string("x*w-x+w^3-3*w^2+2*w"), names),
                 poly(std::string("x^2-3*x-2*w^3-w^2+w-3"), names)});
  EXPECT_EQ(check_components(G, decomp_step1(G), "repeated roots"), 2);

  std::mt19937 rng(3);
  for (int it = 0; it < 60; ++it) {
    ring(3, 2);
    List R = small_gb::basis(random_system(rng, 1, true));
    check_components(R, decomp_step1(R), "random, repeated roots " + std::to_string(it));
  }
}

// Branches share the tails of their sets; the components do not share
// cells, so that a caller may give back one of them alone.
TEST_F(Decomp_Test, ComponentsHaveSpinesOfTheirOwn) {
  set_module_GFC(7);
  ring(4, 2);
  const std::string names = "xyzw";
  List G =
      list({poly(std::string("w-1"), names), poly(std::string("z^2-3*z"), names), poly(std::string("y*z-3*z"), names),
            poly(std::string("x+3*z-3"), names), poly(std::string("y^2-2*y+z+1"), names)});
  List_List_DMP__DRLDRL__GFC comps = decomp_step1(G);
  std::set<List> cells;
  int count = 0;
  for (auto c = comps; c != nullptr; c = c->_rest)
    for (List l = c->_first; l != nullptr; l = l->_rest, ++count) cells.insert(l);
  EXPECT_EQ(cells.size(), static_cast<size_t>(count));
  check_components(G, comps, "spines");
}

TEST_F(Decomp_Test, InvertibleInitialsGiveOneComponent) {
  set_module_GFC(7);
  ring(2, 1);
  // x0 - x1, x1^2 - 2: the initial of x0 - x1 is 1.
  List G = small_gb::basis({poly({{1, {1, 0}}, {-1, {0, 1}}}), poly({{1, {0, 2}}, {-2, {0, 0}}})});
  want_quiet = FALSE;
  List_List_DMP__DRLDRL__GFC comps = decomp_step1(G);
  want_quiet = TRUE;
  ASSERT_NE(comps, nullptr);
  EXPECT_EQ(comps->_rest, nullptr);
  EXPECT_EQ(log(), "|\n");
}

TEST_F(Decomp_Test, ZeroDivisorSplits) {
  set_module_GFC(7);
  ring(2, 1);
  // x1 x0 - x1, x1^2 - x1: the initial x1 is a zero divisor modulo
  // x1 (x1 - 1).
  List G = small_gb::basis(
      {poly({{1, {1, 1}}, {-1, {0, 1}}}), poly({{1, {0, 2}}, {-1, {0, 1}}}), poly({{1, {7, 0}}, {-1, {1, 0}}})});
  want_quiet = FALSE;
  List_List_DMP__DRLDRL__GFC comps = decomp_step1(G);
  want_quiet = TRUE;
  EXPECT_NE(log().find("/\\"), std::string::npos);
  int count = 0;
  for (auto c = comps; c != nullptr; c = c->_rest) ++count;
  EXPECT_GE(count, 2);
}

// A step keeps no polynomial beyond those of the sets it leaves: the
// quotients, coprime parts and inverses it computes on the way go back to
// their pool.  Over x0 | x1 modulo 7 the initial x1 of x0 x1 - x1 is a zero
// divisor modulo the given polynomial t in x1 but the last, and the first
// step splits, by t: x1^2 - x1 = x1 (x1 - 1) into x1 and x1 - 1; x1^2 not at
// all (t becomes x1); x1^3 - x1^2 = x1^2 (x1 - 1) into x1^2 and x1 - 1.
// Modulo x1^2 - 2 the initial is invertible: the set takes x0 - 1.
TEST_F(Decomp_Test, AStepKeepsOnlyThePolynomialsOfItsSets) {
  set_module_GFC(7);
  ring(2, 1);
  const std::vector<Term> c = {{1, {1, 1}}, {-1, {0, 1}}};
  const std::vector<std::vector<Term>> givens = {
      {{1, {0, 2}}, {-1, {0, 1}}}, {{1, {0, 2}}}, {{1, {0, 3}}, {-1, {0, 2}}}, {{1, {0, 2}}, {-2, {0, 0}}}};
  // The first polynomial of each set, top of the stack first.
  const std::vector<std::vector<std::vector<Term>>> firsts = {{{{1, {0, 1}}}, {{1, {0, 1}}, {-1, {0, 0}}}},
                                                              {{{1, {0, 1}}}},
                                                              {{{1, {0, 2}}}, {{1, {0, 1}}, {-1, {0, 0}}}},
                                                              {{{1, {1, 0}}, {-1, {0, 0}}}}};
  for (size_t k = 0; k < givens.size(); ++k) {
    List A = cons_List_DMP__DRLDRL__GFC(poly(c), nullptr), B = cons_List_DMP__DRLDRL__GFC(poly(givens[k]), nullptr);
    const long before = free_term_cells(2000);
    const unsigned blocks = DMP__DRLDRL__GFC_Pool::stat_tov;
    bool finished = false;
    State top = step(new sState(2, A, B, nullptr), finished);
    const long used = before - free_term_cells();
    ASSERT_EQ(DMP__DRLDRL__GFC_Pool::stat_tov, blocks);
    std::set<Poly> kept;
    std::vector<std::vector<Term>> got;
    for (State s = top; s != nullptr; s = s->_rest) {
      got.push_back(terms(s->tset->_first));
      for (List l = s->tset; l != nullptr; l = l->_rest)
        if (l->_first != A->_first && l->_first != B->_first) kept.insert(l->_first);
    }
    long kept_terms = 0;
    for (Poly p : kept) kept_terms += size_DMP__DRLDRL__GFC(p);
    EXPECT_EQ(used, kept_terms) << "given polynomial " << k;
    std::vector<std::vector<Term>> expected;
    for (const auto& p : firsts[k]) expected.push_back(terms(poly(p)));
    EXPECT_EQ(got, expected) << "given polynomial " << k;
    while (top != nullptr) top = kill_State(top);
  }
}

TEST_F(Decomp_Test, GivenTriangularSetOfTheWrongSize) {
  set_module_GFC(7);
  ring(3, 1);
  List G =
      cons_List_DMP__DRLDRL__GFC(poly({{1, {1, 0, 0}}}), cons_List_DMP__DRLDRL__GFC(poly({{1, {0, 0, 2}}}), nullptr));
  EXPECT_EQ(fatal_of([&] { decomp_step1(G); }),
            "The already computed triangular set is not valid size is 1 and should be 2!\n");
  EXPECT_EQ(decomp_step1(nullptr), nullptr);
  Poly g = nullptr;
  Poly i = inverse_decomp_step1_DMP__DRLDRL__GFC(poly({{3, {0, 0, 0}}}), nullptr, g);
  EXPECT_EQ(terms(i), (std::vector<Term>{{1, {0, 0, 0}}}));
  EXPECT_EQ(terms(g), (std::vector<Term>{{1, {0, 0, 0}}}));
}

TEST_F(Decomp_Test, ComponentFilesTakeTheNumberLiterally) {
  EXPECT_EQ(cut_file_name("out%d.txt", 3), "out3.txt");
  EXPECT_EQ(cut_file_name("a%s%n%d", 12), "a%s%n12");
  EXPECT_EQ(cut_file_name("%x%d%d", 1), "%x1%d");
  EXPECT_EQ(fatal_of([] { cut_file_name("plain", 1); }), "Invalid cut file: plain");

  set_module_GFC(7);
  ring(2, 1);
  List G = small_gb::basis(
      {poly({{1, {1, 1}}, {-1, {0, 1}}}), poly({{1, {0, 2}}, {-1, {0, 1}}}), poly({{1, {7, 0}}, {-1, {1, 0}}})});
  char dir[] = "/tmp/lextriXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string pattern = std::string(dir) + "/c%s_%d.txt";
  std::vector<char> text(pattern.begin(), pattern.end());
  text.push_back('\0');
  want_cut = text.data();
  global_index_cut = 1;
  want_radical = TRUE;
  // The same components twice: the second time none is written again, but
  // their numbers are used up.
  EXPECT_EQ(decomp_step1(G), nullptr);
  const unsigned after_first = global_index_cut;
  EXPECT_EQ(decomp_step1(G), nullptr);
  EXPECT_EQ(global_index_cut, 2 * after_first - 1);
  std::ifstream first(std::string(dir) + "/c%s_1.txt");
  std::stringstream content;
  content << first.rdbuf();
  EXPECT_EQ(content.str().rfind("#C Generated by Pelk\n#vars [", 0), 0u) << content.str();
  EXPECT_NE(content.str().find("#coeffring modulo 7\n"), std::string::npos);
  EXPECT_NE(content.str().find("#properties [GB, DRLDRL(1,1), TRIANG]\n\n#list\n\n"), std::string::npos);
  std::ifstream again(std::string(dir) + "/c%s_" + std::to_string(after_first) + ".txt");
  EXPECT_FALSE(again.good());
  for (unsigned i = 1; i < 2 * after_first; ++i)
    std::remove((std::string(dir) + "/c%s_" + std::to_string(i) + ".txt").c_str());
  rmdir(dir);
}

}  // namespace

namespace {

// The library's Groebner driver on this instance gives the reduced basis
// that the plain computation gives.
TEST_F(Decomp_Test, LibraryBasesAgreeWithThePlainComputation) {
  std::mt19937 rng(5);
  init_SUCRE__DMP__DRLDRL__GFC();
  const Boolean saved = want_reduct;
  want_reduct = TRUE;
  for (auto [n, b] : std::vector<std::pair<int, int>>{{2, 1}, {3, 1}, {3, 2}}) {
    set_module_GFC(11);
    set_SUCRE__DMP__DRLDRL__GFC(n, b);
    for (int it = 0; it < 20; ++it) {
      const std::vector<Poly> F = random_system(rng, 1 + it % 2);
      List expected = small_gb::basis(F);
      List input = nullptr;
      for (Poly f : F) input = cons_List_DMP__DRLDRL__GFC(copy_DMP__DRLDRL__GFC(f), input);
      List got = Groebner_SUCRE__DMP__DRLDRL__GFC_d(input, 0, 0);
      std::multiset<std::vector<std::pair<long, Exps>>> a, e;
      const auto key = [](Poly p) {
        std::vector<std::pair<long, Exps>> k;
        for (const Term& t : terms(hMonic_DMP__DRLDRL__GFC(copy_DMP__DRLDRL__GFC(p)))) k.push_back({t.c, t.e});
        return k;
      };
      for (List c = got; c != nullptr; c = c->_rest) a.insert(key(c->_first));
      for (List c = expected; c != nullptr; c = c->_rest) e.insert(key(c->_first));
      EXPECT_FALSE(e.empty());
      EXPECT_EQ(a, e) << n << " " << b << " " << it;
    }
  }
  want_reduct = saved;
}

}  // namespace

namespace {

class Two_Steps_Test : public Decomp_Test {
 protected:
  void TearDown() override {
    want_graph = nullptr;
    graph_cmd = nullptr;
    want_avoid_first_gbasis = FALSE;
    want_decomp_immediate_save = FALSE;
    want_hilbert = FALSE;
    Decomp_Test::TearDown();
  }
  List split_system() {
    set_module_GFC(7);
    ring(2, 1);
    return small_gb::basis(
        {poly({{1, {1, 1}}, {-1, {0, 1}}}), poly({{1, {0, 2}}, {-1, {0, 1}}}), poly({{1, {7, 0}}, {-1, {1, 0}}})});
  }
  static std::string slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

TEST_F(Two_Steps_Test, PatternsAndGraphLinesPerComponent) {
  List G = split_system();
  char dir[] = "/tmp/lextriXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string graph = std::string(dir) + "/graph";
  std::vector<char> graph_name(graph.begin(), graph.end());
  graph_name.push_back('\0');
  char label[] = "run";
  // A pattern whose last "%" is not "%d" is refused; the minimal variant
  // rewrites res%d to res1.%d for the first component.
  char bad[] = "res%d%s";
  want_cut = bad;
  want_avoid_first_gbasis = TRUE;
  EXPECT_EQ(fatal_of([&] { decomp_2steps_minimal(G, 0); }), "Invalid cut file: res%d%s");
  const std::string pattern = std::string(dir) + "/res%d";
  std::vector<char> text(pattern.begin(), pattern.end());
  text.push_back('\0');
  want_cut = text.data();
  want_graph = graph_name.data();
  graph_cmd = label;
  want_hilbert = TRUE;
  EXPECT_EQ(decomp_2steps_minimal(G, 0), nullptr);
  // Two first-step components: the label and the pattern are left as
  // those of the last one.
  EXPECT_EQ(std::string(graph_cmd), "run/2");
  EXPECT_EQ(std::string(want_cut), std::string(dir) + "/res2.%d");
  // The first step keeps the whole input (k = 0 retains every polynomial):
  // its degree is that of the ideal, the 7 points x1 = 0 and the point
  // (1, 1).
  const std::string lines = slurp(graph);
  EXPECT_EQ(lines.rfind("component run 0,8 green\n", 0), 0u) << lines;
  EXPECT_NE(lines.find("component run/1 0,"), std::string::npos) << lines;
  EXPECT_NE(lines.find("component run/2 0,"), std::string::npos) << lines;
  std::remove(graph.c_str());
  rmdir(dir);
}

TEST_F(Two_Steps_Test, ImmediateSaveWritesTheFirstStep) {
  List G = split_system();
  char dir[] = "/tmp/lextriXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string pattern = std::string(dir) + "/c%d";
  std::vector<char> text(pattern.begin(), pattern.end());
  text.push_back('\0');
  want_cut = text.data();
  global_index_cut = 1;
  want_decomp_immediate_save = TRUE;
  EXPECT_EQ(decomp_2steps(G, 0), nullptr);
  EXPECT_GE(global_index_cut, 3u);
  for (unsigned i = 1; i < global_index_cut; ++i) {
    const std::string name = std::string(dir) + "/c" + std::to_string(i);
    EXPECT_NE(slurp(name).find("#list"), std::string::npos) << name;
    std::remove(name.c_str());
  }
  rmdir(dir);
}

}  // namespace

namespace {

// With want_rr a triangular component comes in its rational form (the
// univariate polynomial first), built on a copy: the input keeps its
// polynomials.
TEST_F(Decomp_Test, RationalFormOfTriangularComponents) {
  set_module_GFC(7);
  ring(2, 1);
  init_SUCRE__DMP__DRLDRL__GFC();
  set_SUCRE__DMP__DRLDRL__GFC(2, 1);
  const std::vector<Term> f = {{1, {0, 3}}, {-1, {0, 1}}, {1, {0, 0}}};
  List G = small_gb::basis({poly({{1, {1, 0}}, {-1, {0, 2}}}), poly(f)});
  std::vector<std::vector<Term>> before;
  for (List c = G; c != nullptr; c = c->_rest) before.push_back(terms(c->_first));
  want_rr = TRUE;
  List_List_DMP__DRLDRL__GFC comps = decomp_step1(G);
  want_rr = FALSE;
  ASSERT_NE(comps, nullptr);
  EXPECT_EQ(size_List_DMP__DRLDRL__GFC(comps->_first), 2);
  EXPECT_EQ(terms(comps->_first->_first), terms(poly(f)));
  std::vector<std::vector<Term>> after;
  for (List c = G; c != nullptr; c = c->_rest) after.push_back(terms(c->_first));
  EXPECT_EQ(after, before);
}

// With a leading extra variable (as -split and -var add) the univariate
// polynomial is still in the last variable: the rational form and its
// inverse both take the derivative by it.  For x - 2t - 3, t^2 - t - 1
// modulo 65521, with f' made monic t - 1/2: x + NF(-(2t + 3)(t - 1/2)) =
// x - 4t - 1/2, and back to x - 2t - 3.
TEST_F(Decomp_Test, RationalFormWithALeadingExtraVariable) {
  init_SUCRE__DMP__DRLDRL__GFC();
  set_SUCRE__DMP__DRLDRL__GFC(3, 2);  // @ x | t
  const int saved = extra_nb_vars_DRLDRL;
  extra_nb_vars_DRLDRL = 1;
  const Poly f = poly({{1, {0, 0, 2}}, {-1, {0, 0, 1}}, {-1, {0, 0, 0}}});
  const Poly g = poly({{1, {0, 1, 0}}, {-2, {0, 0, 1}}, {-3, {0, 0, 0}}});
  const Poly rur = poly({{1, {0, 1, 0}}, {-4, {0, 0, 1}}, {32760, {0, 0, 0}}});  // -1/2 = 32760
  bool done = false;
  List R = nullptr;
  List T = cons_List_DMP__DRLDRL__GFC(X::copy_poly(g), cons_List_DMP__DRLDRL__GFC(X::copy_poly(f), nullptr));
  const std::string fatal = fatal_of([&] { R = rational_form(T, &done); });
  extra_nb_vars_DRLDRL = saved;
  ASSERT_EQ(fatal, "");
  ASSERT_TRUE(done);
  ASSERT_EQ(size_List_DMP__DRLDRL__GFC(R), 2);
  EXPECT_EQ(terms(R->_first), terms(f));
  EXPECT_EQ(terms(R->_rest->_first), terms(rur));
  extra_nb_vars_DRLDRL = 1;
  List back = nullptr;
  const std::string unform_fatal = fatal_of([&] { back = GSL_unform(R); });
  extra_nb_vars_DRLDRL = saved;
  ASSERT_EQ(unform_fatal, "");
  ASSERT_EQ(size_List_DMP__DRLDRL__GFC(back), 2);
  EXPECT_EQ(terms(back->_first), terms(g));
  EXPECT_EQ(terms(back->_rest->_first), terms(f));
}

}  // namespace
