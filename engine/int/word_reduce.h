// Reduction of words and of engine integers modulo a prime below 2^32,
// with a 64-bit reciprocal instead of a division.
#ifndef QUARN_WORD_REDUCE_H
#define QUARN_WORD_REDUCE_H

#include "integers.h"

namespace quarn {
inline namespace QUARN_NS {

// q = floor(x m / 2^64) with m = floor((2^64 - 1) / p) is at most two below
// floor(x / p) for every 64-bit x, so x - q p is below 2 p and one
// conditional subtraction (not a branch) ends it.
struct WordReducer {
  UI64 p, m;
  UI64 b;  // 2^64 mod p
  UI64 reduce(UI64 x) const {
    UI64 q = (UI64)(((unsigned __int128)x * m) >> 64);
    UI64 r = x - q * p;
    return r >= p ? r - p : r;
  }
  // (r 2^64 + w) mod p for r < p: r b + w can pass 2^64 once, and adding
  // b for the lost 2^64 keeps it below 2^64 (it is then below (r + 1) b).
  UI64 shift_in(UI64 r, UI64 w) const {
    UI64 s = r * b;
    UI64 t = s + w;
    t += -(UI64)(t < s) & b;
    return reduce(t);
  }
};

inline WordReducer word_reducer(UI32 p) {
  UI64 m = ~UI64(0) / p;
  return WordReducer{p, m, (~UI64(0) - m * p + 1) % p};
}

// x mod p in [0, p) (the floor remainder, also for x < 0).
inline UI32 int_residue(const INT& x, const WordReducer& red) {
  static_assert(GMP_NUMB_BITS == 64, "64-bit limbs");
  UI64 r = 0;
  for (mp_size_t j = (mp_size_t)mpz_size(&x); j-- > 0;) r = red.shift_in(r, x._mp_d[j]);
  return (UI32)(mpz_sgn(&x) < 0 && r ? red.p - r : r);
}

}  // namespace QUARN_NS
}  // namespace quarn

#endif
