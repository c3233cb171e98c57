// The Groebner driver's ideal operations (intersection, quotient by a
// polynomial and by a list), the placeholder change of ordering and the
// chain of status printers.
#include <gtest/gtest.h>

#include <string>

#include "algo_support.h"

namespace {

// Variable 0 is the elimination variable t of the ideal operations; x and
// y are x1 and x2.
class Driver_Test : public Algo_Test {
 protected:
  void SetUp() override {
    Algo_Test::SetUp();
    want_elim = TRUE;
    want_block = 1;
  }
};

TEST_F(Driver_Test, IntersectionOfTwoPrincipalIdeals) {
  List r = intersect_SUCRE__DMP__BigDexp__VGF_dd(polys({"x1"}), polys({"x2"}));
  EXPECT_EQ(monic_set(r), monic_set({"x1*x2"}));
  r = intersect_SUCRE__DMP__BigDexp__VGF_dd(polys({"x1^2", "x2"}), polys({"x1", "x2^2"}));
  EXPECT_EQ(monic_set(r), monic_set({"x1^2", "x1*x2", "x2^2"}));
}

// Ideals that are neither monomial nor principal: the basis of (t I, (1 - t) J)
// must be taken in an order that eliminates t.  Expected bases from Singular
// (std(intersect(I, J)), std(quotient(I, J)) in dp).
TEST_F(Driver_Test, IntersectionAndQuotientOfGeneralIdeals) {
  // The two points (+-1, 1) and the two points (2, +-2).
  List r = intersect_SUCRE__DMP__BigDexp__VGF_dd(polys({"x1^2-1", "x2-1"}), polys({"x1-2", "x2^2-4"}));
  EXPECT_EQ(monic_set(r), monic_set({"x1*x2-x1-2*x2+2", "x1^2-x2^2", "x2^3-x2^2-4*x2+4"}));
  // A curve and a point of it: (x2 - 1)(x1 - 1) and the point (1, 1).
  r = intersect_SUCRE__DMP__BigDexp__VGF_dd(polys({"x1*x2-x1-x2+1"}), polys({"x1-1", "x2-1"}));
  EXPECT_EQ(monic_set(r), monic_set({"x1*x2-x1-x2+1"}));
  use(1, 4);
  r = quotient_SUCRE__DMP__BigDexp__VGF_dd(polys({"x1^2*x2-x3^3", "x1*x3^2-x2^2", "x2^3-x1*x3"}),
                                           polys({"x1*x2-x3", "x2+x3^2"}));
  EXPECT_EQ(monic_set(r), monic_set({"x1*x3^2-x2^2", "x2^3-x1*x3", "x1^2*x2-x3^3", "x1^3+x1*x2^2-x3^3-x1*x3",
                                     "x3^4-x2*x3^2-x1*x2+x2^2", "x2*x3^3-x1^2*x3+x1*x2*x3-x2^2*x3",
                                     "x2^2*x3^2+x1*x2^2-x3^3-x1*x3", "x1*x2^2*x3-x1*x2"}));
}

TEST_F(Driver_Test, IntersectionRefusesTheVariableItReserves) {
  EXPECT_EQ(fatal_of([&] { intersect_SUCRE__DMP__BigDexp__VGF_dd(polys({"x1"}), polys({"x0*x2+1"})); }),
            "intersect: the second ideal already uses variable 0, which the intersection reserves for its "
            "elimination\n");
  EXPECT_NE(fatal_of([&] { intersect_SUCRE__DMP__BigDexp__VGF_dd(polys({"x0"}), polys({"x2"})); }).find("first ideal"),
            std::string::npos);
}

TEST_F(Driver_Test, QuotientByAPolynomial) {
  List r = quotient_SUCRE__DMP__BigDexp__VGF_dd(polys({"x1^2", "x2"}), P("x1"));
  EXPECT_EQ(monic_set(r), monic_set({"x1", "x2"}));
  // A divisor that is not monic.
  r = quotient_SUCRE__DMP__BigDexp__VGF_dd(polys({"x1^2*x2-x1*x2"}), P("3*x1-3"));
  EXPECT_EQ(monic_set(r), monic_set({"x1*x2"}));
  // I : (0) is refused.
  EXPECT_EQ(fatal_of([&] { quotient_SUCRE__DMP__BigDexp__VGF_dd(polys({"x1"}), static_cast<Poly>(nullptr)); }),
            "quotient: I : (0) is not computed (the quotient by the zero ideal is the whole ring)\n");
  // The empty ideal: nothing to intersect, an exact division of nothing.
  want_quiet = FALSE;
  log();
  EXPECT_EQ(quotient_SUCRE__DMP__BigDexp__VGF_dd(nullptr, P("x1")), nullptr);
  EXPECT_NE(log().find("#C Exact division\n"), std::string::npos);
}

TEST_F(Driver_Test, QuotientByAList) {
  List r = quotient_SUCRE__DMP__BigDexp__VGF_dd(polys({"x1^2*x2", "x1*x2^2"}), polys({"x1", "x2"}));
  EXPECT_EQ(monic_set(r), monic_set({"x1*x2"}));
  EXPECT_EQ(err(), "#C Step 1\n#C Step 2\n");
  // Strict: only what is not already in I, reduced modulo I.
  want_quotient_strict = TRUE;
  r = quotient_SUCRE__DMP__BigDexp__VGF_dd(polys({"x1^2", "x2"}), polys({"x1"}));
  EXPECT_EQ(monic_set(r), monic_set({"x1"}));
  // An empty J gives the copy of I that strict mode keeps.
  r = quotient_SUCRE__DMP__BigDexp__VGF_dd(polys({"x1^2", "x2"}), static_cast<List>(nullptr));
  EXPECT_EQ(monic_set(r), monic_set({"x1^2", "x2"}));
  want_quotient_strict = FALSE;
  want_quotient_display = TRUE;
  EXPECT_EQ(fatal_of([&] {
              quotient_SUCRE__DMP__BigDexp__VGF_dd(polys({"x1"}), polys({"x1", "x2"}));
            }),
            "Cas pas fait display I:(...,...)\n");
}

TEST_F(Driver_Test, BasisWithoutInterReductionAndPlaceholders) {
  want_elim = FALSE;
  List r = NRGroebner_SUCRE__DMP__BigDexp__VGF_d(polys({"x0^2+x1", "x1+x2"}), 0, 0);
  EXPECT_EQ(texts(r), texts(polys({"x0^2+x1", "x1+x2"})));
  List l = polys({"x1"});
  EXPECT_EQ(FGLM(l), l);
  EXPECT_NE(log().find("FGLM pas fait !\n"), std::string::npos);
}

TEST_F(Driver_Test, StatusChain) {
  want_quiet = FALSE;  // the sugar package informs
  log();
  SUCRE__DMP__BigDexp__VGF_handler();
  const std::string text = log();
  const size_t a = text.find("Groebner package ok\n"), b = text.find("Algorithme du Sucre\n"),
               c = text.find("Polynomes(DMP__BigDexp__VGF) a coef ");
  EXPECT_EQ(a, 0u) << text;
  EXPECT_NE(b, std::string::npos) << text;
  EXPECT_LT(b, c) << text;
}

}  // namespace
