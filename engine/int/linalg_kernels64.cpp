// Adding a multiple of a dense row to the 64-bit accumulators, once for the
// baseline processor and once with AVX2, four columns at a time; a row with
// one multiplier per lane to the interleaved accumulators of a group; and a
// row's residues for eight primes to one row's accumulators for them.
// Both variants do the same arithmetic on each accumulator, so they give
// the same values.
#include <immintrin.h>

#include <cstdint>

#include "linalg_kernels.h"

namespace quarn {
inline namespace QUARN_NS {

void axpy_scalar(Acc* __restrict acc, UI32 m, const Dom* __restrict D, UI32 count, UI64 wrap) {
  for (UI32 j = 0; j < count; j++) acc_add(acc[j], (UI64)m * D[j], wrap);
}

// The wrap test s < prod is an unsigned comparison, done as a signed one on
// both operands with their top bit flipped.
__attribute__((target("avx2"))) void axpy_avx2(Acc* __restrict acc, UI32 m, const Dom* __restrict D, UI32 count,
                                                UI64 wrap) {
  const __m256i mv = _mm256_set1_epi64x(m);
  const __m256i wv = _mm256_set1_epi64x((long long)wrap);
  const __m256i top = _mm256_set1_epi64x((long long)(UI64(1) << 63));
  UI32 j = 0;
  for (; j + 4 <= count; j += 4) {
    __m256i d = _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(D + j)));
    __m256i prod = _mm256_mul_epu32(d, mv);
    __m256i* a = reinterpret_cast<__m256i*>(acc + j);
    __m256i s = _mm256_add_epi64(_mm256_loadu_si256(a), prod);
    __m256i wrapped = _mm256_cmpgt_epi64(_mm256_xor_si256(prod, top), _mm256_xor_si256(s, top));
    _mm256_storeu_si256(a, _mm256_add_epi64(s, _mm256_and_si256(wrapped, wv)));
  }
  axpy_scalar(acc + j, m, D + j, count - j, wrap);
}

void lanes_axpy_scalar(Acc* __restrict acc, const UI64* __restrict m, const Dom* __restrict c,
                       const UI32* __restrict off, UI32 n, UI64 wrap) {
  for (UI32 t = 1; t < n; t++) {
    Acc* a = acc + (std::size_t)kLaneRows * (off ? off[t] : t);
    UI64 d = c[t];
    for (UI32 l = 0; l < kLaneRows; l++) acc_add(a[l], m[l] * d, wrap);
  }
}

// Four vectors of four lanes per term; the same wrap test as axpy_avx2.
__attribute__((target("avx2"))) void lanes_axpy_avx2(Acc* __restrict acc, const UI64* __restrict m,
                                                      const Dom* __restrict c, const UI32* __restrict off, UI32 n,
                                                      UI64 wrap) {
  static_assert(kLaneRows == 16, "four vectors of four lanes");
  const __m256i wv = _mm256_set1_epi64x((long long)wrap);
  const __m256i top = _mm256_set1_epi64x((long long)(UI64(1) << 63));
  __m256i mv[4];
  for (int q = 0; q < 4; q++) mv[q] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + 4 * q));
  for (UI32 t = 1; t < n; t++) {
    __m256i* a = reinterpret_cast<__m256i*>(acc + (std::size_t)kLaneRows * (off ? off[t] : t));
    const __m256i d = _mm256_set1_epi64x((long long)c[t]);
    for (int q = 0; q < 4; q++) {
      __m256i prod = _mm256_mul_epu32(d, mv[q]);
      __m256i s = _mm256_add_epi64(_mm256_loadu_si256(a + q), prod);
      __m256i wrapped = _mm256_cmpgt_epi64(_mm256_xor_si256(prod, top), _mm256_xor_si256(s, top));
      _mm256_storeu_si256(a + q, _mm256_add_epi64(s, _mm256_and_si256(wrapped, wv)));
    }
  }
}

void prime_lanes_axpy_scalar(Acc* __restrict acc, const UI64* __restrict m, const Dom* const* __restrict c,
                             const UI32* __restrict off, UI32 n, const UI64* __restrict wrap) {
  for (UI32 t = 1; t < n; t++) {
    Acc* a = acc + (std::size_t)kPrimeLanes * (off ? off[t] : t);
    for (UI32 l = 0; l < kPrimeLanes; l++) acc_add(a[l], m[l] * c[l][t], wrap[l]);
  }
}

// Two vectors of four lanes per term; the eight residues of a term lie in
// eight arrays, and are loaded one by one into the vectors.
__attribute__((target("avx2"))) void prime_lanes_axpy_avx2(Acc* __restrict acc, const UI64* __restrict m,
                                                            const Dom* const* __restrict c, const UI32* __restrict off,
                                                            UI32 n, const UI64* __restrict wrap) {
  static_assert(kPrimeLanes == 8, "two vectors of four lanes");
  const __m256i top = _mm256_set1_epi64x((long long)(UI64(1) << 63));
  const __m256i mv[2] = {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(m)),
                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + 4))};
  const __m256i wv[2] = {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(wrap)),
                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wrap + 4))};
  const Dom *c0 = c[0], *c1 = c[1], *c2 = c[2], *c3 = c[3], *c4 = c[4], *c5 = c[5], *c6 = c[6], *c7 = c[7];
  for (UI32 t = 1; t < n; t++) {
    __m256i* a = reinterpret_cast<__m256i*>(acc + (std::size_t)kPrimeLanes * (off ? off[t] : t));
    const __m256i d[2] = {_mm256_set_epi64x(c3[t], c2[t], c1[t], c0[t]), _mm256_set_epi64x(c7[t], c6[t], c5[t], c4[t])};
    for (int q = 0; q < 2; q++) {
      __m256i prod = _mm256_mul_epu32(d[q], mv[q]);
      __m256i s = _mm256_add_epi64(_mm256_loadu_si256(a + q), prod);
      __m256i wrapped = _mm256_cmpgt_epi64(_mm256_xor_si256(prod, top), _mm256_xor_si256(s, top));
      _mm256_storeu_si256(a + q, _mm256_add_epi64(s, _mm256_and_si256(wrapped, wv[q])));
    }
  }
}

bool have_avx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

DenseAxpy dense_axpy = have_avx2() ? axpy_avx2 : axpy_scalar;
LaneAxpy lane_axpy = have_avx2() ? lanes_axpy_avx2 : lanes_axpy_scalar;
PrimeLaneAxpy prime_lane_axpy = have_avx2() ? prime_lanes_axpy_avx2 : prime_lanes_axpy_scalar;

}  // namespace QUARN_NS
}  // namespace quarn
