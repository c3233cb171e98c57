// The prime-field plug-in driven as the host drives it.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "host_support.h"
#include "tesk/session.h"

namespace {

using host_test::read_basis;
using host_test::read_system;

using Send = int (*)(int, int, const int*, const int*);
using Receive = int (*)(int, int, int, int*, int*, int*);

// Each test gets a fixture, and so a Session, of its own. The member order matters: members are
// initialised in the order they are declared, and send and receive take their addresses from host.
class HostModp : public ::testing::Test {
 protected:
  tesk::Session host{QUARN_PLUGIN_MODP};
  // Nothing checks this cast, so Send and Receive must match the signatures of the plug-in's entry
  // points exactly; a changed parameter there has to be changed here by hand.
  Send send = reinterpret_cast<Send>(host.symbol("quarn_send_poly"));
  Receive receive = reinterpret_cast<Receive>(host.symbol("quarn_receive_poly"));
  TeskObj I(long v) { return host.integer(v); }
  TeskObj N(const char* s) { return TeskNewName(host.kernel(), s); }
  // Returns the text of the HostError, or the empty string when the call succeeds. A test that
  // expects a text therefore also fails when no error is raised.
  std::string error_of(const char* entry, std::vector<TeskObj> args) {
    try {
      host.call(entry, args);
    } catch (const tesk::HostError& e) {
      return e.what();
    }
    return "";
  }
  void init(int n1, int n2, int p) { host.call("quarn_gbasis_init", {I(n1), I(n2), I(0), I(p), I(0)}); }
  // The integer reply is the number of results, or a negative code: the interrupt test expects -2.
  // A HostError passes through to the caller.
  long compute() {
    TeskObj r = host.call("quarn_gbasis_compute", {N("t"), N("first"), N("nb"), I(0), I(0), I(1), I(0), I(0),
                                                   ToTeskString(host.kernel(), "x"), I(0), I(0)});
    return TeskToInteger32(host.kernel(), r);
  }
};

TEST_F(HostModp, ReferenceBasesExactly) {
  for (auto [in, gb] : std::vector<std::pair<const char*, const char*>>{
           {"katsura5_mod65521.in", "katsura5_mod65521.gb"},
           {"cyclic5_mod32003.in", "cyclic5_mod32003.gb"},
           // coefficients that vanish modulo 7, and a tail only the inter-reduction reduces
           {"tailreduce_mod7.in", "tailreduce_mod7.gb"}}) {
    tesk::System sys = read_system(in);
    auto ref = read_basis(gb, sys.vars);
    tesk::RunResult r = host.run(sys, tesk::RunOptions{});
    // Both sides go through the same normalisation with the same variables and field, so the two
    // are compared in one common form.
    EXPECT_EQ(tesk::normalised_basis(r.basis, sys.vars, sys.field), tesk::normalised_basis(ref, sys.vars, sys.field))
        << in;
    // Results come out monic.
    for (auto& p : r.basis) EXPECT_EQ(p[0].coef, 1);
  }
}

// Results handed over one by one as they are received are the kept basis,
// in the same order.
TEST_F(HostModp, ResultsHandedOverAsReceivedAreTheBasis) {
  tesk::System sys = read_system("katsura5_mod65521.in");
  tesk::RunResult kept = host.run(sys, tesk::RunOptions{});
  std::vector<std::string> seen, want;
  for (const tesk::Poly& p : kept.basis) want.push_back(tesk::format_poly(p, sys.vars));
  tesk::RunOptions opt;
  // With a callback set, the run hands over each polynomial instead of keeping it, so r.basis
  // stays empty. The text is made inside the callback, while the polynomial is at hand.
  opt.on_result = [&](tesk::Poly& p) { seen.push_back(tesk::format_poly(p, sys.vars)); };
  tesk::RunResult r = host.run(sys, opt);
  EXPECT_TRUE(r.basis.empty());
  EXPECT_EQ(seen, want);
}

TEST_F(HostModp, OtherPrimesAgreeWithTheIntegerBuildModuloThem) {
  tesk::Session over_q{QUARN_PLUGIN_INT};
  for (const char* name : {"katsura5.in", "cyclic5.in", "katsura4_elim.in", "noon3.in"}) {
    tesk::System sys = read_system(name);
    // The integer basis is computed once per system and then normalised modulo each prime. This
    // works only for primes that divide no leading coefficient of it; 7 is such a divisor for
    // katsura4_elim and is not in the list.
    tesk::RunResult q = over_q.run(sys, tesk::RunOptions{});
    for (unsigned long p : {65521ul, 32003ul, 7919ul, 101ul}) {
      tesk::System mod = sys;
      mod.field = p;
      tesk::RunResult r = host.run(mod, tesk::RunOptions{});
      EXPECT_EQ(tesk::normalised_basis(r.basis, sys.vars, p), tesk::normalised_basis(q.basis, sys.vars, p))
          << name << " modulo " << p;
    }
  }
}

// Keeps the polynomials in which no term uses one of the first n1 variables. With n1 = 1 and
// variables x, y, the polynomial x*y+1 is dropped for its first term and y^2+1 is kept. With n1 =
// 0 nothing is dropped.
std::vector<tesk::Poly> free_of_first_block(const std::vector<tesk::Poly>& basis, int n1) {
  std::vector<tesk::Poly> out;
  for (auto& p : basis) {
    bool ok = true;
    for (auto& t : p)
      for (int j = 0; j < n1; j++) ok &= t.exps[j] == 0;
    if (ok) out.push_back(p);
  }
  return out;
}

// The restriction of the reduced basis is the reduced basis of the
// eliminated ideal: against the reference modulo lucky primes, and against
// the whole basis of this build modulo 7, which divides a leading
// coefficient of the reference.
TEST_F(HostModp, EliminationKeepsTheSecondBlockOnly) {
  tesk::System sys = read_system("katsura4_elim.in");
  auto ref = free_of_first_block(read_basis("katsura4_elim.gb", sys.vars), sys.n1);
  // Two empty lists would compare equal and prove nothing.
  ASSERT_FALSE(ref.empty());
  tesk::RunOptions opt;
  opt.elim = true;
  for (unsigned long p : {65521ul, 32003ul, 7ul}) {
    sys.field = p;
    tesk::RunResult r = host.run(sys, opt);
    if (p != 7) {
      EXPECT_EQ(tesk::normalised_basis(r.basis, sys.vars, p), tesk::normalised_basis(ref, sys.vars, p))
          << "modulo " << p;
      continue;
    }
    // The same system is run without elimination and then filtered, which gives an expected value
    // that does not depend on the reference file.
    auto whole = free_of_first_block(host.run(sys, tesk::RunOptions{}).basis, sys.n1);
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(tesk::normalised_basis(r.basis, sys.vars, p), tesk::normalised_basis(whole, sys.vars, p));
  }
}

TEST_F(HostModp, InitArguments) {
  EXPECT_EQ(error_of("quarn_gbasis_init", {I(1), I(1), I(0), I(7)}), "5 arguments expected");
  EXPECT_EQ(error_of("quarn_gbasis_init", {I(1), I(1), I(0), I(7), I(0), I(0)}), "5 arguments expected");
  EXPECT_EQ(error_of("quarn_gbasis_init", {I(1), I(1), ToTeskString(host.kernel(), "x"), I(7), I(0)}),
            "integer expected for 3rd argument, instead got x");
  // 0 and 1 are no primes, 65536 is above the range, and 65535 = 3*5*17*257 and 91 = 7*13 are in
  // range but composite.
  for (long p : {0l, 1l, 65536l, 65535l, 91l})
    EXPECT_EQ(error_of("quarn_gbasis_init", {I(1), I(1), I(0), I(p), I(0)}),
              "the modulus must be a prime between 2 and 65535, got " + std::to_string(p));
  EXPECT_EQ(error_of("quarn_gbasis_compute", {I(1)}), "Incorrect number of arguments ! (C code)");
}

TEST_F(HostModp, SendingReducesMergesAndChecksExponents) {
  init(2, 0, 7);
  // 9x + 5x - 7y + 3: 14x vanishes modulo 7, so does -7y; 3 stays.
  int e1[] = {1, 0, 1, 0, 0, 1, 0, 0};
  // Exponents lie flat, two per term: e1 reads (1,0), (1,0), (0,1), (0,0), matching the four
  // coefficients in order.
  int c1[] = {9, 5, -7, 3};
  EXPECT_EQ(send(2, 4, e1, c1), 1);
  int e2[] = {0, 1, 1, 0};
  int c2[] = {7, 14};  // every coefficient vanishes: a polynomial without terms
  EXPECT_EQ(send(2, 2, e2, c2), 1);
  int e3[] = {128, 0};
  int c3[] = {1};
  EXPECT_EQ(send(2, 1, e3, c3), -1);  // does not fit an exponent slot
  // Each exponent fits a slot by itself; it is the sum 100 + 28 that goes past 127.
  int e4[] = {100, 28};
  EXPECT_EQ(send(2, 1, e4, c3), -1);  // degree 128
  int e5[] = {1, 0, 0};
  EXPECT_EQ(send(3, 1, e5, c3), -1);  // three exponents for two variables
  // -x + 2: one polynomial whose residue -1 is 6.
  int e6[] = {1, 0, 0, 0};
  int c6[] = {-1, 2};
  EXPECT_EQ(send(2, 2, e6, c6), 1);
  // The constant 3 sent first is invertible modulo 7, so the ideal is the whole ring and the basis
  // shrinks to the single polynomial 1.
  EXPECT_EQ(compute(), 1);
  // 99 is a marker that shows whether receive writes to next.
  int E[2], C[1], next = 99;
  EXPECT_EQ(receive(0, 2, 2, E, C, &next), -1);  // wrong number of terms
  EXPECT_EQ(receive(0, 2, 1, E, C, &next), 1);   // the constant 1: the whole ring
  EXPECT_EQ(C[0], 1);
  EXPECT_EQ(next, 99);                           // the last result leaves next alone
  EXPECT_EQ(receive(1, 2, 1, E, C, &next), -1);  // past the results
}

TEST_F(HostModp, ReceiveGivesMonicResiduesAndNext) {
  init(2, 0, 65521);
  int e1[] = {1, 0, 0, 0};  // 2x - 4
  int c1[] = {2, -4};
  int e2[] = {0, 1, 0, 0};  // 3y + 1
  int c2[] = {3, 1};
  ASSERT_EQ(send(2, 2, e1, c1), 1);
  ASSERT_EQ(send(2, 2, e2, c2), 1);
  EXPECT_EQ(compute(), 2);
  int E[4], C[2], next = -1;
  ASSERT_EQ(receive(0, 2, 2, E, C, &next), 1);
  // next is the term count of the following result, which the caller must pass to the next
  // receive.
  EXPECT_EQ(next, 2);
  EXPECT_EQ(C[0], 1);
  // Saved now, since the second receive overwrites C.
  int a = C[1];
  ASSERT_EQ(receive(1, 2, 2, E, C, &next), 1);
  std::vector<int> tails = {a, C[1]};
  // Sorted so that the test does not depend on the order of the two results. Modulo 65521, -2 is
  // 65519, and 1/3 is 43681 because 3*43681 = 131043 = 2*65521 + 1.
  std::sort(tails.begin(), tails.end());
  EXPECT_EQ(tails, (std::vector<int>{43681, 65519}));  // y + 1/3 and x - 2
}

TEST_F(HostModp, StepDegree128IsAHostErrorAndInterruptsGiveMinus2) {
  init(2, 0, 65521);
  // These are x^64*y - 1 and x*y^64 - 1. Each has degree 65 and is accepted by send, but the least
  // common multiple of their leading terms is x^64*y^64, of degree 128.
  int e1[] = {64, 1, 0, 0}, e2[] = {1, 64, 0, 0};
  int c[] = {1, -1};
  ASSERT_EQ(send(2, 2, e1, c), 1);
  ASSERT_EQ(send(2, 2, e2, c), 1);
  try {
    compute();
    ADD_FAILURE() << "no error";
  } catch (const tesk::HostError& e) {
    EXPECT_STREQ(e.what(), "You should recompile with BIGNNI=1 (degree =128)\n"
                           "This build computes up to degree 127; this step has degree 128.\n");
  }
  tesk::System sys = read_system("cyclic5_mod32003.in");
  // A new init after the failed computation must leave the plug-in usable in the same session.
  init(sys.n1, sys.n2, 32003);
  int ex[] = {1, 0, 0, 0, 0};
  int one[] = {1};
  ASSERT_EQ(send(5, 1, ex, one), 1);
  // raise returns only after the handler has run, so the interrupt is already noted when compute
  // starts. Without a handler in place the signal would end the test program.
  raise(SIGINT);
  EXPECT_EQ(compute(), -2);
  // A complete run afterwards shows that the interrupt does not linger.
  tesk::RunResult r = host.run(sys, tesk::RunOptions{});
  EXPECT_EQ(r.count, 20);
}

// A polynomial the plug-in refuses for an exponent or a degree above 127 is
// named with the limit; a term that vanishes modulo p does not count for the
// degree.
TEST_F(HostModp, RefusedPolynomialsNameTheLimit) {
  struct Case {
    const char* second;
    const char* error;  // "" when accepted
  };
  for (const Case& c : {Case{"x^128+y",
                             "quarn_send_poly refused polynomial 2 (code -1): its exponent 128 of x is above "
                             "127, the largest exponent of the prime-field build"},
                        Case{"x^64*y^64+1",
                             "quarn_send_poly refused polynomial 2 (code -1): its total degree 128 is "
                             "above 127, the largest degree of the prime-field build"},
                        Case{"7*x^64*y^64+y^2", ""}}) {
    tesk::System sys;
    sys.vars = {"x", "y"};
    sys.n1 = 2;
    sys.field = 7;
    sys.polys = {tesk::parse_poly("x-1", sys.vars, 1, 1000), tesk::parse_poly(c.second, sys.vars, 2, 1000)};
    std::string error;
    try {
      host.run(sys, tesk::RunOptions{});
    } catch (const tesk::HostError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error) << c.second;
  }
  host.take_console();
}

// The Hilbert entry is not interrupted: with the stop flag set it gives its
// results (x^2, y^3: the numerator 1 - T^2 - T^3 + T^5 of four terms) and
// leaves the flag for the next compute to report.
TEST_F(HostModp, TheHilbertEntryIgnoresTheStopFlag) {
  init(2, 0, 65521);
  int e1[] = {2, 0}, e2[] = {0, 3};
  int one[] = {1};
  ASSERT_EQ(send(2, 1, e1, one), 1);
  ASSERT_EQ(send(2, 1, e2, one), 1);
  raise(SIGINT);
  TeskObj r = host.call("quarn_hilbert_compute", {N("t"), N("first"), N("nb"), I(0), I(0), I(1), I(0), I(0),
                                                  ToTeskString(host.kernel(), "x"), I(0), I(0)});
  EXPECT_EQ(TeskToInteger32(host.kernel(), r), 4);
  EXPECT_EQ(compute(), -2);
}

}  // namespace
