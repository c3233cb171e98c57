// The arithmetic kernels of the 16-bit linear algebra.  Products of two
// residues are below 2^32, so a 64-bit accumulator takes 2^32 of them
// before it can overflow: rows are added unreduced, and a column is
// reduced once, when it is reached, with a precomputed reciprocal instead
// of a division.
#ifndef QUARN_LINALG_KERNELS16_H
#define QUARN_LINALG_KERNELS16_H

#include "types.h"

namespace quarn {
inline namespace QUARN_NS {

// v mod p for any 64-bit v, with m = floor((2^64 - 1) / p): the quotient
// estimate is low by at most one, so one subtraction corrects it.
struct Reducer16 {
  UI64 p = 1;
  UI64 m = ~UI64(0);
  void set(UI32 prime) {
    p = prime;
    m = ~UI64(0) / prime;
  }
  UI32 operator()(UI64 v) const {
    UI64 q = (UI64)(((unsigned __int128)v * m) >> 64);
    UI64 r = v - q * p;
    return (UI32)(r >= p ? r - p : r);
  }
};

// Adds m * r[i] to the accumulator of the i-th term after the leading one
// (i from 1), walking the column stream from acc; m < 2^16.
using StreamAxpy16 = void (*)(UI64* acc, UI32 m, const UI8* stream, const Dom* r, UI32 ncodes);
void stream_axpy16_scalar(UI64* acc, UI32 m, const UI8* stream, const Dom* r, UI32 ncodes);
// The same with the runs of adjacent columns in AVX2; only where the
// processor has it.
void stream_axpy16_avx2(UI64* acc, UI32 m, const UI8* stream, const Dom* r, UI32 ncodes);
bool have_avx2();
// The variant for this processor, chosen once at run time; both give the
// same sums.
extern StreamAxpy16 stream_axpy16;

// Several rows at once (kLanes, a multiple of 16), their accumulators
// interleaved (acc[kLanes t + l] is row l's accumulator at offset t): adds
// m[l] * r[i] to row l at the offset of the i-th term after the leading one
// (i from 1); m[l] < p.  A row whose multiplier is 0 gets nothing added.
// The accumulators are 32 bits, kept congruent modulo p with lane_add.
constexpr UI32 kLanes = 64;

// a + x modulo 2^32, plus wrap = 2^32 mod p when the sum wraps: congruent to
// a + x modulo p.  With x < p^2 (a product of two residues) it cannot wrap
// twice.
inline UI32 lane_add(UI32 a, UI32 x, UI32 wrap) {
  UI32 s = a + x;
  return s + (s < x ? wrap : 0);
}

using StreamAxpy16Lanes = void (*)(UI32* acc, const UI32* m, UI32 wrap, const UI8* stream, const Dom* r,
                                   UI32 ncodes);
void stream_axpy16_lanes_scalar(UI32* acc, const UI32* m, UI32 wrap, const UI8* stream, const Dom* r,
                                UI32 ncodes);
void stream_axpy16_lanes_avx2(UI32* acc, const UI32* m, UI32 wrap, const UI8* stream, const Dom* r,
                              UI32 ncodes);
// The same with sixteen rows per vector, where the processor has AVX-512.
void stream_axpy16_lanes_avx512(UI32* acc, const UI32* m, UI32 wrap, const UI8* stream, const Dom* r,
                                UI32 ncodes);
bool have_avx512();
extern StreamAxpy16Lanes stream_axpy16_lanes;

// x mod p for x < 2^32 and a prime p < 2^16, with m = floor(2^32 / p): the
// quotient estimate floor(x m / 2^32) is low by at most one, so one
// subtraction corrects it.
struct LaneModulus {
  UI32 p = 2;
  UI32 m = 0x80000000u;
  void set(UI32 prime) {
    p = prime;
    m = (UI32)((UI64(1) << 32) / prime);
  }
  UI32 operator()(UI32 x) const {
    UI32 r = x - (UI32)(((UI64)x * m) >> 32) * p;
    return r >= p ? r - p : r;
  }
};

// Adds m[l] times the row held in lane b0 to every lane l, over the columns
// [from, to) of the interleaved rows (m[b0] = 0): each entry of lane b0 is
// reduced modulo p first, and stays reduced.  Nothing is done when every
// multiplier is 0.
using LanesAddLane = void (*)(UI32* lanes, UI32 b0, const UI32* m, UI32 wrap, UI32 from, UI32 to,
                              const LaneModulus& mod);
void lanes_add_lane_scalar(UI32* lanes, UI32 b0, const UI32* m, UI32 wrap, UI32 from, UI32 to,
                           const LaneModulus& mod);
void lanes_add_lane_avx2(UI32* lanes, UI32 b0, const UI32* m, UI32 wrap, UI32 from, UI32 to,
                         const LaneModulus& mod);
void lanes_add_lane_avx512(UI32* lanes, UI32 b0, const UI32* m, UI32 wrap, UI32 from, UI32 to,
                           const LaneModulus& mod);
extern LanesAddLane lanes_add_lane;

// One column of the interleaved rows (kLanes entries) replaced by its
// residues modulo p; nonzero when any residue is.  An all-zero column is
// left as it is.
using LanesResidues = UI32 (*)(UI32* a, const LaneModulus& mod);
UI32 lanes_residues_scalar(UI32* a, const LaneModulus& mod);
UI32 lanes_residues_avx2(UI32* a, const LaneModulus& mod);
UI32 lanes_residues_avx512(UI32* a, const LaneModulus& mod);
extern LanesResidues lanes_residues;

// Room for n column positions, reused by every row compaction of the
// process (the positions are needed only until the row is re-encoded, so
// they are not left behind in the zone, one full width per row).
UI32* column_scratch(UI32 n);
// Room for n interleaved accumulators, 32-byte aligned, reused in the same
// way by every matrix (kLanes per column: too large for the step's zone
// chunks on wide matrices).
UI32* lane_scratch(std::size_t n);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
