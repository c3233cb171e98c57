// Reducing a row for the other primes of the batch several primes at a
// time (linalg_primes.cpp), once the first prime has reduced it
// (linalg.cpp).
#ifndef QUARN_INT_LINALG_PRIMES_H
#define QUARN_INT_LINALG_PRIMES_H

#include "linalg_kernels.h"

namespace quarn {
inline namespace QUARN_NS {

// Row i of M, as `kept` held it before its reduction, reduced by the pivots
// of P before it modulo the primes k0..k0+n-1 of the batch (n at most
// kPrimeLanes) together.  True when each of them gives the first prime's
// shape: the leading column `first`, nonzero there.  Otherwise (or when the
// stop flag is seen) false, with nothing left behind: the one-prime
// reduction then takes these primes and reports what it finds.
bool primes_sweep(const I32* P, Matrix_Row** M, I32 i, const Matrix_Row& kept, UI32 k0, UI32 n, UI32 first);
// After a sweep that succeeded: the accumulators from the leading column on,
// kPrimeLanes per column; the residue of prime k0 + l at offset x from the
// leading column is at kPrimeLanes * x + l.
const Acc* primes_from_lead();
// Clears the offsets x of the sweep's accumulators (cols[0..count), or
// 0..count-1 when cols is null): with them every column of the row is zero
// again for the next row.
void primes_clear(const UI32* cols, UI32 count);

// The most primes a sweep takes (tests change it); 0 or 1 turns the sweeps
// off.
extern UI32 prime_lanes;

}  // namespace QUARN_NS
}  // namespace quarn

#endif
