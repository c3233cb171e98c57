// Adding a multiple of a dense row to the 64-bit accumulators, once for the
// baseline processor and once with AVX2, four columns at a time; and a row
// with one multiplier per lane to the interleaved accumulators of a group.
// Both variants do the same arithmetic on each accumulator, so they give
// the same values.
#include <immintrin.h>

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

bool have_avx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

DenseAxpy dense_axpy = have_avx2() ? axpy_avx2 : axpy_scalar;
LaneAxpy lane_axpy = have_avx2() ? lanes_axpy_avx2 : lanes_axpy_scalar;

}  // namespace QUARN_NS
}  // namespace quarn
