// Whether a word is a prime.
#pragma once

#include <cstdint>
#include <initializer_list>

// A deterministic Miller-Rabin test for 32-bit numbers: the bases 2, 7 and
// 61 decide every n below 4,759,123,141.
inline bool is_prime32(std::uint32_t n) {
  if (n < 2) return false;
  for (std::uint32_t p : {2u, 3u, 5u, 7u, 61u})
    if (n % p == 0) return n == p;
  std::uint32_t d = n - 1;
  int s = 0;
  while ((d & 1) == 0) {
    d >>= 1;
    ++s;
  }
  const auto mulmod = [n](std::uint64_t a, std::uint64_t b) { return static_cast<std::uint32_t>(a * b % n); };
  for (std::uint32_t a : {2u, 7u, 61u}) {
    std::uint32_t x = 1;
    for (std::uint32_t b = a, e = d; e != 0; e >>= 1, b = mulmod(b, b))
      if (e & 1) x = mulmod(x, b);
    if (x == 1 || x == n - 1) continue;
    bool composite = true;
    for (int r = 1; r < s && composite; ++r) {
      x = mulmod(x, x);
      if (x == n - 1) composite = false;
    }
    if (composite) return false;
  }
  return true;
}
