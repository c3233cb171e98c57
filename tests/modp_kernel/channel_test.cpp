// The channel forms of the prime-field instance: the ring description, and
// polynomials written and read back, with coefficients reduced on the way
// in.
#include <gtest/gtest.h>

#include <vector>

#include "../kernel/channel_pair.h"
#include "modp_support.h"

namespace {

class Modp_Channel_Test : public Channel_Pair<Modp_Test> {
 protected:
  std::vector<UI32> sent_words() {
    const std::vector<unsigned char> b = sent_bytes();
    std::vector<UI32> w;
    for (size_t i = 0; i + 3 < b.size(); i += 4)
      w.push_back((UI32{b[i]} << 24) | (UI32{b[i + 1]} << 16) | (UI32{b[i + 2]} << 8) | UI32{b[i + 3]});
    return w;
  }
};

TEST_F(Modp_Channel_Test, RingDescription) {
  set_module_GFC(31991);
  ring(5, 2);
  out_domain_protocol_DMP__DRLDRL__GFC(*writer_);
  EXPECT_EQ(sent_words(), (std::vector<UI32>{85, 5, 2, 9, 31991}));
}

TEST_F(Modp_Channel_Test, PolynomialsRoundTrip) {
  set_module_GFC(7);
  ring(3, 1);
  Poly p = poly({{3, {1, 0, 2}}, {6, {0, 1, 0}}, {1, {0, 0, 0}}});
  out_protocol_DMP__DRLDRL__GFC(*writer_, p, FALSE);
  writer_->flush();
  Messages m;
  *reader_ >> m;
  EXPECT_EQ(terms(X::read(*reader_, m)), terms(p));

  // A residue of 9 arrives as 2.
  *writer_ << MSG_TOV_LAST_GDMP << MSG_TOV_GF;
  const UI32 nine = 9;
  writer_->ecrirei(&nine, 4);
  *writer_ << MSG_TOV_DIRPCAT;
  const UI16 e[3] = {0, 1, 0};
  writer_->ecrires(e, 6);
  writer_->flush();
  *reader_ >> m;
  EXPECT_EQ(terms(X::read(*reader_, m)), (std::vector<Term>{{2, {0, 1, 0}}}));
}

// A coefficient word is a signed integer, reduced into [0, p).
TEST_F(Modp_Channel_Test, CoefficientWordIsReduced) {
  set_module_GFC(7);
  const UI32 w[2] = {9, static_cast<UI32>(-3)};
  writer_->ecrirei(w, 8);
  writer_->flush();
  GFC a, b;
  read_QFGFC(*reader_, a);
  read_QFGFC(*reader_, b);
  EXPECT_EQ(coerce_unsigned(a), 2u);
  EXPECT_EQ(coerce_unsigned(b), 4u);
}

}  // namespace
