// Engine polynomials: the multi-modular form Dpol (one residue array per
// prime of the batch) and, in the integer build, Dpol_INT (GMP integers).
#ifndef QUARN_DPOL_H
#define QUARN_DPOL_H

#include "expos.h"
#include "types.h"

namespace quarn {
inline namespace QUARN_NS {

// Header words shared by both forms.
enum DpolWord : UI32 {
  kNumber = 0,      // creation number (orders polynomials by age)
  kNewMark = 1,     // 1: built from a row to be reduced (a new element of a step)
  kOriginFlag = 2,  // 1 when word 1 or word 3 of the row's origin is nonzero
  kInputMark = 3,   // 1 on the inputs of the F4 loop
  kLifted = 4,      // integer results: nonzero once lifted
};

// The header common to both forms.
struct DpolHead {
  UI32 w[7];      // header words 0 to 6
  UI32 nb_terms;  // word 7
  Expos* monos;   // word 8: n monomial objects, leading term first
};

// A Dpol is its header followed by one residue-array address per prime of
// the batch, the residue arrays and the monomial array, in one allocation.
struct sDpol : DpolHead {};
using Dpol = sDpol*;
inline Dom** coefs(Dpol p) { return reinterpret_cast<Dom**>(static_cast<DpolHead*>(p) + 1); }
inline Dom* coef_array(Dpol p, UI32 k) { return coefs(p)[k]; }

// The batch of primes the residues of a Dpol refer to.
extern UI32 QUARN(vectorize);       // Quarn_int_vectorize, Quarn_vectorize
extern UI32 QUARN(maxi_vectorize);  // Quarn_int_maxi_vectorize
extern UI32* QUARN(Primes);         // Quarn_int_Primes, Quarn_Primes

inline UI32 nb_terms(const DpolHead* p) { return p->nb_terms; }
inline Expos lm(const DpolHead* p) { return p->monos[0] + 1; }  // exponents of the leading monomial

UI32 get_new_symb(UI32 k);
UI32 set_new_symb(UI32 v);
Dpol new_Dpol(UI32 n);
// Allocates a Dpol of n terms without taking a creation number.
Dpol new_Dpol_raw(UI32 n);
// Bytes of the one allocation of a Dpol of n terms with the current batch.
std::size_t dpol_bytes(UI32 n);
// Moves a Dpol of the current batch to `to` (which may overlap it), its
// inner addresses with it; returns it at its new place.
Dpol move_Dpol(Dpol p, void* to);

UI32 renormalize_input(Expos* e, UI32 n);
void glisser_expos_Dpols(DpolHead* const* P, UI32 k);
UI32 length_proba(const UI32* v, UI32 n);
UI64 GetTick();
void VIDENT(UI32* out, Dom* const* A, UI32 j);
void QUARN(compactify)(UI8* out, UI32 cap, const UI32* c, UI32 n, UI32* count, UI32* len);  // Quarn_int_compactify

}  // namespace QUARN_NS
}  // namespace quarn

#endif
