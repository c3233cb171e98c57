// Adding a multiple of a row in column-stream form to the accumulators, in
// one body compiled twice: for the baseline processor and for AVX2, which
// vectorises the runs of adjacent columns (the bulk of the dense rows of
// the later steps).
#include "linalg_kernels16.h"

#include <immintrin.h>

#include <cstdlib>

#include "messages.h"

namespace quarn {
inline namespace QUARN_NS {

namespace {

// a[j] += m * r[j] for j < k, adjacent columns.
struct RunScalar {
  static void add(UI64* __restrict a, UI32 m, const Dom* __restrict r, UI32 k) {
    for (UI32 j = 0; j < k; j++) a[j] += (UI64)(m * (UI32)r[j]);
  }
};

// The same, eight columns at a time: residues widened to 64-bit lanes, the
// 32 x 32 -> 64-bit product of their low halves (exact, both below 2^16).
struct RunAvx2 {
  __attribute__((target("avx2"))) static void add(UI64* __restrict a, UI32 m, const Dom* __restrict r, UI32 k) {
    const __m256i mv = _mm256_set1_epi64x(m);
    UI32 j = 0;
    for (; j + 8 <= k; j += 8) {
      __m128i rv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + j));
      __m256i lo = _mm256_mul_epu32(_mm256_cvtepu16_epi64(rv), mv);
      __m256i hi = _mm256_mul_epu32(_mm256_cvtepu16_epi64(_mm_unpackhi_epi64(rv, rv)), mv);
      __m256i* p = reinterpret_cast<__m256i*>(a + j);
      _mm256_storeu_si256(p, _mm256_add_epi64(_mm256_loadu_si256(p), lo));
      _mm256_storeu_si256(p + 1, _mm256_add_epi64(_mm256_loadu_si256(p + 1), hi));
    }
    for (; j < k; j++) a[j] += (UI64)(m * (UI32)r[j]);
  }
};

// Local copies of everything, so that the stores into acc cannot be taken
// to change the stream position or the residue pointer.
template <class Run>
__attribute__((always_inline)) inline void stream_axpy16_body(UI64* __restrict acc, UI32 m,
                                                               const UI8* __restrict s,
                                                               const Dom* __restrict r, UI32 ncodes) {
  UI64* a = acc;
  r++;
  for (UI32 c = 0; c < ncodes; c++) {
    UI32 b = *s++;
    if (b <= 0x7F) {
      a += b;
      *a += (UI64)(m * (UI32)*r++);
    } else if (b != 0xFF) {
      UI32 k = b - 0x80;
      Run::add(a + 1, m, r, k);
      a += k;
      r += k;
    } else {
      if (s[0] == 0xFF) {
        a += ((UI32)s[1] << 16) | ((UI32)s[2] << 8) | s[3];
        s += 4;
      } else {
        a += ((UI32)s[0] << 8) | s[1];
        s += 2;
      }
      *a += (UI64)(m * (UI32)*r++);
    }
  }
}

// One term added to the interleaved rows.  An entry is 32 bits: a product
// of two residues is below p^2 < 2^32, so a sum wraps at most once, and a
// wrap is made good by adding 2^32 mod p (the sum is then below p^2 + p,
// congruent to the true one).
struct LanesScalar {
  struct M {
    UI32 m[kLanes];
    UI32 wrap;
  };
  __attribute__((always_inline)) static void load(M* out, const UI32* m, UI32 wrap) {
    for (UI32 l = 0; l < kLanes; l++) out->m[l] = m[l];
    out->wrap = wrap;
  }
  __attribute__((always_inline)) static void add(UI32* __restrict a, const M& m, UI32 r) {
    for (UI32 l = 0; l < kLanes; l++) a[l] = lane_add(a[l], m.m[l] * r, m.wrap);
  }
};

// The same, eight rows per vector, for V vectors (the rows from the first
// vector given on); the unsigned comparison that finds a wrap is a
// maximum: the sum wrapped when it is below the product.
template <UI32 V>
struct LanesAvx2 {
  struct M {
    __m256i v[V];
    __m256i wrap;
  };
  __attribute__((target("avx2"))) static void load(M* out, const UI32* m, UI32 wrap) {
    for (UI32 i = 0; i < V; i++) out->v[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + 8 * i));
    out->wrap = _mm256_set1_epi32((int)wrap);
  }
  __attribute__((target("avx2"))) static void add(UI32* __restrict a, const M& m, UI32 r) {
    __m256i* p = reinterpret_cast<__m256i*>(a);
    const __m256i rv = _mm256_set1_epi32((int)r);
    for (UI32 i = 0; i < V; i++) {
      __m256i prod = _mm256_mullo_epi32(m.v[i], rv);
      __m256i sum = _mm256_add_epi32(_mm256_loadu_si256(p + i), prod);
      __m256i kept = _mm256_cmpeq_epi32(_mm256_max_epu32(sum, prod), sum);
      _mm256_storeu_si256(p + i, _mm256_add_epi32(sum, _mm256_andnot_si256(kept, m.wrap)));
    }
  }
};

// The same, sixteen rows per vector, for V vectors (the rows from the
// first vector given on); the wrap is found by one unsigned comparison
// into a mask.
template <UI32 V>
struct LanesAvx512 {
  struct M {
    __m512i v[V];
    __m512i wrap;
  };
  __attribute__((target("avx512f"))) static void load(M* out, const UI32* m, UI32 wrap) {
    for (UI32 i = 0; i < V; i++) out->v[i] = _mm512_loadu_si512(m + 16 * i);
    out->wrap = _mm512_set1_epi32((int)wrap);
  }
  __attribute__((target("avx512f"))) static void add(UI32* __restrict a, const M& m, UI32 r) {
    const __m512i rv = _mm512_set1_epi32((int)r);
    for (UI32 i = 0; i < V; i++) {
      __m512i prod = _mm512_mullo_epi32(m.v[i], rv);
      __m512i sum = _mm512_add_epi32(_mm512_loadu_si512(a + 16 * i), prod);
      __mmask16 wrapped = _mm512_cmplt_epu32_mask(sum, prod);
      _mm512_storeu_si512(a + 16 * i, _mm512_mask_add_epi32(sum, wrapped, sum, m.wrap));
    }
  }
};

template <class Lanes>
__attribute__((always_inline)) inline void stream_axpy16_lanes_body(UI32* __restrict acc, const UI32* m, UI32 wrap,
                                                                     const UI8* __restrict s,
                                                                     const Dom* __restrict r, UI32 ncodes) {
  typename Lanes::M mv;
  Lanes::load(&mv, m, wrap);
  UI32* a = acc;
  r++;
  for (UI32 c = 0; c < ncodes; c++) {
    UI32 b = *s++;
    if (b <= 0x7F) {
      a += kLanes * b;
      Lanes::add(a, mv, *r++);
    } else if (b != 0xFF) {
      for (UI32 k = b - 0x80; k > 0; k--) {
        a += kLanes;
        Lanes::add(a, mv, *r++);
      }
    } else {
      UI32 gap;
      if (s[0] == 0xFF) {
        gap = ((UI32)s[1] << 16) | ((UI32)s[2] << 8) | s[3];
        s += 4;
      } else {
        gap = ((UI32)s[0] << 8) | s[1];
        s += 2;
      }
      a += (std::size_t)kLanes * gap;
      Lanes::add(a, mv, *r++);
    }
  }
}

// Adding the multiples m of a row held in lane b0 of the interleaved rows
// to the other lanes, over the columns [from, to): each entry of lane b0
// is reduced (and kept reduced) before it multiplies.  The vector add
// leaves lane b0 as it was (its multiplier is 0); its residue is stored
// after it, so that the vector load does not wait on that store.
struct AddLaneBody {
  template <class Lanes>
  __attribute__((always_inline)) static void run(UI32* lanes, UI32 lo, UI32 b0, const UI32* m, UI32 wrap,
                                                 UI32 from, UI32 to, const LaneModulus& mod) {
    typename Lanes::M mv;
    Lanes::load(&mv, m + lo, wrap);
    for (UI32 t = from; t < to; t++) {
      UI32* a = lanes + (std::size_t)kLanes * t;
      UI32 x = a[b0];
      if (!x) continue;
      UI32 y = mod(x);
      if (y) Lanes::add(a + lo, mv, y);
      a[b0] = y;
    }
  }
};

struct StreamBody {
  template <class Lanes>
  __attribute__((always_inline)) static void run(UI32* acc, UI32 lo, const UI32* m, UI32 wrap, const UI8* s,
                                                 const Dom* r, UI32 ncodes) {
    stream_axpy16_lanes_body<Lanes>(acc + lo, m + lo, wrap, s, r, ncodes);
  }
};

// Only the vectors (of W rows) from the first to the last with a nonzero
// multiplier are updated: the rows of a group start at different columns,
// and many have vanished or not started when a pivot is met.  The body
// runs with Lanes<S>, S the number of vectors from the first one.
template <template <UI32> class Lanes, class Body, UI32 S, class... Args>
__attribute__((always_inline)) inline void span_run(UI32 span, Args... args) {
  if constexpr (S > 1) {
    if (span < S) return span_run<Lanes, Body, S - 1>(span, args...);
  }
  Body::template run<Lanes<S>>(args...);
}

// The first row of the first vector of W rows with a nonzero multiplier,
// and the number of vectors from it to the last such one (0 when every
// multiplier is 0).
template <UI32 W>
__attribute__((always_inline)) inline UI32 multiplier_span(const UI32* m, UI32* lo) {
  constexpr UI32 kVectors = kLanes / W;
  UI32 first = kVectors, last = 0;
  for (UI32 i = 0; i < kVectors; i++) {
    UI32 any = 0;
    for (UI32 l = 0; l < W; l++) any |= m[W * i + l];
    if (any) {
      if (first == kVectors) first = i;
      last = i;
    }
  }
  if (first == kVectors) return 0;
  *lo = W * first;
  return last - first + 1;
}

template <template <UI32> class Lanes, UI32 W>
__attribute__((always_inline)) inline void spans_body(UI32* acc, const UI32* m, UI32 wrap, const UI8* s,
                                                      const Dom* r, UI32 ncodes) {
  UI32 lo = 0, span = multiplier_span<W>(m, &lo);
  if (span) span_run<Lanes, StreamBody, kLanes / W>(span, acc, lo, m, wrap, s, r, ncodes);
}

template <template <UI32> class Lanes, UI32 W>
__attribute__((always_inline)) inline void add_lane_spans(UI32* lanes, UI32 b0, const UI32* m, UI32 wrap, UI32 from,
                                                          UI32 to, const LaneModulus& mod) {
  UI32 lo = 0, span = multiplier_span<W>(m, &lo);
  if (span) span_run<Lanes, AddLaneBody, kLanes / W>(span, lanes, lo, b0, m, wrap, from, to, mod);
}

StreamAxpy16 choose() { return have_avx2() ? stream_axpy16_avx2 : stream_axpy16_scalar; }

}  // namespace

void stream_axpy16_scalar(UI64* acc, UI32 m, const UI8* stream, const Dom* r, UI32 ncodes) {
  stream_axpy16_body<RunScalar>(acc, m, stream, r, ncodes);
}

__attribute__((target("avx2"))) void stream_axpy16_avx2(UI64* acc, UI32 m, const UI8* stream, const Dom* r,
                                                         UI32 ncodes) {
  stream_axpy16_body<RunAvx2>(acc, m, stream, r, ncodes);
}

void stream_axpy16_lanes_scalar(UI32* acc, const UI32* m, UI32 wrap, const UI8* stream, const Dom* r,
                                UI32 ncodes) {
  stream_axpy16_lanes_body<LanesScalar>(acc, m, wrap, stream, r, ncodes);
}

__attribute__((target("avx2"))) void stream_axpy16_lanes_avx2(UI32* acc, const UI32* m, UI32 wrap,
                                                               const UI8* stream, const Dom* r, UI32 ncodes) {
  spans_body<LanesAvx2, 8>(acc, m, wrap, stream, r, ncodes);
}

__attribute__((target("avx512f"))) void stream_axpy16_lanes_avx512(UI32* acc, const UI32* m, UI32 wrap,
                                                                    const UI8* stream, const Dom* r, UI32 ncodes) {
  spans_body<LanesAvx512, 16>(acc, m, wrap, stream, r, ncodes);
}

void lanes_add_lane_scalar(UI32* lanes, UI32 b0, const UI32* m, UI32 wrap, UI32 from, UI32 to,
                           const LaneModulus& mod) {
  UI32 any = 0;
  for (UI32 l = 0; l < kLanes; l++) any |= m[l];
  if (any) AddLaneBody::run<LanesScalar>(lanes, 0, b0, m, wrap, from, to, mod);
}

__attribute__((target("avx2"))) void lanes_add_lane_avx2(UI32* lanes, UI32 b0, const UI32* m, UI32 wrap, UI32 from,
                                                         UI32 to, const LaneModulus& mod) {
  add_lane_spans<LanesAvx2, 8>(lanes, b0, m, wrap, from, to, mod);
}

__attribute__((target("avx512f"))) void lanes_add_lane_avx512(UI32* lanes, UI32 b0, const UI32* m, UI32 wrap,
                                                              UI32 from, UI32 to, const LaneModulus& mod) {
  add_lane_spans<LanesAvx512, 16>(lanes, b0, m, wrap, from, to, mod);
}

UI32 lanes_residues_scalar(UI32* a, const LaneModulus& mod) {
  UI32 any = 0;
  for (UI32 l = 0; l < kLanes; l++) any |= a[l];
  if (!any) return 0;
  any = 0;
  for (UI32 l = 0; l < kLanes; l++) {
    a[l] = mod(a[l]);
    any |= a[l];
  }
  return any;
}

// Eight entries per vector: the 32 x 32 -> 64-bit products x m of the even
// and of the odd entries give the quotient estimates in their high halves;
// the correction r - p is kept where it is the smaller (r >= p).
__attribute__((target("avx2"))) UI32 lanes_residues_avx2(UI32* a, const LaneModulus& mod) {
  constexpr UI32 kVectors = kLanes / 8;
  __m256i* p = reinterpret_cast<__m256i*>(a);
  __m256i x[kVectors];
  __m256i any = _mm256_setzero_si256();
  for (UI32 i = 0; i < kVectors; i++) {
    x[i] = _mm256_loadu_si256(p + i);
    any = _mm256_or_si256(any, x[i]);
  }
  if (_mm256_testz_si256(any, any)) return 0;
  const __m256i m = _mm256_set1_epi32((int)mod.m);
  const __m256i pv = _mm256_set1_epi32((int)mod.p);
  any = _mm256_setzero_si256();
  for (UI32 i = 0; i < kVectors; i++) {
    __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(x[i], m), 32);
    __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(x[i], 32), m);
    __m256i q = _mm256_blend_epi32(even, odd, 0xAA);
    __m256i r = _mm256_sub_epi32(x[i], _mm256_mullo_epi32(q, pv));
    r = _mm256_min_epu32(r, _mm256_sub_epi32(r, pv));
    _mm256_storeu_si256(p + i, r);
    any = _mm256_or_si256(any, r);
  }
  return _mm256_testz_si256(any, any) ? 0 : 1;
}

// The same, sixteen entries per vector.  (The zero-masking forms with every
// lane selected are the plain instructions; unlike the plain intrinsics
// they do not start from an undefined vector, which GCC 12 takes for an
// uninitialised read.)
__attribute__((target("avx512f"))) UI32 lanes_residues_avx512(UI32* a, const LaneModulus& mod) {
  constexpr UI32 kVectors = kLanes / 16;
  __m512i x[kVectors];
  __m512i any = _mm512_setzero_si512();
  for (UI32 i = 0; i < kVectors; i++) {
    x[i] = _mm512_loadu_si512(a + 16 * i);
    any = _mm512_or_si512(any, x[i]);
  }
  if (!_mm512_test_epi32_mask(any, any)) return 0;
  const __m512i m = _mm512_set1_epi32((int)mod.m);
  const __m512i pv = _mm512_set1_epi32((int)mod.p);
  any = _mm512_setzero_si512();
  for (UI32 i = 0; i < kVectors; i++) {
    __m512i even = _mm512_maskz_srli_epi64(0xFF, _mm512_maskz_mul_epu32(0xFF, x[i], m), 32);
    __m512i odd = _mm512_maskz_mul_epu32(0xFF, _mm512_maskz_srli_epi64(0xFF, x[i], 32), m);
    __m512i q = _mm512_mask_blend_epi32(0xAAAA, even, odd);
    __m512i r = _mm512_sub_epi32(x[i], _mm512_mullo_epi32(q, pv));
    r = _mm512_maskz_min_epu32(0xFFFF, r, _mm512_sub_epi32(r, pv));
    _mm512_storeu_si512(a + 16 * i, r);
    any = _mm512_or_si512(any, r);
  }
  return _mm512_test_epi32_mask(any, any) ? 1 : 0;
}

UI32* column_scratch(UI32 n) {
  static UI32* buf = nullptr;
  static UI32 cap = 0;
  if (n > cap) {
    UI32 want = n > 2 * cap ? n : 2 * cap;
    void* p = std::realloc(buf, sizeof(UI32) * want);
    if (!p) QUARN(Fatal)("Not enough memory for %u column positions\n", want);
    buf = static_cast<UI32*>(p);
    cap = want;
  }
  return buf;
}

UI32* lane_scratch(std::size_t n) {
  static UI32* buf = nullptr;
  static std::size_t cap = 0;
  if (n > cap) {
    std::size_t want = n > 2 * cap ? n : 2 * cap;
    std::free(buf);
    buf = static_cast<UI32*>(std::aligned_alloc(32, (sizeof(UI32) * want + 31) & ~std::size_t(31)));
    if (!buf) {
      cap = 0;
      QUARN(Fatal)("Not enough memory for %lu accumulators\n", (unsigned long)want);
    }
    cap = want;
  }
  return buf;
}

bool have_avx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

bool have_avx512() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f");
}

StreamAxpy16 stream_axpy16 = choose();
StreamAxpy16Lanes stream_axpy16_lanes = have_avx512() ? stream_axpy16_lanes_avx512
                                        : have_avx2() ? stream_axpy16_lanes_avx2
                                                      : stream_axpy16_lanes_scalar;
LanesAddLane lanes_add_lane = have_avx512() ? lanes_add_lane_avx512
                              : have_avx2() ? lanes_add_lane_avx2
                                            : lanes_add_lane_scalar;
LanesResidues lanes_residues = have_avx512() ? lanes_residues_avx512
                               : have_avx2() ? lanes_residues_avx2
                                             : lanes_residues_scalar;

}  // namespace QUARN_NS
}  // namespace quarn
