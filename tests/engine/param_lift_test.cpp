// Lifting of a univariate parametrisation: interpolation of a rational
// function from samples modulo each prime, its printed lift, and the
// property test on residue vectors.
#include <functional>

#include "chinese.h"
#include "display.h"
#include "display_width.h"
#include "harness.h"
#include "integers.h"
#include "param_lift.h"
#include "residues.h"

using namespace quarn_test;

namespace {

constexpr UI32 P0 = 4294967291u, P1 = 4294967279u, P2 = 4294967231u;

// A value at an abscissa, modulo a prime.
using Fn = std::function<UI32(UI32 x, UI32 p)>;

UI32 linear(UI32 a, UI32 b, UI32 x, UI32 p) { return (UI32)(((UI64)a * x + b) % p); }
UI32 one_over_x_plus_1(UI32 x, UI32 p) { return inv_Dom(x + 1, p); }

class ParamLift : public ::testing::Test {
 protected:
  void SetUp() override {
    setup_engine(1, 0, {P0, P1, P2});
    QUARN(enter_INT)();
    init_Lift_INT();  // the lifting state of the three distinct primes
    saved_primes_ = QUARN(Primes);
    saved_raw_ = want_raw_param;
    saved_tesk_ = want_tesk_syntax;
    use_test_host(4);
    QUARN(taille_maxi) = 0;
  }
  void TearDown() override {
    QUARN(Primes) = saved_primes_;
    QUARN(vectorize) = QUARN(maxi_vectorize) = 3;
    want_raw_param = saved_raw_;
    want_tesk_syntax = saved_tesk_;
    want_denom_coeff_only = 0;
    QUARN(exit_INT)();
  }
  // Slots of the batch: the given primes, each repeated for its group;
  // samples at abscissas 1, 2, ... of each group.
  void slots(std::vector<std::pair<UI32, UI32>> groups, const Fn& f) {
    slot_primes_.clear();
    x_.clear();
    f_.clear();
    for (auto [p, g] : groups)
      for (UI32 i = 0; i < g; i++) {
        slot_primes_.push_back(p);
        x_.push_back(i + 1);
        f_.push_back(f(i + 1, p));
      }
    QUARN(Primes) = slot_primes_.data();
    QUARN(vectorize) = QUARN(maxi_vectorize) = (UI32)slot_primes_.size();
  }
  void slots(UI32 g, const Fn& f) { slots({{P0, g}, {P1, g}, {P2, g}}, f); }
  int lift() { return QUARN(param_lift)(x_.data(), f_.data()); }
  std::string take() {
    std::string s = console_text();
    console_text().clear();
    return s;
  }

  UI32* saved_primes_;
  int saved_raw_, saved_tesk_;
  std::vector<UI32> slot_primes_, x_, f_;
};

TEST_F(ParamLift, LinearFunctions) {
  // 3X + 5 interpolates as (X + 5/3) / (1/3): not normalised.
  slots(5, [](UI32 x, UI32 p) { return linear(3, 5, x, p); });
  EXPECT_EQ(lift(), 1);
  EXPECT_EQ(take(), "[0][0][0](z+(5/3))/((1/3))");
  EXPECT_EQ(QUARN(taille_maxi), 2.0);
  want_denom_coeff_only = 1;
  EXPECT_EQ(lift(), 1);
  EXPECT_EQ(take(), "[0][0][0](1/3)");
  want_denom_coeff_only = 0;
  // X + 2: the denominator is 1, the numerator comes alone.
  slots(7, [](UI32 x, UI32 p) { return linear(1, 2, x, p); });
  const char* saved = QUARN(param_variable);
  QUARN(param_variable) = "t";
  EXPECT_EQ(lift(), 1);
  QUARN(param_variable) = saved;
  EXPECT_EQ(take(), "[0][0][0]t+2");
}

TEST_F(ParamLift, OneOverXPlusOne) {
  for (UI32 g : {6u, 9u}) {
    slots(g, one_over_x_plus_1);
    EXPECT_EQ(lift(), 1) << g;
    EXPECT_EQ(take(), "[0][0][0]1/(z+1)") << g;
    EXPECT_EQ(QUARN(taille_maxi), 3.0);
  }
  // The residues themselves, in host syntax.
  want_raw_param = 1;
  want_tesk_syntax = 1;
  EXPECT_EQ(lift(), 1);
  EXPECT_EQ(take(), "[0][0][0]1/([1,1,1]*z+[1,1,1])");
}

TEST_F(ParamLift, TooFewSamplesGiveNoInterpolant) {
  slots(3, [](UI32 x, UI32 p) { return linear(3, 5, x, p); });
  EXPECT_EQ(lift(), 0);
  EXPECT_EQ(take(), "NYA");
  slots(5, one_over_x_plus_1);  // needs six
  EXPECT_EQ(lift(), 0);
  EXPECT_EQ(take(), "[0]NYA");
  slots({}, one_over_x_plus_1);
  EXPECT_EQ(lift(), 0);
  EXPECT_EQ(take(), "NYA");
}

TEST_F(ParamLift, Errors) {
  slots({{P0, 5}, {P1, 4}, {P2, 5}}, one_over_x_plus_1);
  const UI32* x = x_.data();
  const UI32* f = f_.data();
  EXPECT_EQ(fatal_of([&] { QUARN(param_lift)(x, f); }), "Cas pas fait dans param_lift\n");
  slots(6, one_over_x_plus_1);
  x_[8] = x_[7];  // two equal abscissas for the second prime
  x = x_.data();
  f = f_.data();
  EXPECT_EQ(fatal_of([&] { QUARN(param_lift)(x, f); }), "incoherence dans data: 2 = 2\n");
  // Groups of other primes than those the coefficients are lifted with.
  slots({{P0, 6}, {P2, 6}, {P1, 6}}, one_over_x_plus_1);
  x = x_.data();
  f = f_.data();
  EXPECT_EQ(fatal_of([&] { QUARN(param_lift)(x, f); }),
            "param_lift: the 3 groups of samples are not those of the 3 primes of the lift\n");
  slots({{P0, 6}, {P1, 6}}, one_over_x_plus_1);
  x = x_.data();
  f = f_.data();
  EXPECT_EQ(fatal_of([&] { QUARN(param_lift)(x, f); }),
            "param_lift: the 2 groups of samples are not those of the 3 primes of the lift\n");
  // Shown as residues, nothing is lifted and any primes will do.
  want_raw_param = 1;
  take();
  EXPECT_EQ(lift(), 1);
  EXPECT_EQ(take(), "[0][0]1/(<1 1 >*z+<1 1 >)");
}

TEST_F(ParamLift, InterpolationModuloOnePrime) {
  UI32 x[] = {1, 2, 3, 4, 5}, f[5];
  for (int i = 0; i < 5; i++) f[i] = linear(3, 5, x[i], P0);
  UI32 N[5], D[5], dn = 9, dd = 9;
  ASSERT_EQ(internal_param_lift(x, f, 5, P0, N, D, &dn, &dd), 1);
  UI32 third = inv_Dom(3, P0);
  EXPECT_EQ(dn, 1u);
  EXPECT_EQ(dd, 0u);
  EXPECT_EQ(N[1], 1u);
  EXPECT_EQ(N[0], (UI32)((UI64)5 * third % P0));
  EXPECT_EQ(D[0], third);
  for (int i = 2; i < 5; i++) EXPECT_EQ(N[i], 0u);
  EXPECT_EQ(internal_param_lift(x, f, 3, P0, N, D, &dn, &dd), 0);
}

TEST_F(ParamLift, FindProperty) {
  UI32 ones[3] = {1, 1, 1}, other[3] = {1, 5, 1};
  UI32* all[] = {ones, ones};
  UI32* mixed[] = {ones, other};
  EXPECT_EQ(find_property(all, 2), 1);
  EXPECT_EQ(find_property(mixed, 2), 0);
  EXPECT_EQ(find_property(mixed, 1), 1);
  EXPECT_EQ(find_property(nullptr, 0), 1);
  UI32 with_two[] = {P0, 2, P2};
  QUARN(Primes) = with_two;
  EXPECT_EQ(find_property(all, 2), 0);
  EXPECT_EQ(find_property(all, -1), 1);
}

}  // namespace
