// The inverse of a word modulo a word.
#pragma once

#include <cstdint>

// The inverse of a modulo p (p > 1), by the extended Euclidean algorithm on
// words, in [1, p); 0 when a has none (a = 0 modulo p, or a shares a factor
// with p).  Each caller reports a missing inverse in its own words.
inline std::uint32_t word_inverse(std::uint32_t a, std::uint32_t p) {
  std::uint64_t r0 = p, r1 = a % p;
  std::uint64_t u0 = 0, u1 = 1;  // the cofactors of a, kept in [0, p)
  while (r1 > 1) {
    std::uint64_t q = r0 / r1;
    std::uint64_t r2 = r0 - q * r1;
    std::uint64_t t = q * u1 % p;
    std::uint64_t u2 = u0 >= t ? u0 - t : u0 + p - t;
    r0 = r1;
    r1 = r2;
    u0 = u1;
    u1 = u2;
  }
  return r1 == 1 ? static_cast<std::uint32_t>(u1) : 0;
}
