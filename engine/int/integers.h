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

void QUARN(enter_INT)();  // Quarn_int_enter_INT
void QUARN(exit_INT)();   // Quarn_int_exit_INT
void* bignum_realloc(void* old, std::size_t old_size, std::size_t new_size);
void bignum_free(void* p, std::size_t size);

// Number of 32-bit words of |a| (the width in which sizes are counted).
UI32 limbs32(const INT& a);

int QUARN(is_zero_INT)(const INT& a);                 // Quarn_int_is_zero_INT
int QUARN(is_one_INT)(const INT& a);                  // Quarn_int_is_one_INT
int QUARN(is_neg_one_INT)(const INT& a);              // Quarn_int_is_neg_one_INT
int QUARN(GetSign_Int)(const INT& a);                 // Quarn_int_GetSign_Int
UI32 QUARN(GetLSize_Int)(const INT& a);               // Quarn_int_GetLSize_Int
UI32 QUARN(Relative_GetLSize_Int)(const INT& a);      // Quarn_int_Relative_GetLSize_Int
void QUARN(SetSign_Int)(INT* a, int s);               // Quarn_int_SetSign_Int
int QUARN(compare_INT)(const INT& a, const INT& b);   // Quarn_int_compare_INT
int QUARN(ucompare_INT)(const INT& a, const INT& b);  // Quarn_int_ucompare_INT

INT QUARN(copy_INT)(const INT& a);                          // Quarn_int_copy_INT
INT QUARN(cINT_I32)(I32 v);                                 // Quarn_int_cINT_I32
INT QUARN(cINT_Dom)(UI32 v);                                // Quarn_int_cINT_Dom
INT QUARN(add_INT)(const INT& a, const INT& b);             // Quarn_int_add_INT
INT QUARN(sub_INT)(const INT& a, const INT& b);             // Quarn_int_sub_INT
INT QUARN(mult_INT)(const INT& a, const INT& b);            // Quarn_int_mult_INT
INT QUARN(add_INT_d)(INT a, const INT& b);                  // Quarn_int_add_INT_d
INT QUARN(add_INT_dd)(INT a, const INT& b);                 // Quarn_int_add_INT_dd
INT QUARN(mult_INT_d)(INT a, const INT& b);                 // Quarn_int_mult_INT_d
INT QUARN(quot_INT)(const INT& a, const INT& b);            // Quarn_int_quot_INT
INT QUARN(divide_INT)(const INT& a, const INT& b, INT* r);  // Quarn_int_divide_INT
INT QUARN(mod_INT)(const INT& a, const INT& b);             // Quarn_int_mod_INT
INT QUARN(mod_INT_d)(INT a, const INT& b);                  // Quarn_int_mod_INT_d
INT QUARN(exquo_INT)(const INT& a, const INT& b);           // Quarn_int_exquo_INT
INT QUARN(gcd_INT)(const INT& a, const INT& b);             // Quarn_int_gcd_INT
INT QUARN(sqrt_INT)(const INT& a);                          // Quarn_int_sqrt_INT
INT QUARN(inv_mod_INT)(const INT& a, const INT& m);         // Quarn_int_inv_mod_INT
void mpz_init3(INT* z, UI32 n);

INT QUARN(import_INT)(const I32* w, UI32 n);                                        // Quarn_int_import_INT
void QUARN(export_INT)(I32* w, const INT& a, UI32 L);                               // Quarn_int_export_INT
void QUARN(export_INT_gmp)(INT** d, INT* a);                                        // Quarn_int_export_INT_gmp
INT QUARN(import_gmp_INT)(mpz_srcptr g, FILE* s);                                   // Quarn_int_import_gmp_INT
UI32 QUARN(INT_to_Dom)(const INT& a, UI32 p);                                       // Quarn_int_INT_to_Dom
void QUARN(convert_modulos)(const char* t, UI32* out, const UI32* primes, UI32 n);  // Quarn_int_convert_modulos
void VIDENT(UI32* out, Dom* const* A, UI32 j);

void QUARN(see_INT)(const INT& a);                                          // Quarn_int_see_INT
void QUARN(see_INT_mod)(const INT& a, UI32 p);                              // Quarn_int_see_INT_mod
void QUARN(output_INT)(FILE* stream, const INT& a);                         // Quarn_int_output_INT
void QUARN(see_FRAC_INT_float)(const INT& num, const INT& den, UI32 prec);  // Quarn_int_see_FRAC_INT_float
[[noreturn]] void QUARN(invalid)(UI32 p);                                   // Quarn_int_invalid
void init_urgent_implement_Dom();

// Sliding: re-copy live integers down after their zone was released.
void in_place_copy_INT(INT* a);
void QUARN(glisser_INT1)(INT* a);                          // Quarn_int_glisser_INT1
void QUARN(glisser_INT2)(INT* a, INT* b);                  // Quarn_int_glisser_INT2
void QUARN(glisser_INT4)(INT* a, INT* b, INT* c, INT* d);  // Quarn_int_glisser_INT4
void glisser_INTs(INT* v, UI32 n);
void glisser_INTs_add1(INT* x, INT* v, UI32 n);
void sort_Adresses(INT** p, UI32 n);

}  // namespace QUARN_NS
}  // namespace quarn

QUARN_EXPORT void QUARN(enter)(void);  // Quarn_int_enter
QUARN_EXPORT void QUARN(exit)(void);   // Quarn_int_exit

#endif
