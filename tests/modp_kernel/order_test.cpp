// The two-block order: its byte layouts, and its comparisons, divisibility,
// lcm and gcd against an unpacked reference; the block set-up and the
// detection of degrees that the packed words cannot hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "modp_support.h"

namespace {

// Read from the ring in force, so the reference follows the latest ring() call.
int b_of() { return Ord::first_block(); }

// Block 0 is the first b exponents and block 1 the rest. With b equal to n block 1 is empty; it
// then has degree 0 and compares equal.
Exps block(const Exps& x, int k) {
  const int b = b_of();
  return k == 0 ? Exps(x.begin(), x.begin() + b) : Exps(x.begin() + b, x.end());
}

unsigned degree(const Exps& x) { return std::accumulate(x.begin(), x.end(), 0u); }

// Degree reverse lexicographic order on one block: the larger degree wins,
// then the smaller exponent of the last variable, and so on upwards.
int drl(const Exps& a, const Exps& b) {
  // For (2,0) against (1,1) the degrees tie at 2 and the last exponents are 0 and 1, so the first
  // monomial is the larger.
  if (degree(a) != degree(b)) return degree(a) > degree(b) ? 1 : -1;
  for (int j = static_cast<int>(a.size()) - 1; j >= 0; --j)
    if (a[j] != b[j]) return a[j] < b[j] ? 1 : -1;
  return 0;
}

// The second block counts only when the first one ties, whatever the total degrees are.
int reference_greater(const Exps& a, const Exps& b) {
  const int g = drl(block(a, 0), block(b, 0));
  return g != 0 ? g : drl(block(a, 1), block(b, 1));
}

// A plain function pointer is enough here, as a lambda without captures converts to it. b must be
// at least as long as a.
Exps pointwise(const Exps& a, const Exps& b, unsigned (*f)(unsigned, unsigned)) {
  Exps r(a.size());
  for (size_t j = 0; j < a.size(); ++j) r[j] = f(a[j], b[j]);
  return r;
}
unsigned max_of(unsigned x, unsigned y) { return x > y ? x : y; }
unsigned min_of(unsigned x, unsigned y) { return x < y ? x : y; }
unsigned sum_of(unsigned x, unsigned y) { return x + y; }

// True when b divides a. The order is the reverse of is_sub_DRLDRL, which takes the dividend
// first.
bool divides(const Exps& b, const Exps& a) {
  for (size_t j = 0; j < a.size(); ++j)
    if (b[j] > a[j]) return false;
  return true;
}

class Order_Test : public Modp_Test {};

TEST_F(Order_Test, ByteLayouts) {
  struct Case {
    // w1 is the number of words of the first block. Each block takes one degree byte plus one byte
    // per variable, rounded up to whole words: for n=6, b=2 that is 3 bytes in one word, then 5
    // bytes in two.
    int n, b, words, w1;
    std::vector<std::uint32_t> packed;  // of x_j = j + 1
  };
  // The top byte of a block's first word is its degree, and the variables follow downwards from
  // the last one. In 0x12060504 the degree 18 is 3+4+5+6, followed by x5=6, x4=5 and x3=4; x2=3
  // spills into the top byte of the next word.
  const std::vector<Case> cases = {
      // x1 at byte 2, x0 at byte 1, x5 at byte 6, x2 at byte 11.
      {6, 2, 3, 1, {0x03020100u, 0x12060504u, 0x03000000u}},
      // The second block is one word whose degree byte stays 0.
      {4, 4, 3, 2, {0x0A040302u, 0x01000000u, 0x00000000u}},
  };
  for (const Case& c : cases) {
    ring(c.n, c.b);
    EXPECT_EQ(Ord::words(), c.words);
    EXPECT_EQ(internal_nb_block_block1_DRLDRL, c.w1);
    EXPECT_EQ(internal_count, 4 * c.words - 1);
    EXPECT_EQ(nb_first_block_DRLDRL(), c.b);
    EXPECT_EQ(nb_second_block_DRLDRL(), c.n - c.b);
    Exps x(static_cast<size_t>(c.n));
    std::iota(x.begin(), x.end(), 1u);
    const auto e = mono(x);
    for (int k = 0; k < c.words; ++k) EXPECT_EQ(static_cast<std::uint32_t>(e[k]), c.packed[k]) << c.n << " " << k;
    EXPECT_EQ(totalDegree_DRLDRL(e.data()), degree(x));
    EXPECT_EQ(exps(e.data()), x);
  }
  // The loop ended in the ring (4,4), and the byte positions depend on the ring, so it is set
  // again.
  ring(6, 2);
  EXPECT_EQ(phys_index_DRLDRL(1), 2);
  EXPECT_EQ(phys_index_DRLDRL(0), 1);
  EXPECT_EQ(phys_index_DRLDRL(5), 6);
  EXPECT_EQ(phys_index_DRLDRL(2), 11);
}

TEST_F(Order_Test, OperationsAgreeWithUnpackedReference) {
  // The fixed seed makes a failure repeatable; ctx then names the ring and the iteration.
  std::mt19937 rng(7);
  const std::vector<std::pair<int, int>> rings = {{6, 2}, {4, 4}, {9, 3}, {5, 1}, {13, 8}};
  for (auto [n, b] : rings) {
    ring(n, b);
    // Small exponents keep each block degree under 127. The worst is y z with y = x z: at most
    // 6+2+2 in each of 8 variables, a degree of 80.
    std::uniform_int_distribution<unsigned> d(0, 6);
    for (int it = 0; it < 400; ++it) {
      Exps x(static_cast<size_t>(n)), y(static_cast<size_t>(n)), z(static_cast<size_t>(n));
      for (int j = 0; j < n; ++j) {
        x[j] = d(rng);
        y[j] = it % 3 == 0 ? x[j] : d(rng);  // equal blocks often
        // Integer division leaves 0, 1 or 2, mostly small shifts.
        z[j] = d(rng) / 3;
      }
      if (it % 5 == 0) y = pointwise(x, z, sum_of);  // divisible pairs often
      const auto ex = mono(x), ey = mono(y), ez = mono(z);
      const std::string ctx = "n=" + std::to_string(n) + " b=" + std::to_string(b) + " it=" + std::to_string(it);
      EXPECT_EQ(greater_DRLDRL(ex.data(), ey.data()), reference_greater(x, y)) << ctx;
      // The three-argument form compares x with the product y z.
      EXPECT_EQ(greater_DRLDRL(ex.data(), ey.data(), ez.data()), reference_greater(x, pointwise(y, z, sum_of))) << ctx;
      EXPECT_EQ(is_sub_DRLDRL(ex.data(), ey.data()), divides(y, x)) << ctx;
      EXPECT_EQ(is_sub_DRLDRL(ey.data(), ex.data()), divides(x, y)) << ctx;
      EXPECT_EQ(is_sub_intel_DRLDRL(ey.data(), ex.data()), divides(x, y)) << ctx;
      EXPECT_EQ(optim_DRLDRL(ex.data(), ey.data()), degree(x) == degree(y)) << ctx;
      // r serves three operations in turn and is compared in full, degree bytes included. These
      // must be summed anew: the lcm of (2,0) and (0,2) has degree 4, not the larger of the two
      // degrees.
      std::vector<Order_Word> r(TOV_MONOMIAL_WORDS, 0);
      zsup_DRLDRL(ex.data(), ey.data(), r.data());
      EXPECT_EQ(r, mono(pointwise(x, y, max_of))) << ctx;
      zinf_DRLDRL(ex.data(), ey.data(), r.data());
      EXPECT_EQ(r, mono(pointwise(x, y, min_of))) << ctx;
      add_DRLDRL(ex.data(), ez.data(), r.data());
      EXPECT_EQ(r, mono(pointwise(x, z, sum_of))) << ctx;
      // The division happens in place, so it works on a copy. The content of q is checked only
      // after a success.
      auto q = ey;
      const bool did = is_sub_and_do_DRLDRL(q.data(), ex.data());
      EXPECT_EQ(did, divides(x, y)) << ctx;
      if (did) {
        EXPECT_EQ(q, mono(pointwise(y, x, [](unsigned u, unsigned v) { return u - v; }))) << ctx;
      }
      std::vector<Order_Word> r1(TOV_MONOMIAL_WORDS, 0), r2(TOV_MONOMIAL_WORDS, 0);
      mainDegree_DRLDRL(r1.data(), r2.data(), ex.data());
      Exps x1 = x, x2 = x;
      // Variable j is cleared in the copy that must not hold it: x1 keeps the first block and x2
      // the second.
      for (int j = 0; j < n; ++j) (j < b ? x2 : x1)[j] = 0;
      EXPECT_EQ(r1, mono(x1)) << ctx;
      EXPECT_EQ(r2, mono(x2)) << ctx;
      // With its second block cleared, y divides x exactly when the first blocks divide, which is
      // all the call may look at.
      Exps y1 = y;
      for (int j = b; j < n; ++j) y1[j] = 0;
      EXPECT_EQ(is_block1_sub_DRLDRL(ex.data(), ey.data()), divides(y1, x)) << ctx;
    }
  }
}

TEST_F(Order_Test, EliminationAndPurePowers) {
  ring(3, 1);
  // First-block degree 1 against 0.
  EXPECT_EQ(greater_DRLDRL(mono({1, 0, 1}).data(), mono({0, 2, 0}).data()), 1);
  // Total degree 18 loses to degree 1, because the first blocks already differ.
  EXPECT_EQ(greater_DRLDRL(mono({1, 0, 0}).data(), mono({0, 9, 9}).data()), 1);
  EXPECT_TRUE(is_eliminated_DRLDRL(mono({0, 3, 1}).data()));
  EXPECT_FALSE(is_eliminated_DRLDRL(mono({1, 0, 0}).data()));
  unsigned d = 0;
  // The result is the index of the only variable present, with its exponent in d. A mixed monomial
  // and the constant 1 both give -1.
  EXPECT_EQ(is_power_DRLDRL(mono({0, 3, 0}).data(), d), 1);
  EXPECT_EQ(d, 3u);
  EXPECT_EQ(is_power_DRLDRL(mono({1, 0, 1}).data(), d), -1);
  EXPECT_EQ(is_power_DRLDRL(mono({0, 0, 0}).data(), d), -1);
}

TEST_F(Order_Test, FirstBlockFromEnvironment) {
  // A block length of 0 asks for the value of TOVBLOCK.
  setenv("TOVBLOCK", "2", 1);
  ring(3, 0);
  EXPECT_EQ(nb_first_block_DRLDRL(), 2);
  unsetenv("TOVBLOCK");
  EXPECT_EQ(fatal_of([] { ring(3, 0); }),
            "You must specify the length of the first block for an elimination order 3 blk=-1\n");
  // A single variable needs no block length, so the unset variable is no error here.
  ring(1, 0);
  EXPECT_EQ(nb_first_block_DRLDRL(), 0);
  // A block length outside the ring is refused, from the caller or the
  // environment.
  setenv("TOVBLOCK", "7", 1);
  EXPECT_EQ(fatal_of([] { ring(3, 0); }), "First block of 7 variables outside 0 .. 3\n");
  // TOVBLOCK is still 7, yet the message names -2: a nonzero argument takes precedence over the
  // environment.
  EXPECT_EQ(fatal_of([] { ring(3, -2); }), "First block of -2 variables outside 0 .. 3\n");
}

TEST_F(Order_Test, DegreesThatTheWordsCannotHoldAreFatal) {
  ring(4, 2);
  auto e = mono({0, 0, 0, 0});
  // Messages count variables from 1, so index 3 is variable 4.
  EXPECT_EQ(fatal_of([&] { Ord::ranger(e.data(), 128, 3); }),
            "Exponent 128 of variable 4 is too large (at most 127)\n");
  e = mono({100, 0, 0, 0});
  // 100 + 28 = 128: each exponent fits, but their block degree does not.
  EXPECT_EQ(fatal_of([&] { Ord::ranger(e.data(), 28, 1); }), "Degree 128 of block 1 is too large (at most 127)\n");
  e = mono({0, 0, 0, 100});
  EXPECT_EQ(fatal_of([&] { Ord::ranger(e.data(), 28, 2); }), "Degree 128 of block 2 is too large (at most 127)\n");
  std::vector<Order_Word> r(TOV_MONOMIAL_WORDS, 0);
  // Products and lcms, in either block, up to 255 (where the bytes would
  // still hold the value but the signed words no longer compare it).
  struct Case {
    Exps a, b;
    std::string fatal;
  };
  // The limit holds per block, so 127 in both blocks passes. Where exponent and degree both
  // overflow, as with 127 + 127, the exponent is the one reported.
  const std::vector<Case> products = {
      {{64, 63, 0, 0}, {1, 0, 0, 0}, "Degree 128 of block 1 is too large (at most 127)\n"},
      {{0, 0, 64, 63}, {0, 0, 0, 1}, "Degree 128 of block 2 is too large (at most 127)\n"},
      {{0, 0, 127, 0}, {0, 0, 127, 0}, "Exponent 254 of variable 3 is too large (at most 127)\n"},
      {{64, 63, 0, 0}, {0, 0, 64, 63}, ""},
  };
  for (const Case& c : products)
    EXPECT_EQ(fatal_of([&] { add_DRLDRL(mono(c.a).data(), mono(c.b).data(), r.data()); }), c.fatal);
  // An lcm never exceeds the larger input exponent, so only the block degree can overflow, as in
  // 127 + 1.
  const std::vector<Case> lcms = {
      {{127, 0, 0, 0}, {0, 1, 0, 0}, "Degree 128 of block 1 is too large (at most 127)\n"},
      {{0, 0, 100, 0}, {0, 0, 0, 100}, "Degree 200 of block 2 is too large (at most 127)\n"},
      {{127, 0, 0, 0}, {0, 0, 0, 127}, ""},
  };
  for (const Case& c : lcms) {
    EXPECT_EQ(fatal_of([&] { zsup_DRLDRL(mono(c.a).data(), mono(c.b).data(), r.data()); }), c.fatal);
    EXPECT_EQ(fatal_of([&] { zsup_verif_DRLDRL(mono(c.a).data(), mono(c.b).data(), r.data()); }), c.fatal);
  }
  // 4 * (30 + 2) = 128 is one too many, while 4 * (30 + 1) = 124 still fits.
  auto s = mono({0, 0, 30, 2});
  EXPECT_EQ(fatal_of([&] { zscal_DRLDRL(4, s.data()); }), "Degree 128 of block 2 is too large (at most 127)\n");
  s = mono({0, 0, 30, 1});
  zscal_DRLDRL(4, s.data());
  EXPECT_EQ(s, mono({0, 0, 120, 4}));
  EXPECT_EQ(err(), "");
}

TEST_F(Order_Test, NamesHeaderAndMemoryForm) {
  ring(3, 1);
  // Writable arrays local to the test; the name table only points at them, so its entries are
  // cleared before they go out of scope.
  char a[] = "a", bb[] = "b", c[] = "c";
  Liste_variables_DRLDRL[0] = a;
  Liste_variables_DRLDRL[1] = bb;
  Liste_variables_DRLDRL[2] = c;
  afficherName_DRLDRL();
  afficherHeader_DRLDRL(FALSE);
  // With want_elim set, the name and the header leave out the first block.
  want_elim = TRUE;
  afficherName_DRLDRL();
  afficherHeader_DRLDRL(FALSE);
  want_elim = FALSE;
  EXPECT_EQ(log(), "DRLDRL(1,2)#vars [a,b,c]\n\nDRLDRL(2)#vars [b,c]\n\n");
  for (int j = 0; j < 3; ++j) Liste_variables_DRLDRL[j] = nullptr;

  // The memory form has one byte per variable and no degree bytes. Reading it back must rebuild
  // the degrees, or the comparison with e would fail.
  EXPECT_EQ(size_memory_buf_DRLDRL(), 3u);
  std::uint8_t buf[3];
  const auto e = mono({5, 0, 7});
  out_memory_DRLDRL(buf, e.data());
  EXPECT_EQ(buf[0], 5);
  EXPECT_EQ(buf[2], 7);
  std::vector<Order_Word> back(TOV_MONOMIAL_WORDS, 0);
  parse_memory_DRLDRL(buf, back.data());
  EXPECT_EQ(back, e);
  EXPECT_EQ(fatal_of([] { permut_fast_DRLDRL(nullptr, nullptr); }), "permut_fast_DRLDRL not implemented\n");
}

}  // namespace
