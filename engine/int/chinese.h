// Chinese remaindering over the primes of a batch, with the bounds of
// rational reconstruction.
#ifndef QUARN_CHINESE_H
#define QUARN_CHINESE_H

#include "integers.h"

namespace quarn {
inline namespace QUARN_NS {

extern UI32 valid_number_of_primes;
extern const UI32* valid_Primes;
extern INT QUARN(product_of_primes);  // Quarn_int_product_of_primes: M, the product of the batch's primes
extern INT QUARN(maxi_INT);           // Quarn_int_maxi_INT: B, the reconstruction bound of a single batch
extern INT* chinese_cstes;
// Batches of at most this many primes are combined as one sum of
// precomputed constants instead of along the tree (the same values); tests
// change it.  Takes effect at the next batch.
extern UI32 direct_chinese_max;

// The Chinese-remaindering state of the current batch: its primes, M, B
// and the tree constants (nothing when lifting is off).
void init_Lift_INT();
INT QUARN(compute_bound)(const INT& M);        // Quarn_int_compute_bound
UI32 QUARN(compute_bound_size)(const INT& M);  // Quarn_int_compute_bound_size
INT prime_product(UI32 start, UI32 end);
INT* init_Chinese_cstes(const UI32* primes, UI32 n);
INT Chinese_INT(const UI32* r, const INT* cstes, UI32 n);
int size_cond(const INT& a, UI32 bound);

}  // namespace QUARN_NS
}  // namespace quarn

// The engine API's names of init_Lift_INT; the first call of init_INT also
// binds GMP to the zones, and init_INT rebuilds the state only when the
// batch size changed.
QUARN_EXPORT void QUARN(init_INT)(void);
QUARN_EXPORT void QUARN(init_Chineese_INT)(void);
QUARN_EXPORT void QUARN(re_init_Chineese_INT)(void);
QUARN_EXPORT void QUARN(recursive_init_Chinese)(void);

#endif
