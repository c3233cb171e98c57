// The integer build's part of the engine API: inputs with integer
// coefficients, results exported in the host's limb form, the engine entry
// with its batches of primes.  Included by api.h.
#ifndef QUARN_API_WIDTH_H
#define QUARN_API_WIDTH_H

#include "comp_desc.h"
#include "dpol_int.h"

namespace quarn {
inline namespace QUARN_NS {
using InputPoly = Dpol_INT;  // what the host sends and receives
inline InputPoly new_input_poly(UI32 n) { return new_Dpol_INT(n); }
}  // namespace QUARN_NS
}  // namespace quarn

QUARN_EXPORT quarn::Dpol_INT QUARN(creat_poly)(unsigned n);  // Quarn_int_creat_poly
// Quarn_int_set_coeff_raw
QUARN_EXPORT void QUARN(set_coeff_raw)(quarn::Dpol_INT p, unsigned i, const quarn::I32* u, unsigned cs);
QUARN_EXPORT void QUARN(set_coeff_gmp)(quarn::Dpol_INT p, unsigned i, mpz_srcptr g);  // Quarn_int_set_coeff_gmp
// The same from the decimal text of the integer (a leading "-" when
// negative), as replay records give it.
QUARN_EXPORT void QUARN(set_coeff_gmp_str)(quarn::Dpol_INT p, unsigned i, const char* decimal);
QUARN_EXPORT void QUARN(full_sort_poly2)(quarn::Dpol_INT p);  // Quarn_int_full_sort_poly2
QUARN_EXPORT void QUARN(sort_poly)(quarn::Dpol_INT p);        // Quarn_int_sort_poly
QUARN_EXPORT int QUARN(export_poly_INT)(unsigned n, unsigned nt, quarn::I32* E, quarn::I32* start, quarn::I32* end,
                                        quarn::Dpol_INT p, unsigned* Lout);  // Quarn_int_export_poly_INT
// Quarn_int_export_poly_mon_INT
QUARN_EXPORT int QUARN(export_poly_mon_INT)(unsigned i, unsigned n, unsigned nt, quarn::I32* E, quarn::I32* start,
                                            quarn::I32* end, quarn::Dpol_INT p, unsigned* Lout);
// Quarn_int_export_poly_INT_gmp
QUARN_EXPORT quarn::INT** QUARN(export_poly_INT_gmp)(unsigned n, unsigned nt, quarn::I32* E, quarn::Dpol_INT p);
// Quarn_int_export_monom_INT
QUARN_EXPORT quarn::INT* QUARN(export_monom_INT)(unsigned i, unsigned n, quarn::I32* E, quarn::Dpol_INT p);

// A batch of k primes from the engine's table.
QUARN_EXPORT void QUARN(reset_coeffs)(unsigned k);  // Quarn_int_reset_coeffs
// The engine entry: n inputs, results written to R; returns their number.
// Quarn_int_groebner
QUARN_EXPORT unsigned QUARN(groebner)(quarn::Dpol_INT* F, unsigned n, quarn::Dpol_INT* R, int strong, unsigned e,
                                      double* t, int bk, int k, int restrict_, QUARN_Comp_Desc D);
// Quarn_int_convert_from_ntl_int
QUARN_EXPORT void QUARN(convert_from_ntl_int)(const quarn::UI32* d, int c, quarn::UI32* out, unsigned radix);

#endif
