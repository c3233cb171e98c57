// Dense univariate arithmetic modulo the current prime: residues, lazy
// reduction, inverses, division with remainder, truncated products, the
// extended Euclidean algorithm, the products of the multiplication matrix
// with a vector and the text form of polynomials.
//
// Inner loops never divide: 32 x 32 -> 64-bit products are summed unreduced
// and each result costs two 64-bit divisions.  Temporaries sized from the
// degrees live on the heap so that large inputs cannot overflow the stack.
#include "platform/word_inverse.h"
#include "sparse_fglm/internal.h"
#include "sparse_fglm/sparse_fglm.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace sparse_fglm {

// w_fglm stores the caller's pointer here, not a copy, so the prime must stay in place for the
// whole run.
const uint32_t* modulo = nullptr;
// Cleared by inverse at the first missing inverse and set to 1 again by w_fglm.
uint32_t modulo_ok[1] = {1};
int32_t kindex = 0;
const char* w_lvars = nullptr;

// Both row lists hold pairs of integers and end at a negative first entry.
const int32_t* w_sparse = nullptr;
const int32_t* w_nosp = nullptr;
const uint32_t* w_cfs = nullptr;
int32_t wid_size_matrix = 0;

// State buffer of random(); w_fglm seeds it with 1 on each call, so the start vector is
// reproducible.
alignas(8) char state1[128];

int32_t degree_of(const uint32_t* c, int32_t count) {
  for (int32_t i = count - 1; i >= 0; --i)
    if (c[i] != 0) return i;
  return -1;
}

void reverse_coeffs(uint32_t* c, int32_t last) {
  if (last > 0) std::reverse(c, c + last + 1);
}

namespace {

// Sum of a[i] * b[i] for i < n, unreduced.  The low and high halves of the
// products are summed apart (each sum stays below n * 2^32), which keeps the
// loop free of carries and lets the compiler vectorise it.
acc_t dot_acc(const uint32_t* a, const uint32_t* b, int64_t n) {
  uint64_t lo0 = 0, hi0 = 0, lo1 = 0, hi1 = 0;
  int64_t i = 0;
  for (; i + 2 <= n; i += 2) {
    uint64_t p0 = static_cast<uint64_t>(a[i]) * b[i];
    uint64_t p1 = static_cast<uint64_t>(a[i + 1]) * b[i + 1];
    lo0 += static_cast<uint32_t>(p0);
    hi0 += p0 >> 32;
    lo1 += static_cast<uint32_t>(p1);
    hi1 += p1 >> 32;
  }
  if (i < n) {
    uint64_t p0 = static_cast<uint64_t>(a[i]) * b[i];
    lo0 += static_cast<uint32_t>(p0);
    hi0 += p0 >> 32;
  }
  // Each high sum is widened before the shift, because a sum of 2^32 or more would lose its top
  // bits in 64.
  return (static_cast<acc_t>(hi0) << 32) + (static_cast<acc_t>(hi1) << 32) + lo0 + lo1;
}

// acc[base - j] += q * B[dB - j] for j = 0 .. dB: subtracting a multiple of
// a polynomial from the top of an accumulator array.
void acc_sub_row(acc_t* acc, int64_t base, uint32_t q, const uint32_t* B, int32_t dB) {
  for (int32_t j = 0; j <= dB; ++j)
    acc[base - j] += static_cast<uint64_t>(q) * B[dB - j];
}

// Copies A[0 .. dA] into the low words of acc.
void load_acc(acc_t* acc, const uint32_t* A, int32_t dA) {
  for (int32_t i = 0; i <= dA; ++i) acc[i] = A[i];
}

}  // namespace

// A failure is sticky: once modulo_ok is 0, later calls return 0 without computing or printing, so
// a caller has to look at the flag to tell that results are void.
uint32_t inverse(uint32_t b) {
  if (modulo_ok[0] == 0) return 0;
  const uint32_t p = current_prime();
  const uint32_t inv = b == 0 ? 0 : word_inverse(b, p);
  if (inv == 0) {
    // b = 0, or (for a modulus that is not prime) b shares a factor with it.
    std::fprintf(stderr, "Le facteur %u -> %u a ete trouve !\n", static_cast<unsigned>(kindex),
                 p);
    modulo_ok[0] = 0;
  }
  return inv;
}

// Adds c * X^s * B to A in place. The degree e of the added part against da decides the work:
// below da the top of A is untouched, at da the leading terms may cancel, and above da the degree
// becomes e, which relies on c and B[dB] being nonzero modulo p.
void comb_lin(uint32_t* A, const uint32_t* B, int32_t s, const uint32_t* c, int32_t* dA,
              int32_t dB) {
  const uint32_t p = current_prime();
  const uint64_t cc = *c;
  const int32_t e = s + dB;
  const int32_t da = *dA;
  // With all values below 2^32 the sum is at most (2^32 - 1) * 2^32, so it fits 64 bits.
  auto update = [&](int32_t i) { A[i] = static_cast<uint32_t>((A[i] + cc * B[i - s]) % p); };
  if (da > e) {
    for (int32_t i = s; i <= e; ++i) update(i);
  } else if (da == e) {
    for (int32_t i = s; i <= e; ++i) update(i);
    int32_t nd = s - 1;
    for (int32_t i = e; i >= s; --i)
      if (A[i] != 0) {
        nd = i;
        break;
      }
    *dA = nd;
  } else {
    for (int32_t i = s; i <= da; ++i) update(i);
    // Entries of A above da may be stale, so they are assigned, not added to.
    for (int32_t i = std::max(da + 1, s); i <= e; ++i)
      A[i] = static_cast<uint32_t>(cc * B[i - s] % p);
    // Fills the gap below the shifted part: da = 1 and s = 4 clear A[2] and A[3].
    for (int32_t i = da + 1; i < s; ++i) A[i] = 0;
    *dA = e;
  }
}

// B must be monic, since each leading coefficient serves directly as quotient digit. Modulo 7, X^2
// + 3 by X + 2 gives the digits 1 and 5, then acc[0] = 3 + 2 * 2 = 7, so R[0] = 0 and the result
// is -1.
int32_t rem(const uint32_t* A, int32_t dA, const uint32_t* B, int32_t dB, uint32_t* R) {
  if (dB < 0) return -1;  // no division by the zero polynomial
  const uint32_t p = current_prime();
  // At least dB entries, zero-filled, so that the remainder loop can read them all when dA < dB.
  std::vector<acc_t> acc(std::max<int64_t>(static_cast<int64_t>(dA) + 1, dB));
  load_acc(acc.data(), A, dA);
  for (int32_t i = dA; i >= dB; --i) {
    uint32_t c = reduce_acc(acc[i], p);
    acc[i] = c;
    if (c != 0) acc_sub_row(acc.data(), i, p - c, B, dB);
  }
  int32_t deg = -1;
  for (int32_t i = dB - 1; i >= 0; --i) {
    R[i] = reduce_acc(acc[i], p);
    if (deg < 0 && R[i] != 0) deg = i;
  }
  return deg;
}

// Coefficients of A above the returned degree keep their old values.
int32_t rem_d(uint32_t* A, int32_t dA, const uint32_t* B, int32_t dB) {
  if (dB < 0) return dA;
  std::vector<uint32_t> R(std::max(dB, 1));
  int32_t deg = rem(A, dA, B, dB, R.data());
  for (int32_t i = 0; i <= deg; ++i) A[i] = R[i];
  return deg;
}

void mul_tronquer(uint32_t* R, int32_t* dR, const uint32_t* A, int32_t dA,
                  const uint32_t* B, int32_t dB, int32_t t) {
  const uint32_t p = current_prime();
  int32_t deg = -1;
  for (int32_t k = t - 1; k >= 0; --k) {
    acc_t sum = 0;
    // These bounds keep k - j within 0 .. dA and j within 0 .. dB: for dA = 2, dB = 1, k = 3 just
    // A[2] * B[1] remains. A zero factor, of degree -1, leaves the range empty.
    const int32_t jlo = std::max(0, k - dA);
    const int32_t jhi = std::min(dB, k);
    for (int32_t j = jlo; j <= jhi; ++j) sum += static_cast<uint64_t>(A[k - j]) * B[j];
    R[k] = reduce_acc(sum, p);
    if (deg < 0 && R[k] != 0) deg = k;
  }
  *dR = deg;
}

// One Euclidean step: (R0, R1) becomes (R1, R0 mod R1) and (U0, U1) becomes (U1, U0 - Q * U1). The
// quotient Q is never stored; each digit is applied to both accumulators as soon as it is found. A
// zero R1 leaves all arguments unchanged.
void quo2(uint32_t* R0, int32_t* d0, uint32_t* R1, int32_t* d1, uint32_t* U0, int32_t* du0,
          uint32_t* U1, int32_t* du1) {
  const int32_t D0 = *d0, D1 = *d1, DU0 = *du0, DU1 = *du1;
  if (D1 < 0) {
    std::fputs("B=0 !!\n", stderr);
    return;
  }
  const uint32_t p = current_prime();
  const uint32_t inv = inverse(R1[D1]);

  std::vector<acc_t> ar(std::max<int64_t>(static_cast<int64_t>(D0) + 1, D1));
  load_acc(ar.data(), R0, D0);
  // Q * U1 has degree D0 - D1 + DU1, and U0 may be longer: D0 = 5, D1 = 3, DU1 = 1, DU0 = 0 need 4
  // entries.
  const int64_t usize =
      std::max<int64_t>({static_cast<int64_t>(D0) + DU1 - D1 + 1, static_cast<int64_t>(DU0) + 1, 1});
  std::vector<acc_t> au(usize);
  load_acc(au.data(), U0, DU0);

  for (int32_t i = D0; i >= D1; --i) {
    uint32_t c = reduce_acc(ar[i], p);
    ar[i] = c;
    if (c == 0) continue;
    uint32_t q = mul_mod(c, inv, p);
    if (q == 0) continue;  // only after a zero divisor: nothing to subtract
    acc_sub_row(ar.data(), i, p - q, R1, D1);
    acc_sub_row(au.data(), static_cast<int64_t>(i) - D1 + DU1, p - q, U1, DU1);
  }

  std::vector<uint32_t> r(std::max(D1, 1));
  int32_t dr = -1;
  for (int32_t k = D1 - 1; k >= 0; --k) {
    r[k] = reduce_acc(ar[k], p);
    if (dr < 0 && r[k] != 0) dr = k;
  }
  std::vector<uint32_t> u(usize);
  int32_t du = -1;
  for (int64_t k = usize - 1; k >= 0; --k) {
    u[k] = reduce_acc(au[k], p);
    if (du < 0 && u[k] != 0) du = static_cast<int32_t>(k);
  }

  // The old R1 and U1 move down before they are overwritten. R0 must have room for D1 + 1
  // coefficients even if D0 was smaller.
  std::copy(R1, R1 + D1 + 1, R0);
  *d0 = D1;
  std::copy(r.begin(), r.begin() + (dr + 1), R1);
  *d1 = dr;
  std::copy(U1, U1 + DU1 + 1, U0);
  *du0 = DU1;
  std::copy(u.begin(), u.begin() + (du + 1), U1);
  *du1 = du;
}

namespace {

// Working set of an extended Euclid run on (A, B).
struct Euclid {
  // After each step R0 = U0 * B and R1 = U1 * B modulo A, which the start values 0 and 1
  // establish.
  std::vector<uint32_t> R0, R1, U0, U1;
  int32_t d0, d1, du0, du1;

  Euclid(const uint32_t* A, int32_t dA, const uint32_t* B, int32_t dB) {
    const size_t size = static_cast<size_t>(std::max({dA, dB, 0})) + 2;
    R0.assign(size, 0);
    R1.assign(size, 0);
    U0.assign(size, 0);
    U1.assign(size, 0);
    std::copy(A, A + dA + 1, R0.begin());
    std::copy(B, B + dB + 1, R1.begin());
    d0 = dA;
    d1 = dB;
    U0[0] = 0;  // the zero polynomial, stored as one coefficient
    du0 = 0;
    U1[0] = 1;
    du1 = 0;
  }
  void step() { quo2(R0.data(), &d0, R1.data(), &d1, U0.data(), &du0, U1.data(), &du1); }
};

}  // namespace

// Stops at the first remainder of degree at most stop, or at zero. A receives that remainder and B
// its cofactor, so B needs room for a degree that may exceed the old *dB. If B already meets the
// bound, A becomes B and B becomes 1.
void egcd(uint32_t* A, int32_t* dA, uint32_t* B, int32_t* dB, int32_t stop) {
  Euclid e(A, *dA, B, *dB);
  while (e.d1 > stop && e.d1 >= 0) e.step();
  std::copy(e.R1.begin(), e.R1.begin() + (e.d1 + 1), A);
  *dA = e.d1;
  std::copy(e.U1.begin(), e.U1.begin() + (e.du1 + 1), B);
  *dB = e.du1;
}

// Runs until the remainder is zero. A receives the last nonzero one, a gcd that is not made monic;
// B receives the cofactor of the zero remainder, which for nonzero A is A / gcd up to a constant.
void gcd(uint32_t* A, int32_t* dA, uint32_t* B, int32_t* dB) {
  Euclid e(A, *dA, B, *dB);
  while (e.d1 >= 0) e.step();
  std::copy(e.R0.begin(), e.R0.begin() + (e.d0 + 1), A);
  *dA = e.d0;
  std::copy(e.U1.begin(), e.U1.begin() + (e.du1 + 1), B);
  *dB = e.du1;
}

void display_poly(const uint32_t* c, int32_t count) {
  if (w_lvars == nullptr) {
    for (int32_t i = 0; i < count; ++i) {
      if (i > 0) std::fputs("+", stdout);
      std::printf("%u ", c[i]);
      if (i > 0) std::printf("*x^%d", i);
    }
  } else {
    // Highest power first, zero terms included: {3, 5} with the name t prints "5 *t^1+3 ".
    for (int32_t i = count - 1; i >= 0; --i) {
      std::printf("%u ", c[i]);
      if (i > 0) std::printf("*%s^%d+", w_lvars, i);
    }
  }
  std::fputs("\n", stdout);
}

}  // namespace sparse_fglm

using namespace sparse_fglm;

extern "C" {

uint32_t NEG(uint32_t a, uint32_t p) { return a == 0 ? 0 : p - a; }

// The result lies 1 to 16 bytes further on, even for an aligned address (32 and 33 both give 48),
// so the block needs 16 spare bytes.
void* realign_ptr(void* address) {
  return reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(address) & ~uintptr_t{15}) + 16);
}

int32_t shift_X(uint32_t* A, int32_t d) {
  // Runs downwards so that no coefficient is overwritten before it moves; A needs d + 2 entries.
  for (int32_t i = d; i >= 0; --i) A[i + 1] = A[i];
  A[0] = 0;
  return d + 1;
}

int32_t combi_lin(uint32_t* A, int32_t dA, const uint32_t* c, const uint32_t* B, int32_t dB) {
  comb_lin(A, B, 0, c, &dA, dB);
  return dA;
}

void dot_product_dense(uint32_t* result, const uint32_t* a, const uint32_t* b, int32_t n) {
  *result = n > 0 ? reduce_acc(dot_acc(a, b, n), current_prime()) : 0;
}

void dense_matrix(uint32_t* out, const uint32_t* in, int32_t n, const int32_t* rows,
                  const uint32_t* cfs) {
  const uint32_t p = current_prime();
  const uint32_t* row = cfs;
  for (const int32_t* pr = rows; pr[0] >= 0; pr += 2, row += n)
    out[pr[0]] = reduce_acc(dot_acc(row, in, n), p);
}

void dense_matrix_UI32(uint32_t* out, const uint32_t* in, int32_t n, const int32_t* rows,
                       const uint32_t* cfs) {
  const uint32_t p = current_prime();
  const uint32_t* row = cfs;
  for (const int32_t* pr = rows; pr[0] >= 0; pr += 2) {
    // The first c columns of the row are zero and not stored: n = 5 and c = 2 use in[2 .. 4] and
    // advance the row by 3.
    const int32_t c = pr[1];
    out[pr[0]] = reduce_acc(dot_acc(row, in + c, n - c), p);
    row += n - c;
  }
}

void dense_matrix_UI32_align(uint32_t* out, const uint32_t* in, int32_t n, const int32_t* rows,
                             const uint32_t* cfs) {
  const uint32_t p = current_prime();
  // Rows start stride words apart here, and the second entry of each pair is not read.
  const int64_t stride = aligned_stride(n);
  const uint32_t* row = cfs;
  for (const int32_t* pr = rows; pr[0] >= 0; pr += 2, row += stride)
    out[pr[0]] = reduce_acc(dot_acc(row, in, n), p);
}

void dense_trace_UI32_align(uint32_t* result, int32_t n, const int32_t* rows,
                            const uint32_t* cfs) {
  const uint32_t p = current_prime();
  const int64_t stride = aligned_stride(n);
  uint32_t sum = 0;
  const uint32_t* row = cfs;
  for (const int32_t* pr = rows; pr[0] >= 0; pr += 2, row += stride) {
    uint32_t t = sum + row[pr[0]];
    // A wrapped sum stands for 2^32 + t: with p = 4294967291, sum = 4294967290 and an entry of 10,
    // t is 4 and the residue is 9.
    if (t < sum)
      sum = static_cast<uint32_t>(((uint64_t{1} << 32) + t) % p);
    else
      sum = t % p;
  }
  *result = sum;
}

}  // extern "C"
