// The arithmetic kernels of the 32-bit linear algebra: one 64-bit
// accumulator per column, holding any number of unreduced products of two
// residues, and its reduction modulo a prime between 2^31 and 2^32 with a
// precomputed reciprocal instead of a division.
//
// A product of two residues is below (p - 1)^2, so an addition can wrap
// past 2^64 at most once; the wrap is corrected by adding 2^64 mod p, which
// keeps the accumulator congruent to the true sum and below 2^64 (the
// wrapped value is below the product, and (p - 1)^2 + p < 2^64).
#ifndef QUARN_LINALG_KERNELS_H
#define QUARN_LINALG_KERNELS_H

#include "matrix_rows.h"

namespace quarn {
inline namespace QUARN_NS {

using Acc = UI64;
// Wide enough for sums that are never reduced on the way.
using Wide = unsigned __int128;

struct PrimeContext {
  UI32 p;     // the current prime
  UI32 inv;   // Prime_inv: floor((2^32 - p) * 2^32 / p)
  UI32 k;     // its index in the batch
  UI64 wrap;  // 2^64 mod p
};
extern PrimeContext ctx;
// The context of prime k of the batch, and making it the current one.
PrimeContext context_of(UI32 k);
void context(UI32 k);

// (hi * 2^32 + lo) mod p, for hi < p.
inline UI32 gmp_normal2(UI32 hi, UI32 lo, UI32 p, UI32 inv) {
  UI32 q = hi + (UI32)(((UI64)hi * inv) >> 32);
  UI64 r = (((UI64)hi << 32) | lo) - (UI64)q * p;
  while (r >> 32) r -= p;
  if (r >= p) r -= p;
  return (UI32)r;
}

// An accumulator to its residue modulo p (inv as in PrimeContext).
inline UI32 reduce_acc_mod(Acc a, UI32 p, UI32 inv) {
  UI32 hi = (UI32)(a >> 32);
  if (hi >= p) hi -= p;
  return gmp_normal2(hi, (UI32)a, p, inv);
}
inline UI32 reduce_acc(Acc a) { return reduce_acc_mod(a, ctx.p, ctx.inv); }

// a += prod, congruent modulo p, for prod < p^2.  Without a branch: the
// wrap is frequent once the sums grow, and would be mispredicted.
inline void acc_add(Acc& a, UI64 prod, UI64 wrap) {
  UI64 s = a + prod;
  a = s + (-(UI64)(s < prod) & wrap);
}
inline void acc_add(Acc& a, UI64 prod) { acc_add(a, prod, ctx.wrap); }

// A 96-bit (or wider) sum to its residue.
inline UI32 reduce_wide(Wide a) {
  UI32 w0 = (UI32)a, w1 = (UI32)(a >> 32), w2 = (UI32)(a >> 64);
  UI32 p = ctx.p;
  UI32 r1;
  if (w2 == 0) {
    r1 = w1 >= p ? w1 - p : w1;
  } else {
    if (w2 >= p) w2 -= p;
    r1 = gmp_normal2(w2, w1, p, ctx.inv);
  }
  return gmp_normal2(r1, w0, p, ctx.inv);
}

// acc[off[i]] += m * c[i] for 1 <= i < n: a row in stream form, decoded.
inline void axpy_sparse(Acc* __restrict acc, UI32 m, const Dom* __restrict c, const UI32* __restrict off, UI32 n) {
  UI64 wrap = ctx.wrap;
  for (UI32 i = 1; i < n; i++) acc_add(acc[off[i]], (UI64)m * c[i], wrap);
}

// Rows swept together (linalg_lanes.cpp): kLaneRows accumulators per
// column, interleaved.  acc[kLaneRows * o + l] += m[l] * c[t] for every lane
// l and 1 <= t < n, where o = off[t], or o = t when off is null (a dense
// row).  A lane with m[l] = 0 is left as it was.
constexpr UI32 kLaneRows = 16;
using LaneAxpy = void (*)(Acc* acc, const UI64* m, const Dom* c, const UI32* off, UI32 n, UI64 wrap);
void lanes_axpy_scalar(Acc* acc, const UI64* m, const Dom* c, const UI32* off, UI32 n, UI64 wrap);
void lanes_axpy_avx2(Acc* acc, const UI64* m, const Dom* c, const UI32* off, UI32 n, UI64 wrap);
// The variant for this processor, chosen once at run time.
extern LaneAxpy lane_axpy;

// The other primes of the batch, kPrimeLanes at a time (linalg_primes.cpp):
// one row's accumulators for each of them, interleaved kPrimeLanes per
// column.  acc[kPrimeLanes * o + l] += m[l] * c[l][t] for every lane l and
// 1 <= t < n, where o = off[t], or o = t when off is null (a dense row);
// each lane wraps with its own prime's wrap[l].  A lane with m[l] = 0 is
// left as it was (its array c[l] is still read).
constexpr UI32 kPrimeLanes = 8;
using PrimeLaneAxpy = void (*)(Acc* acc, const UI64* m, const Dom* const* c, const UI32* off, UI32 n,
                               const UI64* wrap);
void prime_lanes_axpy_scalar(Acc* acc, const UI64* m, const Dom* const* c, const UI32* off, UI32 n,
                             const UI64* wrap);
void prime_lanes_axpy_avx2(Acc* acc, const UI64* m, const Dom* const* c, const UI32* off, UI32 n,
                           const UI64* wrap);
extern PrimeLaneAxpy prime_lane_axpy;

// A new row keeps only its surviving columns (sparse) when they are at most
// 1/sparse_new_row_share of its width, else all of them (dense); both give
// the same residues.  1 makes every new row sparse; tests change it.
extern UI32 sparse_new_row_share;

// acc[j] += m * D[j] for j < count, wraps corrected with 2^64 mod p.
using DenseAxpy = void (*)(Acc* acc, UI32 m, const Dom* D, UI32 count, UI64 wrap);
void axpy_scalar(Acc* acc, UI32 m, const Dom* D, UI32 count, UI64 wrap);
// The same four columns at a time, only where the processor has AVX2.
void axpy_avx2(Acc* acc, UI32 m, const Dom* D, UI32 count, UI64 wrap);
bool have_avx2();
// The variant for this processor, chosen once at run time; both give the
// same accumulators.
extern DenseAxpy dense_axpy;

inline void axpy(Acc* __restrict acc, UI32 m, const Dom* __restrict D, UI32 count) {
  if (!m) return;
  dense_axpy(acc, m, D, count, ctx.wrap);
}

// Eliminates the column at acc[0] (already a residue) with the dense row D
// of width w whose leading residue is 1.
inline void sub_lin_d(Acc* acc, UI32 w, const Dom* D) {
  UI32 c = (UI32)acc[0];
  acc[0] = 0;
  if (c && w > 1) axpy(acc + 1, ctx.p - c, D + 1, w - 1);
}

// Normalises the columns after the leading one until one is nonzero; its
// offset, or 0 when the row is zero.
inline UI32 distrib_basic_step_d_1(Acc* acc, UI32 w) {
  acc[0] = 0;
  for (UI32 t = 1; t < w; t++) {
    if (!acc[t]) continue;
    UI32 r = reduce_acc(acc[t]);
    acc[t] = r;
    if (r) return t;
  }
  return 0;
}

// Adds m times a row in stream form, without its leading term.
// Quarn_int_lzw_basic_step_lin_d_2
void QUARN(lzw_basic_step_lin_d_2)(Acc* acc, UI32 m, const UI8* stream, const Dom* coef, UI32 count);

// A pivot row's term offsets, decoded once.
const UI32* row_offsets(Matrix_Row* row);

Acc* reduction(I32* P, Matrix_Row* row, Matrix_Row** M, I32 i, Acc* acc);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
