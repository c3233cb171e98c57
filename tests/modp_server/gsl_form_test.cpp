// The value form of the rational univariate form: short lists come back as
// they are or sorted, a shape basis becomes P and x + r(y) with
// Q(y0) x0 + r(y0) = 0 at every root y0 of P (Q the monic derivative), and
// a zero derivative is a clear error.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "../modp_kernel/modp_support.h"
#include "src/modp/NORMAL__DMP__DRLDRL__GFC.h"
#include "src/modp/SUCRE__DMP__DRLDRL__GFC.h"
#include "src/modp/server/commands.h"

namespace {

class Gsl : public Modp_Test {
 protected:
  void SetUp() override {
    Modp_Test::SetUp();
    init_SUCRE__DMP__DRLDRL__GFC();
    set_module_GFC(7);
    ring(2, 1);  // x > y, eliminating x
  }
  void TearDown() override {
    set_module_GFC(65521);
    Modp_Test::TearDown();
  }
  static long eval(Poly p, long x, long y) {
    long v = 0;
    for (const Term& t : terms(p)) {
      long m = t.c;
      for (unsigned i = 0; i < t.e[0]; ++i) m = m * x % 7;
      for (unsigned i = 0; i < t.e[1]; ++i) m = m * y % 7;
      v = (v + m) % 7;
    }
    return v;
  }
};

TEST_F(Gsl, ShortListsComeBackAsTheyAreOrSorted) {
  List one = list({poly({{1, {1, 0}}, {1, {0, 2}}, {3, {0, 0}}})});
  EXPECT_EQ(modp_server::GSL_form(one), one);
  // The smallest polynomial has two terms: the sorted copy.
  List two = list({poly({{1, {0, 2}}, {3, {0, 0}}}), poly({{1, {1, 0}}, {1, {0, 1}}})});
  List r = modp_server::GSL_form(two);
  ASSERT_NE(r, two);
  ASSERT_EQ(size_List_DMP__DRLDRL__GFC(r), 2);
  EXPECT_EQ(terms(r->_first), terms(two->_rest->_first));
  EXPECT_EQ(terms(r->_rest->_first), terms(two->_first));
  kill_all_List_DMP__DRLDRL__GFC(r);
  kill_all_List_DMP__DRLDRL__GFC(two);
  kill_all_List_DMP__DRLDRL__GFC(one);
}

TEST_F(Gsl, ShapeBasisOverTheDerivative) {
  // x - y^2 - 1 and P = (y - 1)(y - 2)(y - 3) = y^3 + y^2 + 4y + 1 modulo 7.
  List l = list({poly({{1, {1, 0}}, {-1, {0, 2}}, {-1, {0, 0}}}), poly({{1, {0, 3}}, {1, {0, 2}}, {4, {0, 1}}, {1, {0, 0}}})});
  const std::vector<Term> before = terms(l->_first);
  List r = modp_server::GSL_form(l);
  EXPECT_EQ(terms(l->_first), before);  // the list handed in is unchanged
  ASSERT_EQ(size_List_DMP__DRLDRL__GFC(r), 2);
  EXPECT_EQ(terms(r->_first), terms(l->_rest->_first));
  Poly h = r->_rest->_first;
  ASSERT_EQ(terms(h).front().e, (Exps{1, 0}));
  EXPECT_EQ(terms(h).front().c, 1);
  for (long y0 : {1, 2, 3}) {
    const long x0 = (y0 * y0 + 1) % 7;
    // Q = monic(3y^2 + 2y + 4) = y^2 + 3y + 6 (1/3 = 5 modulo 7).
    const long q = (y0 * y0 + 3 * y0 + 6) % 7;
    ASSERT_NE(q, 0);
    EXPECT_EQ((q * x0 + eval(h, 0, y0)) % 7, 0) << y0;
  }
  kill_all_List_DMP__DRLDRL__GFC(r);
  kill_all_List_DMP__DRLDRL__GFC(l);
}

TEST_F(Gsl, ZeroDerivativeIsAClearError) {
  // y^14 + y^7 + 1 has derivative 0 modulo 7.
  List l = list({poly({{1, {1, 0}}, {1, {0, 0}}}), poly({{1, {0, 14}}, {1, {0, 7}}, {1, {0, 0}}})});
  const std::string e = fatal_of([&] { kill_all_List_DMP__DRLDRL__GFC(modp_server::GSL_form(l)); });
  EXPECT_NE(e.find("derivative"), std::string::npos) << e;
  kill_all_List_DMP__DRLDRL__GFC(l);
}

// The way back from the rational univariate form inverts the derivative
// modulo the univariate polynomial.  Modulo 7: x + 6z^3 + 6z^2 + z + 5 and
// y + 6z^3 + z^2 over z^4 + z + 1 stand for x - z^2 - 1 and y - z^3 (by an
// independent computation of the inverse of the derivative); random shape
// bases come back from their rational form; a last polynomial that is not
// square-free is a clear error.
TEST_F(Gsl, BackToShapeForm) {
  ring(3, 2);
  const std::string names = "xyz";
  List rr = list({poly(std::string("z^4+z+1"), names), poly(std::string("x+6*z^3+6*z^2+z+5"), names),
                  poly(std::string("y+6*z^3+z^2"), names)});
  List back = GSL_unform(rr);
  ASSERT_EQ(size_List_DMP__DRLDRL__GFC(back), 3);
  EXPECT_EQ(terms(back->_first), terms(poly(std::string("x-z^2-1"), names)));
  EXPECT_EQ(terms(back->_rest->_first), terms(poly(std::string("y-z^3"), names)));
  EXPECT_EQ(terms(back->_rest->_rest->_first), terms(poly(std::string("z^4+z+1"), names)));
  EXPECT_EQ(terms(rr->_first), terms(poly(std::string("z^4+z+1"), names)));  // the list handed in is kept

  std::mt19937 rng(4);
  for (long p : {7L, 31991L}) {
    set_module_GFC(p);
    for (int it = 0; it < 20; ++it) {
      // f = the product of distinct z - r; x - a(z), y - b(z) of lower degree.
      std::vector<long> roots(static_cast<size_t>(p < 100 ? p : 100));
      for (size_t r = 0; r < roots.size(); ++r) roots[r] = static_cast<long>(r);
      std::shuffle(roots.begin(), roots.end(), rng);
      const int d = 3 + it % 3;
      Poly f = poly({{1, {0, 0, 0}}});
      for (int k = 0; k < d; ++k) f = mul_DMP__DRLDRL__GFC_dd(f, poly({{1, {0, 0, 1}}, {-roots[static_cast<size_t>(k)], {0, 0, 0}}}));
      std::vector<Term> a = {{1, {1, 0, 0}}}, b = {{1, {0, 1, 0}}};
      for (unsigned k = 0; k < static_cast<unsigned>(d); ++k) {
        a.push_back({static_cast<long>(rng() % 1000), {0, 0, k}});
        b.push_back({static_cast<long>(rng() % 1000), {0, 0, k}});
      }
      List shape = list({poly(a), poly(b), f});
      if (size_DMP__DRLDRL__GFC(f) < 3) continue;
      List there = modp_server::GSL_form(shape);
      List again = GSL_unform(there);
      ASSERT_EQ(size_List_DMP__DRLDRL__GFC(again), 3);
      for (List s = shape, t = again; s != nullptr; s = s->_rest, t = t->_rest)
        EXPECT_EQ(terms(t->_first), terms(s->_first)) << p << " " << it;
    }
  }
  set_module_GFC(7);
  // (z - 1)^2 (z - 2) = z^3 + 3z^2 + 5z + 5 modulo 7.
  List twice = list({poly(std::string("x+z"), names), poly(std::string("z^3+3*z^2+5*z+5"), names)});
  EXPECT_NE(fatal_of([&] { GSL_unform(twice); }).find("not square-free"), std::string::npos);
}

// The environment's prime: a number that is a prime below 65535, else a
// clear error; unset, the default prime.
TEST_F(Gsl, EnvironmentPrime) {
  setenv("TOVPRIME", "31991", 1);
  modp_server::install_environment_prime();
  EXPECT_EQ(characterisc_GFC(), 31991u);
  for (const char* bad : {"abc", "7x", "", "0", "91", "65537", "99999999999999"}) {
    setenv("TOVPRIME", bad, 1);
    EXPECT_NE(fatal_of([] { modp_server::install_environment_prime(); }), "") << bad;
    EXPECT_EQ(characterisc_GFC(), 31991u) << bad;
  }
  unsetenv("TOVPRIME");
  modp_server::install_environment_prime();
  EXPECT_EQ(characterisc_GFC(), DEFAULT_MODULE_GFC);
}

}  // namespace
