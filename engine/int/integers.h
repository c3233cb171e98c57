// Engine integers: GMP integer records held by value, their limbs in the
// engine zones while an engine call runs.
#ifndef QUARN_INTEGERS_H
#define QUARN_INTEGERS_H

#include <gmp.h>

#include "integers_bracket.h"
#include "types.h"

namespace quarn {
// Value-style arithmetic over GMP records that do not manage their memory: copying a record shares
// its limbs, and an integer made in a zone lasts only as long as that zone space. enter and exit
// switch GMP to the zones and back, and engine arithmetic belongs between them. After a zone
// release, the integers still needed are slid together before anything new is allocated.
inline namespace QUARN_NS {

using INT = __mpz_struct;

// Null until init_urgent_implement_Dom has run.
extern char* info_lift_package;

void QUARN(enter_INT)();
void QUARN(exit_INT)();
void* bignum_realloc(void* old, std::size_t old_size, std::size_t new_size);
void bignum_free(void* p, std::size_t size);

// Number of 32-bit words of |a| (the width in which sizes are counted).
UI32 limbs32(const INT& a);

int QUARN(is_zero_INT)(const INT& a);
int QUARN(is_one_INT)(const INT& a);
int QUARN(is_neg_one_INT)(const INT& a);
int QUARN(GetSign_Int)(const INT& a);
UI32 QUARN(GetLSize_Int)(const INT& a);
UI32 QUARN(Relative_GetLSize_Int)(const INT& a);
void QUARN(SetSign_Int)(INT* a, int s);
int QUARN(compare_INT)(const INT& a, const INT& b);
int QUARN(ucompare_INT)(const INT& a, const INT& b);

INT QUARN(copy_INT)(const INT& a);
INT QUARN(cINT_I32)(I32 v);
INT QUARN(cINT_Dom)(UI32 v);
INT QUARN(add_INT)(const INT& a, const INT& b);
INT QUARN(sub_INT)(const INT& a, const INT& b);
INT QUARN(mult_INT)(const INT& a, const INT& b);
// The _d forms compute in the limbs of the record passed as a and may overwrite them, so the
// caller keeps only the returned record.
INT QUARN(add_INT_d)(INT a, const INT& b);
INT QUARN(add_INT_dd)(INT a, const INT& b);
INT QUARN(mult_INT_d)(INT a, const INT& b);
INT QUARN(quot_INT)(const INT& a, const INT& b);
INT QUARN(divide_INT)(const INT& a, const INT& b, INT* r);
INT QUARN(mod_INT)(const INT& a, const INT& b);
INT QUARN(mod_INT_d)(INT a, const INT& b);
INT QUARN(exquo_INT)(const INT& a, const INT& b);
INT QUARN(gcd_INT)(const INT& a, const INT& b);
INT QUARN(sqrt_INT)(const INT& a);
INT QUARN(inv_mod_INT)(const INT& a, const INT& m);
void mpz_init3(INT* z, UI32 n);

INT QUARN(import_INT)(const I32* w, UI32 n);
void QUARN(export_INT)(I32* w, const INT& a, UI32 L);
void QUARN(export_INT_gmp)(INT** d, INT* a);
INT QUARN(import_gmp_INT)(mpz_srcptr g, FILE* s);
UI32 QUARN(INT_to_Dom)(const INT& a, UI32 p);
void QUARN(convert_modulos)(const char* t, UI32* out, const UI32* primes, UI32 n);
// Fills out with entry j of the arrays, one residue per prime of the batch. gather_residues sizes
// out for the larger of maxi_vectorize and valid_number_of_primes.
void VIDENT(UI32* out, Dom* const* A, UI32 j);

void QUARN(see_INT)(const INT& a);
void QUARN(see_INT_mod)(const INT& a, UI32 p);
void QUARN(output_INT)(FILE* stream, const INT& a);
void QUARN(see_FRAC_INT_float)(const INT& num, const INT& den, UI32 prec);
[[noreturn]] void QUARN(invalid)(UI32 p);
void init_urgent_implement_Dom();

// Sliding: re-copy live integers down after their zone was released.
void in_place_copy_INT(INT* a);
void QUARN(glisser_INT1)(INT* a);
void QUARN(glisser_INT2)(INT* a, INT* b);
void QUARN(glisser_INT4)(INT* a, INT* b, INT* c, INT* d);
void glisser_INTs(INT* v, UI32 n);
// Slides x together with the n entries of v; x may be null.
void glisser_INTs_add1(INT* x, INT* v, UI32 n);
void sort_Adresses(INT** p, UI32 n);

}  // namespace QUARN_NS
}  // namespace quarn

QUARN_EXPORT void QUARN(enter)(void);
QUARN_EXPORT void QUARN(exit)(void);

#endif
