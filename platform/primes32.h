// The 40,000 largest primes below 2^32, in increasing order (from
// 4,294,075,199 to 4,294,967,291), generated at build time.  The engine
// takes its batches from it; the server library's coefficient vectors use
// its last 20,000 entries.
#ifndef QUARN_PRIMES32_H
#define QUARN_PRIMES32_H

#include <cstdint>

constexpr int kQuarnPrimes32Count = 40000;
extern const std::uint32_t quarn_primes32_table[kQuarnPrimes32Count];  // also known as Quarn_Default_Primes32

#endif
