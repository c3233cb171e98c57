// Rational reconstruction and lifting of multi-modular coefficients to the
// integers.
#ifndef QUARN_LIFTING_H
#define QUARN_LIFTING_H

#include "chinese.h"

namespace quarn {
inline namespace QUARN_NS {

struct LiftRecord {
  INT X;    // the combined value
  INT num;  // after a successful reconstruction
  INT den;  // positive
};

// The reconstruction bound of a combination across passes: a limb count
// when the modulus is large enough for it, else the integer bound
// floor(sqrt(M / 2)).
struct UpgradeBound {
  UI32 limbs;  // 0: use B
  INT B;
};
UpgradeBound upgrade_bound(const INT& M);

double QUARN(estime_log_INT)(const INT& a);                                // Quarn_int_estime_log_INT
int QUARN(lift_INT)(const INT& a, INT* num, INT* den);                     // Quarn_int_lift_INT
int QUARN(try_lift_one_INT)(const UI32* residues, LiftRecord* rec);        // Quarn_int_try_lift_one_INT
int QUARN(try_lift_row_INT)(Dom* const* arrays, UI32 j, LiftRecord* rec);  // Quarn_int_try_lift_row_INT
int QUARN(primpart)(INT* den_out, INT* dest, Dom* const* arrays, UI32 n);  // Quarn_int_primpart
// Quarn_int_try_upgrade_lift_one_INT
int QUARN(try_upgrade_lift_one_INT)(const UI32* residues, LiftRecord* rec, const INT& X_old, const INT& M,
                                    const UpgradeBound& bound, const INT& c1, const INT& c2, int combine_only);
// Quarn_int_try_upgrade_lift_row_INT
int QUARN(try_upgrade_lift_row_INT)(Dom* const* arrays, UI32 j, LiftRecord* rec, const INT& X_old, const INT& M,
                                    const UpgradeBound& bound, const INT& c1, const INT& c2, int combine_only);
int QUARN(primpart_upgrade)(INT* den_out, INT* coefs, Dom* const* arrays, UI32 n, const INT& M,
                            const UpgradeBound& bound, const INT& c1, const INT& c2);     // Quarn_int_primpart_upgrade
int QUARN(lift_one_INT)(const UI32* residues, INT out[2]);                                // Quarn_int_lift_one_INT
int QUARN(lift_row_INT)(Dom* const* arrays, UI32 j, INT out[2], int mode);                // Quarn_int_lift_row_INT
int QUARN(lift_array)(UI32* const* vectors, INT* out, UI32 n);                            // Quarn_int_lift_array
void QUARN(lift_output)(FILE* stream, const UI32* residues);                              // Quarn_int_lift_output
int QUARN(lift_output_sgn)(FILE* stream, const UI32* residues, int first, int constant);  // Quarn_int_lift_output_sgn

// The driver's forms: as above, and the combined values are also left in
// X_out (when given), so that a lifted result can be taken back should a
// further prime contradict it.  With give_up_early, the terms after a first
// failure are only combined (the polynomial cannot lift this pass anyway).
int primpart_keep(INT* den_out, INT* dest, INT* X_out, Dom* const* arrays, UI32 n, bool give_up_early);
int primpart_upgrade_keep(INT* den_out, INT* coefs, INT* X_out, Dom* const* arrays, UI32 n, const INT& M,
                          const UpgradeBound& bound, const INT& c1, const INT& c2);

}  // namespace QUARN_NS
}  // namespace quarn

// lift_row_INT under the name the engine API exports it by.
QUARN_EXPORT int QUARN(recursive_lift_row_INT)(quarn::Dom* const* arrays, quarn::UI32 j, quarn::INT out[2], int mode);

#endif
