// The prime-field server library's interface for the engine: polynomials
// in the two-block order over the prime field move in and out as raw
// arrays.  The engine of this build asks only for Hilbert numerators; the
// other functions keep the interface of the integer build.
//
// Raw terms: e[i] points at halfwords of term i; halfwords 0 and 1 belong
// to the caller, halfwords 2 .. nv + 1 hold the exponents of variables
// 0 .. nv - 1.  Exponents go into the 8-bit fields of the order: one that
// does not fit is a fatal error, never cut.  A coefficient is one residue
// word, reduced modulo the prime on the way in.  A received polynomial goes
// in front of the list given.
//
// In library mode every fatal error of the library reaches the registered
// handler (the engine's fatal path).
#pragma once

#include "admin/tov_types.h"
#include "src/modp/DMP__DRLDRL__GFC.h"

void Tov_urgent_init();
// The ring of n variables whose first block has k1 of them (k1 = 0: the
// length comes from TOVBLOCK); returns 1.
I32 Tov_set_vars(I32 n, I32 k1);
// Installs pi[0] as the prime; one prime only.
void Tov_set_Coeffs(UI32 vect, const UI32* pi);

List_DMP__DRLDRL__GFC Tov_receive_Poly_multi(List_DMP__DRLDRL__GFC l, UI16* const* e, UI32* const* cfs, I32 n,
                                             UI32 vmax);
List_DMP__DRLDRL__GFC Tov_receive_Poly(List_DMP__DRLDRL__GFC l, UI16* const* e, const UI32* cf, I32 n);
I32 Tov_size_Poly(List_DMP__DRLDRL__GFC l);
// The first n terms of l's first polynomial into e and cf (missing terms
// as zeros); returns the rest of l.  Both do the same.
List_DMP__DRLDRL__GFC Tov_send_Poly(List_DMP__DRLDRL__GFC l, UI16* const* e, UI32* cf, I32 n);
List_DMP__DRLDRL__GFC Tov_send_Poly_lex(List_DMP__DRLDRL__GFC l, UI16* const* e, UI32* cf, I32 n);
// Write nothing; l goes back to its pools and the empty list is returned.
List_DMP__DRLDRL__GFC Tov_send_Poly_multi(List_DMP__DRLDRL__GFC l, UI16* const* e, UI32* const* cfs, I32 n,
                                          UI32 vmax);
List_DMP__DRLDRL__GFC Tov_send_Poly_multi_lex(List_DMP__DRLDRL__GFC l, UI16* const* e, UI32* const* cfs, I32 n,
                                              UI32 vmax);

// There is no change of ordering in this build: l4 goes back to its pools,
// *nb := -1 and the result is empty.
List_DMP__DRLDRL__GFC Tov_fast_changer_order(List_DMP__DRLDRL__GFC l4, I32* nb, Boolean sqfr, Boolean minpol);
// For each polynomial of lp0 in order, its normal form by l, then its
// multiplier (a residue) as a constant.  lp0, l (and locs) are consumed.
List_DMP__DRLDRL__GFC Tov_normalForm(List_DMP__DRLDRL__GFC lp0, List_DMP__DRLDRL__GFC l);
List_DMP__DRLDRL__GFC Tov_univ_normalForm(List_DMP__DRLDRL__GFC lp0, List_DMP__DRLDRL__GFC l,
                                          List_DMP__DRLDRL__GFC locs);

// The Hilbert numerator of the monomial ideal of the n monomials e[i]:
// each holds nv 8-bit exponents, variable j in byte j % 4 (from the low
// end) of word j / 4, as the engine packs them.  *dg := the numerator's
// degree, or -1 when it does not fit out[0 .. maxi - 1] or is zero;
// *di := the dimension.
I32 Tov_compute_Hilbert(I32* out, I32 maxi, const UI32* const* e, UI32 n, I32* dg, I32* di);
// The degree (sum of the numerator's coefficients) and the dimension.
I32 Tov_compute_Degree(const UI32* const* e, UI32 n, I32* dg, I32* di);
