// The multi-modular coefficients against 64-bit reference arithmetic.
#include "src/kernel/vgf.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "admin/string_or_file.h"
#include "platform/primes32.h"
#include "kernel_support.h"

namespace {

using u64 = std::uint64_t;
using i128 = __int128;

class VGF_Test : public Kernel_Test {
 protected:
  void SetUp() override {
    Kernel_Test::SetUp();
    want_offset_primes = 0;
    want_raw_binary_output = FALSE;
    want_Tesk_output = FALSE;
    set_VGF(1);
  }
  void TearDown() override {
    // These settings are globals, so a test that changed them must not leave them to the next one.
    want_offset_primes = 0;
    want_raw_binary_output = FALSE;
    want_Tesk_output = FALSE;
    Kernel_Test::TearDown();
  }
  // The length is the current size_of_vectors, so the residues must be read before set_VGF changes
  // the count.
  static std::vector<Rep_VGF> residues(const VGF& a) { return {a._rep, a._rep + size_of_vectors}; }
  static Rep_VGF p(unsigned i) { return VGF::_prime[i]; }
  // A coefficient can be inverted only if none of its residues is zero, so this guards the
  // division checks.
  static bool no_zero_residue(const VGF& a) {
    for (unsigned i = 0; i < size_of_vectors; ++i)
      if (a._rep[i] == 0) return false;
    return true;
  }
  // A coefficient of random residues, each below its prime.
  VGF random_VGF() {
    VGF a;
    allocate(a);
    for (unsigned i = 0; i < size_of_vectors; ++i) a._rep[i] = static_cast<Rep_VGF>(rng_() % p(i));
    return a;
  }
  // The fixed seed makes a failing round repeatable.
  std::mt19937_64 rng_{20240611};
};

Rep_VGF ref_mod(i128 n, Rep_VGF p) {
  // The C++ remainder takes the sign of the dividend: -5 modulo 7 gives -2 + ... no positive
  // residue, so the prime is added when the result is negative.
  i128 r = n % p;
  if (r < 0) r += p;
  return static_cast<Rep_VGF>(r);
}

TEST_F(VGF_Test, DefaultPrimesAreTheLastEntriesOfTheEngineTable) {
  EXPECT_EQ(Default_Primes32[0], 4294519813u);
  EXPECT_EQ(Default_Primes32[NB_DEFAULT_PRIMES32 - 1], 4294967291u);
  EXPECT_EQ(Default_Primes32, quarn_primes32_table + 20000);

  set_VGF(3);
  // Wrapping the prime array as a coefficient lets residues() read the primes themselves.
  EXPECT_EQ(residues(VGF(VGF::_prime)),
            (std::vector<Rep_VGF>{Default_Primes32[19997], Default_Primes32[19998], Default_Primes32[19999]}));
  want_offset_primes = 5;
  set_VGF(2);
  // Two primes with an offset of 5 start at 20000 - 2 - 5 = 19993 and end at 19994, leaving the
  // last five entries unused.
  EXPECT_EQ(p(0), Default_Primes32[20000 - 2 - 5]);
  EXPECT_EQ(p(1), Default_Primes32[20000 - 5 - 1]);
  EXPECT_EQ(characterisc_VGF(), p(0));
  EXPECT_EQ(all_primes_VGF(), VGF::_prime);
}

TEST_F(VGF_Test, MoreDefaultPrimesThanTheTableHoldsIsFatalAndChangesNothing) {
  set_VGF(4);
  const Implement_VGF primes = VGF::_prime;
  want_offset_primes = 10;
  // The offset counts as well: 19991 + 10 = 20001 is one more than the table holds.
  EXPECT_NE(fatal_of([] { set_VGF(19991); }).find("20000"), std::string::npos);
  // The check must come before any change, so the count and the prime array are still those of
  // set_VGF(4).
  EXPECT_EQ(size_of_vectors, 4u);
  EXPECT_EQ(VGF::_prime, primes);
  set_VGF(19990);  // exactly the table
  EXPECT_EQ(p(0), Default_Primes32[0]);
  // With the offset of 10 the last prime in use is entry 19989, and entries 19990 to 19999 are
  // skipped.
  EXPECT_EQ(p(19989), Default_Primes32[19989]);
  EXPECT_NE(fatal_of([] { set_VGF(0); }), "");
}

TEST_F(VGF_Test, CallerPrimesAndTheirCount) {
  const Rep_VGF mine[3] = {4294967291u, 4294967279u, 4294967231u};
  set_VGF(3, mine);
  EXPECT_EQ(residues(VGF(VGF::_prime)), std::vector<Rep_VGF>(mine, mine + 3));
  // A list shorter than the current number of residues is refused, since some residues would have
  // no prime.
  EXPECT_EQ(fatal_of([&] { set_modules_VGF(mine, 2); }), "Size of the list of primes is 2 and should be >= 3\n");
  EXPECT_EQ(set_module_VGF(17), 1);
  // The default primes are back in place of the caller's: with three residues, index 2 is the last
  // table entry.
  EXPECT_EQ(p(2), Default_Primes32[19999]);
}

TEST_F(VGF_Test, ArithmeticMatchesReferenceForOneAndSeveralPrimes) {
  for (unsigned n : {1u, 5u}) {
    set_VGF(n);
    for (int round = 0; round < 2000; ++round) {
      VGF a = random_VGF(), b = random_VGF(), c = random_VGF();
      if (round == 0) a = cVGF(0);  // zero stays zero when negated
      // A zero b tests products with zero and also skips the division part below.
      if (round == 1) b = pretend_VGF(0), c = minus(a);
      const auto A = residues(a), B = residues(b), C = residues(c);
      const auto ADD = residues(add(a, b)), SUB = residues(sub(a, b)), NEG = residues(minus(a)),
                 MUL = residues(mult(a, b));
      // The forms ending in _d overwrite their first argument, so each one works on its own copy
      // of a.
      VGF l = copy(a);
      lin_d(l, b, c);
      VGF d1 = copy(a), d2 = copy(a), d3 = copy(a);
      add_d(d1, b);
      mult_d(d2, b);
      neg_d(d3);
      for (unsigned i = 0; i < n; ++i) {
        const u64 P = p(i);
        // Two residues near 2^32 add up to more than 32 bits hold, hence the 64-bit sum.
        ASSERT_EQ(ADD[i], (A[i] + u64(B[i])) % P);
        // Adding the prime first keeps the unsigned difference from wrapping: for 1 - 3 modulo 7
        // this gives 5.
        ASSERT_EQ(SUB[i], (A[i] + P - B[i]) % P);
        ASSERT_EQ(NEG[i], (P - A[i]) % P);
        ASSERT_EQ(MUL[i], u64(A[i]) * B[i] % P);
        // The product is reduced before the sum, which keeps the reference value within 64 bits.
        ASSERT_EQ(l._rep[i], (A[i] + u64(B[i]) * C[i] % P) % P);
        ASSERT_EQ(d1._rep[i], ADD[i]);
        ASSERT_EQ(d2._rep[i], MUL[i]);
        ASSERT_EQ(d3._rep[i], NEG[i]);
      }
      if (no_zero_residue(b)) {
        const auto Q = residues(quot(a, b)), I = residues(inv(b));
        VGF q = copy(a);
        quot_d(q, b);
        for (unsigned i = 0; i < n; ++i) {
          ASSERT_EQ(u64(I[i]) * B[i] % p(i), 1u);
          // Multiplying back tests the quotient without a second inversion routine. A[i] is
          // already below its prime, so the values must be equal.
          ASSERT_EQ(u64(Q[i]) * B[i] % p(i), A[i]);
          ASSERT_EQ(q._rep[i], Q[i]);
        }
      }
    }
  }
}

TEST_F(VGF_Test, NormalTwoAgreesWithDivisionForEveryKindOfPrime) {
  std::mt19937_64 rng(7);
  // The default primes, the engine's smallest and a prime just above 2^31.
  for (Rep_VGF P : {Default_Primes32[0], Default_Primes32[19999], quarn_primes32_table[0], 2147483659u}) {
    auto check = [&](UI32 h, UI32 l) {
      const u64 x = (u64(h) << 32) | l;
      // The high word must be below P, so that the quotient fits in 32 bits; each call below keeps
      // to that.
      ASSERT_EQ(normal2(h, l, P), x % P) << P << " " << h << " " << l;
    };
    check(0, 0);
    // The largest input allowed, P * 2^32 - 1, whose quotient is 2^32 - 1.
    check(P - 1, 0xFFFFFFFFu);
    check(0, 0xFFFFFFFFu);
    for (int k = 0; k < 20000; ++k) {
      const u64 a = rng() % P, b = rng() % P, x = a * b;
      // A product of two residues is below P * P, so its high word is below P without further
      // reduction.
      check(static_cast<UI32>(x >> 32), static_cast<UI32>(x));
      check(static_cast<UI32>(rng() % P), static_cast<UI32>(rng()));
    }
  }
}

TEST_F(VGF_Test, SmallAndLongIntegersReduceModuloEachPrime) {
  set_VGF(3);
  std::vector<long> values = {0, 1, -1, LONG_MAX, LONG_MIN, 12345, -12345};
  for (unsigned i = 0; i < 3; ++i) {
    values.push_back(static_cast<long>(p(i)));
    values.push_back(-static_cast<long>(p(i)));
    // Near multiples of a prime give known residues: 2p + 3 leaves 3, and -3p - 1 leaves p - 1.
    values.push_back(2 * static_cast<long>(p(i)) + 3);
    values.push_back(-3 * static_cast<long>(p(i)) - 1);
  }
  std::mt19937_64 rng(3);
  for (int k = 0; k < 200; ++k) values.push_back(static_cast<long>(rng()));
  for (long v : values) {
    const VGF a = cVGF(v);
    // The reference works in 128 bits, so LONG_MIN needs no special case.
    for (unsigned i = 0; i < 3; ++i) ASSERT_EQ(a._rep[i], ref_mod(v, p(i))) << v;
  }
  EXPECT_TRUE(is_zero(cVGF(0)));
  EXPECT_TRUE(is_one(cVGF(1)));
  EXPECT_TRUE(is_neg_one(cVGF(-1)));
  EXPECT_TRUE(comp_EQ(cVGF(7), cVGF(7)));
  EXPECT_TRUE(comp_NEQ(cVGF(7), cVGF(8)));
  EXPECT_EQ(pseudo_sgn(cVGF(0)), 0);
  // Residues carry no sign, so -5 gives 1 like other nonzero values.
  EXPECT_EQ(pseudo_sgn(cVGF(-5)), 1);
  EXPECT_EQ(coerce_unsigned(cVGF(9)), 9u);
  // The answer is 1 and not 2, because nonzero residues modulo a prime are all units.
  EXPECT_TRUE(is_one(gcd(cVGF(6), cVGF(4))));
}

TEST_F(VGF_Test, PretendFormsAndHandlesOwnTheirStorage) {
  set_VGF(3);
  EXPECT_EQ(residues(pretend_VGF(7)), (std::vector<Rep_VGF>{7, 7, 7}));
  const UI32 words[5] = {1, 2, 3, 4, 5};
  // Words that are not supplied become zero residues.
  EXPECT_EQ(residues(pretend_block_VGF(words, 2)), (std::vector<Rep_VGF>{1, 2, 0}));
  // Never more residues than the vector holds.
  EXPECT_EQ(residues(pretend_block_VGF(words, 5)), (std::vector<Rep_VGF>{1, 2, 3}));
  const VGF a = cVGF(-4);
  for (const VGF& b : {copy(a), abs(a)}) {
    EXPECT_NE(b._rep, a._rep);
    // abs returns the value unchanged: -4 stays -4, since residues have no sign to drop.
    EXPECT_TRUE(comp_EQ(a, b));
  }
}

TEST_F(VGF_Test, InverseOfAZeroResidueIsFatalNamingItsPrime) {
  set_VGF(3);
  const UI32 words[3] = {5, 0, 7};
  const VGF a = pretend_block_VGF(words, 3);
  // Only the middle residue is zero, so the message has to name the second prime and not the
  // first.
  const std::string expected = "not inversible for p=" + std::to_string(p(1)) + "\n";
  EXPECT_EQ(fatal_of([&] { inv(a); }), expected);
  EXPECT_EQ(fatal_of([&] { quot(cVGF(1), a); }), expected);
}

TEST_F(VGF_Test, DecimalTextTakesTheShortOrTheChunkedPath) {
  set_VGF(2);
  struct Case {
    std::string text;
    i128 value;
  };
  // The 30-digit value does not fit an integer literal, so it is built from its first 18 digits
  // and its last 12.
  const i128 big = static_cast<i128>(123456789012345678ll) * 1000000000000ll + 901234567890ll;
  const std::vector<Case> cases = {
      {"12345", 12345},
      {"-1234", -1234},
      {"-12345", -12345},
      {"1000000", 1000000},
      {"123456789012345678901234567890", big},
      {"  --42000000", -42000000},
      {"000000000007", 7},
  };
  for (const Case& c : cases) {
    const std::string before = c.text;
    const VGF a = String_to_VGF(c.text.c_str());
    // The parser must leave the caller's text as it found it.
    EXPECT_EQ(c.text, before);
    // For the text with two minus signs the expected value is negative: the signs do not cancel.
    for (unsigned i = 0; i < 2; ++i) EXPECT_EQ(a._rep[i], ref_mod(c.value, p(i))) << c.text;
  }
  // The text of a caller that cannot be written to.
  static const char read_only[] = "98765432109876543210";
  const VGF b = String_to_VGF(read_only);
  // The 20 digits exceed 64 bits, so the value is put together from two halves of ten digits.
  EXPECT_EQ(b._rep[0], ref_mod(static_cast<i128>(9876543210ll) * 10000000000ll + 9876543210ll, p(0)));
}

TEST_F(VGF_Test, HashCombinesTheResidues) {
  set_VGF(3);
  const VGF a = random_VGF();
  // The shift and the sum are taken in 32 bits.
  UI32 g = 77;
  // The hash stays below 2^24, so the shift fits in 32 bits, but adding a residue can wrap. The
  // reference must wrap in the same way.
  for (unsigned i = 0; i < 3; ++i) g = ((g << 8) + a._rep[i]) % 16777213u;
  EXPECT_EQ(Hash_VGF(a, 77), g);
  // Residues 1, 1, 1 from 0 give 1, 257, 65793, all below the modulus, so no reduction takes part.
  EXPECT_EQ(Hash_VGF(pretend_VGF(1), 0), (((1u << 8) + 1u) << 8) + 1u);
}

TEST_F(VGF_Test, TextFormsOfOneAndTwoResidues) {
  Memory_Stream out;
  Fortran_Print f(out.file());
  set_VGF(1);
  f << cVGF(5) << ";";
  Basic_Print b;
  set_VGF(2);
  // The temporary vector is gone after this statement, so the coefficient must hold its own copy
  // of the words.
  const VGF two = pretend_block_VGF(std::vector<UI32>{3, 4}.data(), 2);
  f << two << ";";
  want_Tesk_output = TRUE;
  f << two << ";";
  set_VGF(1);
  f << cVGF(6) << ";";
  want_Tesk_output = FALSE;
  Vardo_Print v(out.file());
  set_VGF(2);
  v << two;
  // A single residue is written bare in both modes. Two residues stand in angle brackets, or in
  // square brackets with a comma while want_Tesk_output is set.
  EXPECT_EQ(out.text(), "5;<3 4>;[3,4];6;<3 4>");

  Memory_Stream lib;
  Lib_Print(lib.file()) << two;
  EXPECT_EQ(lib.text(), "<3 4>");

  Memory_Stream lisp;
  FILE* saved = lisp_file;
  // Lisp writes to this global stream, so it is redirected for one output and then put back.
  lisp_file = lisp.file();
  Lisp << two;
  lisp_file = saved;
  EXPECT_EQ(lisp.text(), "3 4");

  set_VGF(1);
  Pretty << cVGF(8);
  // Without the flush the text could still be waiting in the printer when the log is read.
  Pretty.flush();
  EXPECT_NE(log().find("<8>"), std::string::npos);
}

TEST_F(VGF_Test, RawBinaryFormIsABraceAndTheWords) {
  set_VGF(2);
  want_raw_binary_output = TRUE;
  Memory_Stream out;
  Fortran_Print(out.file()) << pretend_block_VGF(std::vector<UI32>{0x01020304u, 5}.data(), 2);
  std::string expected = "{";
  const UI32 words[2] = {0x01020304u, 5};
  // The words appear in the machine's own byte order, and no closing brace follows them.
  expected.append(reinterpret_cast<const char*>(words), sizeof words);
  EXPECT_EQ(out.text(), expected);
}

TEST_F(VGF_Test, ParsingRawResidues) {
  set_VGF(3);
  VGF a;
  // The opening character is not in the text. It is passed as an argument and selects the form:
  // '<' for decimal text, '{' for raw words.
  String_or_File text("1 2 3>");
  parse_raw_VGF(text, a, '<');
  EXPECT_EQ(residues(a), (std::vector<Rep_VGF>{1, 2, 3}));
  // The parser stops after the third residue and leaves the closing character to its caller.
  EXPECT_EQ(text.get_char(), '>');

  // A residue above its prime is reduced.
  const std::string over = std::to_string(p(0) + 2ull) + " 0 0>";
  String_or_File text2(over.c_str());
  parse_raw_VGF(text2, a, '<');
  EXPECT_EQ(a._rep[0], 2u);

  String_or_File cut("1 2>");
  // Two residues where three are expected are an error, not filled up with zeros as in
  // pretend_block_VGF.
  EXPECT_NE(fatal_of([&] { parse_raw_VGF(cut, a, '<'); }).find("missing"), std::string::npos);

  // mkstemp writes the final name into this array, so it cannot be a string constant.
  char path[] = "/tmp/tov_vgf_XXXXXX";
  const int fd = mkstemp(path);
  const UI32 words[3] = {9, 8, 7};
  ASSERT_EQ(write(fd, words, sizeof words), static_cast<ssize_t>(sizeof words));
  close(fd);
  String_or_File file(std::fopen(path, "rb"));
  parse_raw_VGF(file, a, '{');
  EXPECT_EQ(residues(a), (std::vector<Rep_VGF>{9, 8, 7}));
  file.close();
  unlink(path);
}

TEST_F(VGF_Test, HeaderLinesAndStatus) {
  const Rep_VGF mine[2] = {4294967291u, 4294967279u};
  set_VGF(2, mine);
  afficherHeader_VGF();
  afficher_NTL_VGF();
  defTesk_VGF("P");
  inter_info_VGF();
  // The four calls write one line each, in this order, with the spacing compared exactly.
  EXPECT_EQ(log(),
            "\n#modulo <4294967291 4294967279 >\n"
            " 4294967291  4294967279 \n"
            "P:=[4294967291,4294967279 ]:\n"
            "Entier INT (Compatible with Quarn 2) codage classique \n");
  EXPECT_STREQ(factorizer_VGF(), "VGF 2");
  EXPECT_EQ(VGF_handler, &inter_info_VGF);
  EXPECT_EQ(DEFAULT_MODULE_VGF, 2147483647u);
}

}  // namespace
