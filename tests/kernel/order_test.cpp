// The monomial orders against an unpacked reference on random exponent
// vectors.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "admin/files.h"
#include "kernel_support.h"
#include "src/kernel/BigDDexp.h"
#include "src/kernel/BigDexp.h"
#include "src/kernel/BigLexp.h"

namespace {

using Exps = std::vector<unsigned>;

int sign(long v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
unsigned degree(const Exps& x) { return std::accumulate(x.begin(), x.end(), 0u); }

// The order as the documented layout and rules describe it, on plain
// exponent vectors.
struct Dexp_Reference {
  using Layout = BigDexp_Layout;
  // Packs two 16-bit halves per word: word 0 holds the total degree above the last variable, and
  // the others run down to x0. For n = 3 the words are degree|x2 and x1|x0; for n = 4 they are
  // degree|x3, x2|x1 and x0|0.
  static std::vector<std::uint32_t> words(const Exps& x) {
    const int n = static_cast<int>(x.size());
    std::vector<std::uint32_t> w(static_cast<size_t>((n >> 1) + 1), 0);
    w[0] = (degree(x) << 16) | x[n - 1];
    for (int k = 1; k < static_cast<int>(w.size()); ++k) {
      // The index guards matter at the last word: with an even n only x0 is left for its high
      // half, and the low half stays zero.
      if (n - 2 * k >= 0) w[k] |= x[n - 2 * k] << 16;
      if (n - 2 * k - 1 >= 0) w[k] |= x[n - 2 * k - 1];
    }
    return w;
  }
  // Equal degrees are decided by the last variable that differs, and the smaller exponent there
  // wins. {1,0,1} and {0,2,0} both have degree 2, but x2 is 1 against 0, so the result is -1.
  static int greater(const Exps& a, const Exps& b) {
    if (degree(a) != degree(b)) return degree(a) > degree(b) ? 1 : -1;
    for (int j = static_cast<int>(a.size()) - 1; j >= 0; --j)
      if (a[j] != b[j]) return a[j] < b[j] ? 1 : -1;
    return 0;
  }
  // Only the tie-break is turned round; the larger degree still wins. The result is therefore not
  // simply the negation of greater.
  static int rev_greater(const Exps& a, const Exps& b) {
    if (degree(a) != degree(b)) return degree(a) > degree(b) ? 1 : -1;
    for (int j = static_cast<int>(a.size()) - 1; j >= 0; --j)
      if (a[j] != b[j]) return a[j] > b[j] ? 1 : -1;
    return 0;
  }
};

// The lexicographic counterpart offers the same static members as Dexp_Reference, so that
// Order_Test can take either one. It stores no degree.
struct Lexp_Reference {
  using Layout = BigLexp_Layout;
  // Even variables go to the high half and odd ones to the low half, from x0 upwards, so n = 3
  // gives x0|x1 and x2|0. n must be at least 1, because n - 1 is unsigned and would wrap at 0.
  static std::vector<std::uint32_t> words(const Exps& x) {
    const size_t n = x.size();
    std::vector<std::uint32_t> w(((n - 1) >> 1) + 1, 0);
    for (size_t j = 0; j < n; ++j) w[j / 2] |= x[j] << (j % 2 == 0 ? 16 : 0);
    return w;
  }
  static int greater(const Exps& a, const Exps& b) {
    for (size_t j = 0; j < a.size(); ++j)
      if (a[j] != b[j]) return a[j] > b[j] ? 1 : -1;
    return 0;
  }
  static int rev_greater(const Exps& a, const Exps& b) { return -greater(a, b); }
};

// R supplies the plain reference and names the packed layout under test through R::Layout. The
// number of variables is set through static calls on M, so each test must call set_nb_var before
// it packs or compares anything.
template <class R>
class Order_Test : public Kernel_Test {
 protected:
  using M = Monomial_Order<typename R::Layout>;
  using Mono = std::vector<Order_Word>;

  void SetUp() override {
    Kernel_Test::SetUp();
    M::init();
  }
  // The buffer has the full TOV_MONOMIAL_WORDS whatever the variable count, and starts as zeros
  // because ranger sets one exponent at a time. Since the degree is never written here, the later
  // comparison with words() also checks that ranger keeps it up to date.
  static Mono pack(const Exps& x) {
    Mono e(TOV_MONOMIAL_WORDS, 0);
    for (size_t j = 0; j < x.size(); ++j) M::ranger(e.data(), x[j], static_cast<int>(j));
    return e;
  }
  static Exps unpack(const Mono& e) {
    Exps x(static_cast<size_t>(M::n()));
    for (int j = 0; j < M::n(); ++j) x[static_cast<size_t>(j)] = M::extraire(e.data(), j);
    return x;
  }
  // Draws each exponent from 0 to top inclusive. The generator has a fixed seed and belongs to the
  // fixture object, which is new for each test, so a failing round comes back on the next run.
  Exps random_exps(int n, unsigned top) {
    Exps x(static_cast<size_t>(n));
    for (unsigned& v : x) v = static_cast<unsigned>(rng_() % (top + 1));
    return x;
  }
  std::mt19937 rng_{99};
};

using References = ::testing::Types<Dexp_Reference, Lexp_Reference>;
TYPED_TEST_SUITE(Order_Test, References);

TYPED_TEST(Order_Test, LayoutComparisonsDivisibilityAndHashesMatchTheReference) {
  using M = typename TestFixture::M;
  // The counts mix odd and even values, so both full and half-filled last words occur; 1 is the
  // smallest count the references accept.
  for (int n : {1, 2, 3, 4, 7, 12}) {
    M::set_nb_var(n, 0, 0);
    for (int round = 0; round < 3000; ++round) {
      // Small exponents for many ties, large ones for the word arithmetic.
      const unsigned top = round % 3 == 0 ? 9000u / static_cast<unsigned>(n) : 2u;
      // With top = 9000 / n each vector has degree at most 9000 and the product b c at most 18000,
      // which stays below the exponent limit of 32767.
      const Exps a = this->random_exps(n, top), b = this->random_exps(n, top), c = this->random_exps(n, top);
      const auto A = this->pack(a), B = this->pack(b), C = this->pack(c);
      Exps bc(static_cast<size_t>(n));
      for (int j = 0; j < n; ++j) bc[j] = b[j] + c[j];

      const auto words = TypeParam::words(a);
      ASSERT_EQ(static_cast<int>(words.size()), M::words());
      // Comparing word by word pins the exact storage, which the round trip through unpack alone
      // would not: a consistent but different placement would pass that one.
      for (size_t k = 0; k < words.size(); ++k) ASSERT_EQ(static_cast<std::uint32_t>(A[k]), words[k]);
      ASSERT_EQ(this->unpack(A), a);
      ASSERT_EQ(M::totalDegree(A.data()), degree(a));

      ASSERT_EQ(M::greater(A.data(), B.data()), TypeParam::greater(a, b));
      // The three-argument form compares a with the product of b and c without the caller forming
      // it, so the reference gets the summed exponents bc.
      ASSERT_EQ(M::greater(A.data(), B.data(), C.data()), TypeParam::greater(a, bc));
      ASSERT_EQ(M::rev_greater(A.data(), B.data()), TypeParam::rev_greater(a, b));
      int lex = 0, gr2 = 0;
      // The cast comes before the subtraction because the exponents are unsigned: 1 - 2 would wrap
      // to a large positive number and give the wrong sign. The loop ends at the first variable
      // that differs.
      for (int j = 0; j < n && lex == 0; ++j) lex = sign(static_cast<long>(a[j]) - b[j]);
      // In both layouts greater2 is expected to be the exact opposite of the lexicographic result,
      // and 0 for equal monomials.
      gr2 = -lex;
      ASSERT_EQ(M::lex_greater(A.data(), B.data()), lex);
      ASSERT_EQ(M::greater2(A.data(), B.data()), gr2);

      bool divides = true;
      for (int j = 0; j < n; ++j) divides = divides && b[j] <= a[j];
      ASSERT_EQ(M::is_sub(A.data(), B.data()), divides);
      ASSERT_EQ(M::is_sub_intel(A.data(), B.data()), divides);
      // Random vectors with many variables seldom divide each other. The product b c is divisible
      // by b by construction, so the positive case is met in every round.
      ASSERT_TRUE(M::is_sub(this->pack(bc).data(), B.data()));
      // This variant leaves the last variable out: a = {1,0} and b = {1,5} pass here although b
      // does not divide a. For n = 1 nothing is compared and the answer is true.
      bool homog = true;
      for (int j = 0; j + 1 < n; ++j) homog = homog && b[j] <= a[j];
      ASSERT_EQ(M::is_homog_sub(A.data(), B.data()), homog);

      Exps lcm(a), gcd(a);
      for (int j = 0; j < n; ++j) lcm[j] = std::max(a[j], b[j]), gcd[j] = std::min(a[j], b[j]);
      typename TestFixture::Mono R(TOV_MONOMIAL_WORDS, 0);
      M::zsup(A.data(), B.data(), R.data());
      ASSERT_TRUE(M::eq(R.data(), this->pack(lcm).data()));
      M::zinf(A.data(), B.data(), R.data());
      ASSERT_TRUE(M::eq(R.data(), this->pack(gcd).data()));
      // R now holds b c, and the steps down to the subtraction rely on it, so it must not be
      // reused for another result in between.
      M::add(B.data(), C.data(), R.data());
      ASSERT_TRUE(M::eq(R.data(), this->pack(bc).data()));
      ASSERT_TRUE(M::eq(R.data(), B.data(), C.data()));
      // The four-argument form compares two products, here b c with R times 1; the all-zero
      // exponent vector is the monomial 1.
      ASSERT_TRUE(M::eq(B.data(), C.data(), R.data(), this->pack(Exps(a.size(), 0)).data()));
      typename TestFixture::Mono Q(TOV_MONOMIAL_WORDS, 0);
      M::sub(R.data(), C.data(), Q.data());
      ASSERT_TRUE(M::eq(Q.data(), B.data()));
      // is_sub_and_do divides in place, so it works on a copy: A is still needed for the hashes
      // below. The contents of D are checked only when the division succeeds.
      auto D = A;
      ASSERT_EQ(M::is_sub_and_do(D.data(), B.data()), divides);
      if (divides) {
        Exps q(a);
        for (int j = 0; j < n; ++j) q[j] -= b[j];
        ASSERT_EQ(this->unpack(D), q);
        ASSERT_EQ(M::totalDegree(D.data()), degree(q));
      }

      // Hashes from their definitions over the packed words.
      UI32 H = 5;
      // Each word is reduced before it is added. With at most 7 words for n = 12 the sum stays far
      // below 32 bits, so one final reduction is enough.
      for (int k = M::words() - 1; k >= 0; --k) H += words[k] % 16777213u;
      ASSERT_EQ(M::Hash(A.data(), 5), H % 16777213u);
      // Halfword h lies in word h / 2, the low half for an even h and the high half for an odd
      // one. Halfword 3 is the high half of word 1.
      const auto halves = [&](const std::vector<std::uint32_t>& w, int h) {
        return (w[h / 2] >> (h % 2 * 16)) & 0xFFFF;
      };
      const auto wbc = TypeParam::words(bc);
      const UI32 m = 1000003;
      // The hash runs from the highest halfword down to 0, shifting by 16 bits and reducing at
      // each step. The first halfword needs no reduction, being below 65536 and so below m. A
      // remainder can be up to 1000002, and shifting that by 16 passes 32 bits; the bits lost in
      // UI32 are part of the expected value, so widening the type here would change the result.
      UI32 h = halves(words, 2 * M::words() - 1), hp = halves(wbc, 2 * M::words() - 1);
      for (int k = 2 * M::words() - 2; k >= 0; --k) {
        h = ((h << 16) + halves(words, k)) % m;
        hp = ((hp << 16) + halves(wbc, k)) % m;
      }
      ASSERT_EQ(M::hash(A.data(), m), h);
      // The two-monomial form must give the hash of the product, that is, of the packed words of
      // bc, although only the factors are passed.
      ASSERT_EQ(M::hash(B.data(), C.data(), m), hp);
    }
  }
}

TYPED_TEST(Order_Test, PowersMainVariableSymmetryAndPermutation) {
  using M = typename TestFixture::M;
  M::set_nb_var(5, 0, 0);
  unsigned d = 0;
  // is_power returns the index of the only variable present and puts its exponent in d. The
  // monomial 1 and monomials in two or more variables give -1.
  EXPECT_EQ(M::is_power(this->pack({0, 0, 0, 0, 0}).data(), d), -1);
  EXPECT_EQ(M::is_power(this->pack({0, 0, 7, 0, 0}).data(), d), 2);
  EXPECT_EQ(d, 7u);
  EXPECT_EQ(M::is_power(this->pack({0, 0, 0, 0, 3}).data(), d), 4);
  EXPECT_EQ(M::is_power(this->pack({1, 0, 0, 0, 3}).data(), d), -1);
  EXPECT_EQ(M::is_power(this->pack({0, 1, 1, 0, 0}).data(), d), -1);
  EXPECT_EQ(M::mainVariable(this->pack({0, 0, 4, 1, 0}).data()), 3);
  EXPECT_EQ(M::mainVariable(this->pack({0, 0, 0, 0, 0}).data()), -1);
  // The accepted exponents never rise from one variable to the next, whereas the refused ones rise
  // from 0 to 2.
  EXPECT_TRUE(M::is_sym_orbit(this->pack({3, 3, 2, 0, 0}).data()));
  EXPECT_FALSE(M::is_sym_orbit(this->pack({3, 0, 2, 0, 0}).data()));
  // The argument 2 asks that the first two variables be absent; in the second case x1 has exponent
  // 1.
  EXPECT_TRUE(M::is_eliminated(this->pack({0, 0, 2, 0, 1}).data(), 2));
  EXPECT_FALSE(M::is_eliminated(this->pack({0, 1, 2, 0, 1}).data(), 2));

  // Exponent of variable j moves to variable perm[j]; a large exponent
  // moving onto another variable never passes through a larger degree.
  auto e = this->pack({30000, 0, 1, 2, 0});
  // The 30000 of x0 goes to x1, the 1 of x2 to x4 and the 2 of x3 to x2, which gives {0, 30000, 2,
  // 0, 1}.
  const int perm[5] = {1, 0, 4, 2, 3};
  M::permut(e.data(), perm);
  EXPECT_EQ(this->unpack(e), (Exps{0, 30000, 2, 0, 1}));
  EXPECT_EQ(M::totalDegree(e.data()), 30003u);

  auto s = this->pack({1, 2, 3, 4, 5});
  M::zscal(3, s.data());
  EXPECT_EQ(this->unpack(s), (Exps{3, 6, 9, 12, 15}));
  EXPECT_EQ(M::totalDegree(s.data()), 45u);
}

TYPED_TEST(Order_Test, ExponentsAndVariableCountsAreCheckedWhereTheyEnter) {
  using M = typename TestFixture::M;
  M::set_nb_var(3, 0, 0);
  auto e = this->pack({0, 0, 0});
  // The message counts variables from 1, so index 1 appears as variable 2.
  EXPECT_EQ(this->fatal_of([&] { M::ranger(e.data(), 32768, 1); }),
            "Exponent 32768 of variable 2 is too large (at most 32767)\n");
  // 40000 fits a UI16 but passes 32767, so reading exponents from memory has to make the same
  // check as ranger.
  const UI16 raw[3] = {1, 40000, 2};
  EXPECT_NE(this->fatal_of([&] { M::parse_memory(raw, e.data()); }), "");
  // Starts again from the monomial 1, whatever the refused calls left in e.
  M::null(e.data());
  M::ranger(e.data(), 32767, 1);
  EXPECT_EQ(M::extraire(e.data(), 1), 32767u);
  EXPECT_EQ(this->fatal_of([] { M::set_nb_var(2000, 0, 0); }),
            "Cannot handle 2000 variables: a monomial holds at most 255 words\n");
  EXPECT_NE(this->fatal_of([] { M::set_nb_var(-1, 0, 0); }), "");
  // A refused count must leave the current ring as it was, here with 3 variables.
  EXPECT_EQ(M::n(), 3);
  // 508 variables take 508 / 2 + 1 = 255 words in the degree layout and 507 / 2 + 1 = 254 in the
  // lexicographic one.
  M::set_nb_var(508, 0, 0);  // the largest counts that fit the scratch monomial
  EXPECT_LE(M::words(), TOV_MONOMIAL_WORDS);

  const UI16 back[3] = {4, 0, 9};
  M::set_nb_var(3, 0, 0);
  M::parse_memory(back, e.data());
  UI16 out[3];
  M::out_memory(out, e.data());
  EXPECT_EQ(std::vector<UI16>(out, out + 3), std::vector<UI16>(back, back + 3));
  EXPECT_EQ(M::totalDegree(e.data()), 13u);
}

// ---------------------------------------------------------------------------
// Cases of the two members by name.

class Named_Order_Test : public Kernel_Test {
 protected:
  // The rings, name tables and flags are globals that outlive a test, so each test begins by
  // putting them in a known state.
  void SetUp() override {
    Kernel_Test::SetUp();
    init_BigDexp();
    init_BigLexp();
    global_List_variables = nullptr;
    for (auto& name : Liste_variables_BigDexp) name = nullptr;
    for (auto& name : Liste_variables_BigLexp) name = nullptr;
    want_elim = FALSE;
  }
  void TearDown() override {
    // Tests point global_List_variables at arrays local to their bodies. Clearing it here keeps
    // later code from following a pointer to an array that is gone.
    global_List_variables = nullptr;
    for (auto& name : Liste_variables_BigDexp) name = nullptr;
    Kernel_Test::TearDown();
  }
  // Where a variable is stored depends on the current count, since the last variable shares word 0
  // with the degree. Call set_nb_var_BigDexp first, and do not keep a packed monomial across a
  // change of count.
  static std::vector<Order_Word> dexp(const Exps& x) {
    std::vector<Order_Word> e(TOV_MONOMIAL_WORDS, 0);
    for (size_t j = 0; j < x.size(); ++j) ranger_BigDexp(e.data(), x[j], static_cast<int>(j));
    return e;
  }
  static std::vector<Order_Word> lexp(const Exps& x) {
    std::vector<Order_Word> e(TOV_MONOMIAL_WORDS, 0);
    for (size_t j = 0; j < x.size(); ++j) ranger_BigLexp(e.data(), x[j], static_cast<int>(j));
    return e;
  }
};

// In a fresh process, where the set-up is the first initialisation.
TEST_F(Named_Order_Test, InitialisationLeavesFourVariables) {
  // The threadsafe style runs the test binary again for the child, so the child goes through SetUp
  // in a process where no other test has run.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit status carries both counts at once: 10 * 4 + 4 = 44.
  EXPECT_EXIT(std::exit(10 * Nombre_variables_BigDexp() + Nombre_variables_BigLexp()), ::testing::ExitedWithCode(44),
              "");
}

TEST_F(Named_Order_Test, SmallCases) {
  set_nb_var_BigDexp(3);
  // x0*x2 against x1^2: the last variable decides first.
  EXPECT_EQ(greater_BigDexp(dexp({1, 0, 1}).data(), dexp({0, 2, 0}).data()), -1);
  EXPECT_EQ(greater_BigDexp(dexp({2, 0, 0}).data(), dexp({1, 0, 0}).data()), 1);
  set_nb_var_BigLexp(3);
  // Degree plays no part here: {2,0,0} beats {1,5,5}, of degree 11, on x0 alone. The next pair is
  // the one the degree order decided the other way.
  EXPECT_EQ(greater_BigLexp(lexp({2, 0, 0}).data(), lexp({1, 5, 5}).data()), 1);
  EXPECT_EQ(greater_BigLexp(lexp({1, 0, 1}).data(), lexp({0, 2, 0}).data()), 1);

  set_nb_var_BigDexp(1);
  set_nb_var_BigLexp(1);
  EXPECT_EQ(internal_nb_block_BigDexp, 1);
  EXPECT_EQ(internal_nb_block_BigLexp, 1);
  EXPECT_EQ(internal_nb_dbl_block_BigDexp, 1);
  // Zero variables are a case of their own: n / 2 + 1 would give one word, but the count must be
  // 0.
  set_nb_var_BigDexp(0);
  EXPECT_EQ(internal_nb_block_BigDexp, 0);

  set_nb_var_BigDexp(4);
  const auto a = dexp({1, 2, 0, 3}), unit = dexp({0, 0, 0, 0});
  EXPECT_TRUE(is_sub_BigDexp(a.data(), a.data()));
  EXPECT_TRUE(is_sub_BigDexp(a.data(), unit.data()));
  EXPECT_FALSE(is_sub_BigDexp(unit.data(), a.data()));
  // These are halfword indices. With 4 variables x3 is the low half of word 0, index 0, and x0 the
  // high half of word 2, index 5.
  EXPECT_EQ(phys_index_BigDexp(3), 0);
  EXPECT_EQ(phys_index_BigDexp(0), 5);
}

// internal_count is the highest halfword index of the ring set last,
// 2 x words - 1, whichever member set it.
TEST_F(Named_Order_Test, TheHighestHalfwordIndexFollowsTheRingSetLast) {
  struct Case {
    void (*set)(int, int, int);
    int n, count;
  };
  // The members alternate because they share one global. Four variables need 3 words in the degree
  // layout, giving 5, but 2 in the lexicographic one, giving 3; an empty ring gives -1.
  for (const Case& c :
       {Case{set_nb_var_BigDexp, 4, 5}, Case{set_nb_var_BigLexp, 4, 3}, Case{set_nb_var_BigDexp, 5, 5},
        Case{set_nb_var_BigLexp, 5, 5}, Case{set_nb_var_BigLexp, 1, 1}, Case{set_nb_var_BigDexp, 0, -1}}) {
    c.set(c.n, 0, 0);
    EXPECT_EQ(internal_count, c.count) << c.n;
  }
}

TEST_F(Named_Order_Test, TheFastPermutationIsNotProvided) {
  set_nb_var_BigDexp(3);
  auto e = dexp({1, 2, 3}), h = dexp({0, 0, 0});
  const int perm[3] = {2, 0, 1};
  EXPECT_EQ(fatal_of([&] { permut_fast_BigDexp(e.data(), h.data(), perm); }), "permut_fast_BigDexp not implemented\n");
  EXPECT_EQ(fatal_of([&] { permut_fast_BigLexp(e.data(), h.data(), perm); }), "permut_fast_BigLexp not implemented\n");
}

TEST_F(Named_Order_Test, MemberDifferences) {
  set_nb_var_BigLexp(3);
  auto m = lexp({1, 2, 3});
  // Halfwords 0..3 hold 2, 1, 0, 3 before the call and 3, 0, 1, 2 after it.
  mirror_BigLexp(m.data());
  // Halfwords 0..3 reversed: x0 (halfword 1) lands on halfword 2, beyond
  // the variables; x1 (halfword 0) on halfword 3, where x2 is read; x2
  // (halfword 3) on halfword 0, where x1 is read.
  EXPECT_EQ(std::vector<unsigned>(
                {extraire_BigLexp(m.data(), 0), extraire_BigLexp(m.data(), 1), extraire_BigLexp(m.data(), 2)}),
            (std::vector<unsigned>{0, 3, 2}));
  unsigned d = 0;
  EXPECT_EQ(mainVariable_BigLexp(lexp({0, 4, 1}).data(), d), 2);
  EXPECT_EQ(d, 4u);
  EXPECT_EQ(totalDegree_BigLexp(lexp({0, 4, 1}).data()), 5u);

  set_nb_var_BigDexp(3);
  auto e = dexp({1, 2, 3});
  EXPECT_EQ(fatal_of([&] { mirror_BigDexp(e.data()); }), "Cas non traite dans mirror !\n");
  EXPECT_EQ(fatal_of([&] { mainVariable_BigDexp(e.data(), d); }), "Pas fait mainVariable_BigDexp !\n");
  EXPECT_EQ(fatal_of([&] { mainDegree_BigDexp(e.data()); }), "Pas fait mainDegree_BigDexp\n");
}

TEST_F(Named_Order_Test, DegreeOverflowWarnsOnce) {
  set_nb_var_BigDexp(3);
  const auto a = dexp({32767, 0, 0}), b = dexp({0, 32767, 0}), c = dexp({0, 0, 2});
  std::vector<Order_Word> ab(TOV_MONOMIAL_WORDS), r(TOV_MONOMIAL_WORDS);
  // This lcm has degree 32767 + 32767 = 65534, which still fits 16 bits. The next one adds x2^2
  // and reaches 65536, which does not.
  zsup_verif_BigDexp(a.data(), b.data(), ab.data());
  EXPECT_EQ(log(), "");
  zsup_verif_BigDexp(ab.data(), c.data(), r.data());
  EXPECT_EQ(log(), "#C Warning: Depassement du degre 65536 !");
  // The same overflow again must stay silent; log() returns only what was written since the last
  // call.
  zsup_verif_BigDexp(ab.data(), c.data(), r.data());
  EXPECT_EQ(log(), "");
}

TEST_F(Named_Order_Test, VariableNames) {
  char buf[16];
  set_nb_var_BigDexp(10);
  EXPECT_STREQ(affiche_variable(0, buf), "x1");
  EXPECT_STREQ(affiche_variable(9, buf), "x10");
  set_nb_var_BigDexp(9);
  EXPECT_STREQ(affiche_variable(0, buf), "a");
  EXPECT_STREQ(affiche_variable(8, buf), "i");
  // An entry of the member's own table replaces the default letter, and global_List_variables,
  // once set below, takes precedence over both: index 1 goes from b to y to v.
  Liste_variables_BigDexp[1] = const_cast<char*>("y");
  EXPECT_STREQ(affiche_variable(1, buf), "y");
  EXPECT_EQ(Hash_variable(1), Hash_String("y"));
  char* names[3] = {const_cast<char*>("u"), const_cast<char*>("v"), nullptr};
  global_List_variables = names;
  EXPECT_STREQ(affiche_variable(1, buf), "v");
  set_nb_var_BigDexp(3);
  // The third name is null and enters the hash as "?".
  EXPECT_EQ(Hash_domain_BigDexp(5), (5 + Hash_String("u") + Hash_String("v") + Hash_String("?")) % 16777213u);
}

TEST_F(Named_Order_Test, Printers) {
  set_nb_var_BigDexp(3);
  const auto e = dexp({2, 0, 1}), unit = dexp({0, 0, 0});
  Memory_Stream out;
  Fortran_Print f(out.file());
  fortran_BigDexp(f, e.data()) << ";";
  // The monomial 1 prints as nothing in this form, hence the two semicolons in a row; the pretty
  // printer below writes 1 instead.
  fortran_BigDexp(f, unit.data()) << ";";
  Vardo_Print v(out.file());
  vardo_BigDexp(v, e.data()) << ";";
  EXPECT_EQ(out.text(), "a^2*c;;a2c;");

  Memory_Stream tex;
  Tex_Print t;
  t.output_tex = tex.file();
  tex_BigDexp(t, e.data());
  EXPECT_EQ(tex.text(), "a^{2}\\,c");

  Memory_Stream lib;
  Lib_Print(lib.file()) << const_cast<int*>(e.data());
  EXPECT_EQ(lib.text(), "2 0 1 ");

  Memory_Stream raw;
  // rawOutput_BigDexp takes no stream and writes to the global Fortran printer, so that is
  // redirected for the call. It must be put back before raw closes its stream at the end of the
  // test.
  FILE* saved = Fortran._file;
  Fortran.attach(raw.file());
  rawOutput_BigDexp(e.data());
  Fortran.attach(saved);
  EXPECT_EQ(raw.text(), "<a^2c^1>");

  pretty_BigDexp(e.data());
  Pretty.flush();
  // The exponent 2 on the superscript line after a, a blank after c.
  EXPECT_EQ(log(), " 2  \na c \n    \n");
  zprint_BigDexp(e.data());
  Pretty.flush();
  // The middle line, (d=3)[1,0,2], is 12 characters wide, and the lines above and below are padded
  // to match. The exponents appear from the last variable to the first.
  const std::string blanks(12, ' ');
  EXPECT_EQ(log(), blanks + "\n(d=3)[1,0,2]\n" + blanks + "\n");
  zpretty_BigDexp(Pretty, unit.data());
  Pretty.flush();
  EXPECT_EQ(log(), " \n1\n \n");

  Memory_Stream vt;
  out_vardo_txt_BigDexp(Fortran_Print(vt.file()));
  EXPECT_EQ(vt.text(), "{\n 3,\n {C, {1, 1, 1}},\n {V, {1, 1, 1}},\n {N, {a, b, c}}\n}\n");
}

TEST_F(Named_Order_Test, VariableLines) {
  set_nb_var_BigDexp(4);
  // Variables named "?" or "@" are left out of the printed lists and assignments, but still count
  // in BigDexp(4).
  char* names[4] = {const_cast<char*>("x"), const_cast<char*>("?"), const_cast<char*>("@"), const_cast<char*>("z")};
  global_List_variables = names;
  afficherHeader_BigDexp(FALSE);
  display_list_of_vars_BigDexp();
  // The bar marks in the log where the variable list ends and the assignments begin.
  Output("|");
  assign_list_of_vars_BigDexp();
  afficherName_BigDexp();
  EXPECT_EQ(log(), "#vars [x,z]\n\nx,z|x:=Var(x);\nz:=Var(z);\nBigDexp(4)");
  info_BigDexp();
  EXPECT_EQ(err(), "#vars [x,z]\n\n");

  // The lexicographic member leaves out an eliminated block.
  set_nb_var_BigLexp(4);
  want_elim = TRUE;
  want_block = 1;
  display_list_of_vars_BigLexp();
  afficherHeader_BigLexp(FALSE);
  // With these two flags also set, the header lists x again although its block is eliminated.
  want_intersect = TRUE;
  want_quotient_display = TRUE;
  afficherHeader_BigLexp(FALSE);
  // SetUp resets only want_elim among these flags, so the others must be restored here or they
  // would carry over into later tests.
  want_intersect = FALSE;
  want_quotient_display = FALSE;
  want_elim = FALSE;
  want_block = -1;
  EXPECT_EQ(log(), "z#vars [z]\n\n#vars [x,z]\n\n");
}

// ---------------------------------------------------------------------------
// The two-block degree order against the rule it stands for: the first
// block's parts in degree reverse lexicographic order, then the second
// block's, on random exponent vectors for every split.

class Two_Block_Order_Test : public Kernel_Test {};

TEST_F(Two_Block_Order_Test, ComparisonsDivisibilityAndLcmMatchTheBlockRule) {
  using M = BigDDexp_Order;
  M::init();
  std::mt19937 rng(7);
  // Compares only the variables lo .. hi - 1, by their degree and then from the last one down. An
  // empty range gives 0, which is what the second block needs when b = n.
  const auto drl = [](const Exps& a, const Exps& b, int lo, int hi) {
    unsigned da = 0, db = 0;
    for (int j = lo; j < hi; ++j) da += a[j], db += b[j];
    if (da != db) return da > db ? 1 : -1;
    for (int j = hi - 1; j >= lo; --j)
      if (a[j] != b[j]) return a[j] < b[j] ? 1 : -1;
    return 0;
  };
  for (int n = 1; n <= 7; ++n) {
    for (int b = 1; b <= n; ++b) {
      M::set_nb_var(n, b, 0);
      ASSERT_EQ(M::first_block(), b);
      const auto pack = [&](const Exps& x) {
        std::vector<Order_Word> e(TOV_MONOMIAL_WORDS, 0);
        for (int j = 0; j < n; ++j) M::ranger(e.data(), x[j], j);
        return e;
      };
      for (int round = 0; round < 2000; ++round) {
        const unsigned top = round % 4 == 0 ? 9000u / static_cast<unsigned>(n) : 2u;
        Exps x(n), y(n), z(n), xz(n), lcm(n);
        for (int j = 0; j < n; ++j) {
          x[j] = rng() % (top + 1), y[j] = rng() % (top + 1), z[j] = rng() % (top + 1);
          xz[j] = x[j] + z[j], lcm[j] = std::max(x[j], y[j]);
        }
        const auto X = pack(x), Y = pack(y), Z = pack(z);
        for (int j = 0; j < n; ++j) ASSERT_EQ(M::extraire(X.data(), j), x[j]);
        // The second block is consulted only when the first one ties, however large its degree.
        const int expected = drl(x, y, 0, b) != 0 ? drl(x, y, 0, b) : drl(x, y, b, n);
        ASSERT_EQ(M::greater(X.data(), Y.data()), expected) << n << " " << b;
        // Here y is on the left and the product x z on the right, in the argument order of the
        // call below.
        const int product = drl(y, xz, 0, b) != 0 ? drl(y, xz, 0, b) : drl(y, xz, b, n);
        ASSERT_EQ(M::greater(Y.data(), X.data(), Z.data()), product);
        std::vector<Order_Word> R(TOV_MONOMIAL_WORDS, 0);
        M::add(X.data(), Z.data(), R.data());
        ASSERT_TRUE(M::eq(R.data(), pack(xz).data()));
        ASSERT_TRUE(M::is_sub(R.data(), Z.data()));
        bool divides = true;
        for (int j = 0; j < n; ++j) divides = divides && y[j] <= x[j];
        ASSERT_EQ(M::is_sub(X.data(), Y.data()), divides);
        M::zsup(X.data(), Y.data(), R.data());
        ASSERT_TRUE(M::eq(R.data(), pack(lcm).data()));
        ASSERT_EQ(M::totalDegree(X.data()), degree(x));
        bool free_of_first = true;
        for (int j = 0; j < b; ++j) free_of_first = free_of_first && x[j] == 0;
        // The one-argument form takes the block from the ring set above. When b = n only the
        // monomial 1 qualifies.
        ASSERT_EQ(M::is_eliminated(X.data()), free_of_first);
      }
    }
  }
  // A first block outside 1 .. n is refused; a product beyond the cells too.
  EXPECT_EQ(fatal_of([] { M::set_nb_var(3, 0, 0); }),
            "An elimination order needs a first block of 1 .. 3 variables, not 0\n");
  EXPECT_NE(fatal_of([] { M::set_nb_var(3, 4, 0); }), "");
  M::set_nb_var(3, 1, 0);
  std::vector<Order_Word> a(TOV_MONOMIAL_WORDS, 0), r(TOV_MONOMIAL_WORDS, 0);
  // With a first block of one variable, index 1 belongs to block 2. 20000 is accepted on its own,
  // but the square has degree 40000 in that block, so add has to check the sum.
  M::ranger(a.data(), 20000, 1);
  EXPECT_EQ(fatal_of([&] { M::add(a.data(), a.data(), r.data()); }),
            "Degree 40000 of block 2 is too large (at most 32767)\n");
}

}  // namespace
