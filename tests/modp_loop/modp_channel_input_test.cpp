// Channel input the loop must not trust: polynomials whose terms come out
// of order or with zero coefficients, found by fuzzing the loop.
#include <gtest/gtest.h>

#include <vector>

#include "modp_loop_support.h"

namespace {

class Modp_Channel_Input : public Modp_Loop {
 protected:
  // One term as the protocol writes it: tag, coefficient, monomial.
  void term(Messages tag, UI32 c, std::vector<UI16> e) {
    word(tag);
    word(MSG_TOV_GF);
    word(c);
    word(MSG_TOV_DIRPCAT);
    writer_->ecrires(e.data(), static_cast<int>(2 * e.size()));
  }
};

// x y - y, y^2 - y, x^7 - x modulo 7, each sent as a polynomial that
// claims to be sorted (no NEED_SORT): the terms ascending, a term with a
// zero coefficient (7) and a repeated monomial.  The loop used to take the
// terms as they came, and the basis computation then reduced forever.
TEST_F(Modp_Channel_Input, UnsortedTermsAndZeroCoefficientsAreMergedIn) {
  word(MSG_TOV_GROEBNER);
  *writer_ << 0;
  word(MSG_TOV_Begin);
  term(MSG_TOV_GDMP, 6, {0, 1});       // -y
  term(MSG_TOV_GDMP, 7, {3, 3});       // 0 x^3 y^3
  term(MSG_TOV_LAST_GDMP, 1, {1, 1});  // x y
  term(MSG_TOV_GDMP, 1, {0, 2});
  term(MSG_TOV_GDMP, 3, {0, 1});
  term(MSG_TOV_LAST_GDMP, 3, {0, 1});  // y^2 + 6 y
  term(MSG_TOV_GDMP, 7, {9, 0});       // a zero head term
  term(MSG_TOV_GDMP, 6, {1, 0});
  term(MSG_TOV_LAST_GDMP, 1, {7, 0});  // x^7 - x
  word(MSG_TOV_End);
  run();
  List basis = reply_list();
  reply_float();
  EXPECT_EQ(reply_int(), 8);
  List expected = split_basis();
  EXPECT_EQ(as_set(basis), as_set(expected));
  kill_all_List_DMP__DRLDRL__GFC(basis);
}

}  // namespace

namespace {

// A basis from a peer may hold the zero polynomial; the rational
// univariate form sorted it as if it had a leading monomial.
TEST_F(Modp_Loop, GslOnABasisWithAZeroPolynomial) {
  modp_server::replace_basis(cons_List_DMP__DRLDRL__GFC(
      poly({{1, {7, 0}}, {-1, {1, 0}}}),
      cons_List_DMP__DRLDRL__GFC(nullptr, cons_List_DMP__DRLDRL__GFC(poly({{1, {1, 1}}, {-1, {0, 1}}}), nullptr))));
  execute(MSG_TOV_GSL);
  List r = reply_list();
  reply_float();
  EXPECT_EQ(as_set(r), as_set(modp_server::last_basis));
  kill_all_List_DMP__DRLDRL__GFC(r);
}

}  // namespace
