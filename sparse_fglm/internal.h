// Module-private state and functions of the sparse FGLM module.
//
// Everything works modulo the prime *modulo (one prime per call of an entry).
// Sums of products are accumulated unreduced in wide accumulators and reduced
// once per result; the values are exactly those of the 96-bit accumulator
// arithmetic (a 64-bit product added to the middle:low words, the carry
// raising the high word).
#ifndef SPARSE_FGLM_INTERNAL_H
#define SPARSE_FGLM_INTERNAL_H

#include <cstdint>

#include "platform/cpu_clock.h"

namespace sparse_fglm {

// ---- module state (set by the entries at the start of every call) ----
extern const uint32_t* modulo;  // the current prime (owned by the caller)
extern uint32_t modulo_ok[1];   // 1 while no zero divisor has been met
extern int32_t kindex;          // index of the current prime, always 0
extern const char* w_lvars;     // variable name used by display_poly, or null

// Matrix of the current call.
extern const int32_t* w_sparse;  // copy-row pairs
extern const int32_t* w_nosp;    // dense-row pairs
extern const uint32_t* w_cfs;    // coefficient block of the dense rows
extern int32_t wid_size_matrix;  // n

// State of the system random generator private to the module.
extern char state1[128];

inline uint32_t current_prime() { return modulo[kindex]; }

// Row stride of the aligned dense layout.
inline int64_t aligned_stride(int32_t n) { return (n & ~3) + 4; }

// Wide accumulator: holds sums of up to 2^32 products of two residues.
using acc_t = unsigned __int128;

// Reduction of an accumulator (h, m, l) to a residue modulo p.
inline uint32_t reduce_acc(acc_t a, uint32_t p) {
  uint64_t hm = static_cast<uint64_t>(a >> 32);  // h * 2^32 + m, below 2^64
  uint64_t t = hm % p;
  return static_cast<uint32_t>(((t << 32) | static_cast<uint32_t>(a)) % p);
}

inline uint32_t mul_mod(uint32_t a, uint32_t b, uint32_t p) {
  return static_cast<uint32_t>(static_cast<uint64_t>(a) * b % p);
}

// Highest index below count holding a nonzero entry, -1 when none.
int32_t degree_of(const uint32_t* c, int32_t count);
// Reverses c[0 .. last] in place (nothing for last < 1).
void reverse_coeffs(uint32_t* c, int32_t last);

// ---- dense univariate arithmetic ----

// Inverse of b modulo the current prime.  A zero divisor is reported once on
// standard error and clears modulo_ok; from then on every inverse is 0.
uint32_t inverse(uint32_t b);

// A := A + c * X^s * B in place, *dA updated.
void comb_lin(uint32_t* A, const uint32_t* B, int32_t s, const uint32_t* c, int32_t* dA,
              int32_t dB);

// R[0 .. dB-1] := A mod B for a monic B; returns the remainder's degree.
int32_t rem(const uint32_t* A, int32_t dA, const uint32_t* B, int32_t dB, uint32_t* R);
// A := A mod B in place (coefficients 0 .. degree rewritten); returns the degree.
int32_t rem_d(uint32_t* A, int32_t dA, const uint32_t* B, int32_t dB);

// R := (A * B) mod X^t; *dR := degree of R.
void mul_tronquer(uint32_t* R, int32_t* dR, const uint32_t* A, int32_t dA,
                  const uint32_t* B, int32_t dB, int32_t t);

// One extended Euclid step in place: (R0, R1, U0, U1) := (R1, R0 mod R1, U1,
// U0 - (R0 div R1) * U1).  Every array must hold as many entries as the
// degree of the first operand of the Euclid run plus one.
void quo2(uint32_t* R0, int32_t* d0, uint32_t* R1, int32_t* d1, uint32_t* U0, int32_t* du0,
          uint32_t* U1, int32_t* du1);

// Extended Euclid on (A, B) stopped at the first remainder of degree at most
// stop: A receives that remainder, B its cofactor (U * B_in = R mod A_in).
// A needs dA + 1 entries, B needs dA + 1 entries.
void egcd(uint32_t* A, int32_t* dA, uint32_t* B, int32_t* dB, int32_t stop);

// Euclid run to the end: A receives the last nonzero remainder (not monic),
// B the final cofactor (a constant multiple of A_in / gcd(A_in, B_in)).
void gcd(uint32_t* A, int32_t* dA, uint32_t* B, int32_t* dB);

// Prints count coefficients on standard output (see dense.cpp).
void display_poly(const uint32_t* c, int32_t count);

// ---- minimal polynomials of recurring sequences ----

// Monic minimal polynomial of s[0 .. 2n-1] by Padé approximation.
// P needs n + 2 entries; zero-filled up to index n + 1.
int32_t algo_AD_part1(const uint32_t* s, int32_t n, uint32_t* P, int32_t* d);

// The two normalised Padé denominators of s[0 .. 2m] and of its reversal.
// P and Q need m + 2 entries.  Returns 1, or 0 when a remainder does not have
// degree m (that degree is then stored in *dP or *dQ).
int32_t algo_AD(const uint32_t* s, int32_t m, uint32_t* P, int32_t* dP, uint32_t* Q,
                int32_t* dQ);

// f := f / gcd(f, f') up to a constant factor; returns its degree.
int32_t new_sqr_free(uint32_t* f, int32_t d);

// Connection polynomial of s[0 .. N-1] by Berlekamp-Massey (V needs N + 2
// entries); *degC := its degree.
void berlekamp(const uint32_t* s, int32_t N, uint32_t* V, int32_t* degC);

// Minimal polynomial of the installed matrix by a Krylov sequence.
int32_t minpoly_sparse2(int32_t n, uint32_t* block, int32_t sqfree);

// ---- sparse FGLM driver ----

// Checks the matrix description shared by the entries: n >= 1, a prime of at
// least 2, row lists whose rows (and copy columns) lie in [0, n), and a
// coefficient block when there are dense rows.  Returns null when they are
// sound, else a short description of the fault.
const char* argument_fault(int32_t n, const uint32_t* prime, const int32_t* copy_rows,
                           const int32_t* dense_rows, const uint32_t* cfs);

// Structured solve of the parametrisation; P and Q need m + 2 entries, T and
// N m + 1 entries.  P and T are used as scratch and restored.
void SOLVE(uint32_t* N, int32_t* dN, uint32_t* P, int32_t dP, const uint32_t* Q, int32_t dQ,
           uint32_t* T, int32_t dT, int32_t m);

// The computation behind w_fglm; a null result block selects print mode.
int32_t fglm_sparse(int32_t n, int32_t verbose, int32_t nvars, const int32_t* index,
                    uint32_t* result, int32_t* output, const char* const* names,
                    int32_t sqfree, int32_t minpoly_only);

}  // namespace sparse_fglm

#endif
