// The server library's interface for the engine: polynomials move in and
// out as raw arrays, and the engine asks for a change of ordering to lex,
// normal forms or a Hilbert numerator.
//
// Raw terms: e[i] points at halfwords of term i; halfwords 0 and 1 belong
// to the caller and are never touched, halfwords 2 .. nv + 1 hold the
// exponents of variables 0 .. nv - 1.  cfs[k][i] is the residue of term i
// modulo prime k of the vector; vmax primes are moved, at most the vector
// length (more is a fatal error).  A received polynomial goes in front of
// the list given, so a list holds its polynomials in reverse order of
// arrival; results are sent first polynomial first.
//
// The interface owns what it receives: a request returns the lists handed
// to it to their pools, and the send functions return every term cell they
// take.  Each prime vector set by Tov_set_Coeffs starts again from the same
// mark of the coefficient heap, releasing what the previous requests left.
//
// In library mode every fatal error of the server library reaches the
// registered handler (the engine's fatal path); the entry points run their
// bodies through Tov_catch_fatal.
#pragma once

#include "admin/tov_types.h"
#include "src/kernel/BigDexp.h"
#include "src/kernel/DMP__BigDexp__VGF.h"
#include "src/kernel/DMP__BigLexp__VGF.h"

void Tov_urgent_init();
I32 Tov_set_vars(I32 n, I32 k1);
void Tov_set_Coeffs(UI32 vect, const UI32* pi);

List_DMP__BigDexp__VGF Tov_receive_Poly_multi(List_DMP__BigDexp__VGF l, UI16* const* e, UI32* const* cfs, I32 n,
                                              UI32 vmax);
List_DMP__BigDexp__VGF Tov_receive_Poly(List_DMP__BigDexp__VGF l, UI16* const* e, const UI32* cf, I32 n);
I32 Tov_size_Poly(List_DMP__BigLexp__VGF l);
I32 Tov_size_Poly(List_DMP__BigDexp__VGF l);
List_DMP__BigDexp__VGF Tov_send_Poly_multi(List_DMP__BigDexp__VGF l, UI16* const* e, UI32* const* cfs, I32 n,
                                           UI32 vmax);
List_DMP__BigLexp__VGF Tov_send_Poly_multi_lex(List_DMP__BigLexp__VGF l, UI16* const* e, UI32* const* cfs, I32 n,
                                               UI32 vmax);
[[noreturn]] void Tov_send_Poly(List_DMP__BigDexp__VGF l, UI16* const* e, UI32* cf, I32 n);
[[noreturn]] void Tov_send_Poly_lex(List_DMP__BigLexp__VGF l, UI16* const* e, UI32* cf, I32 n);

// The lex basis of the degree basis l4 (consumed); *nb := its length.
List_DMP__BigLexp__VGF Tov_fast_changer_order(List_DMP__BigDexp__VGF l4, I32* nb, Boolean sqfr, Boolean minpol);
// (Tov_set_unlucky_prime_handler, admin/report.h: who hears of a prime of
// the vector that is unlucky for the change of ordering, which then gives
// no result.)
// For each polynomial of lp0 in order, its normal form by l, then its
// multiplier as a constant polynomial.  lp0, l (and locs) are consumed.
List_DMP__BigDexp__VGF Tov_normalForm(List_DMP__BigDexp__VGF lp0, List_DMP__BigDexp__VGF l);
List_DMP__BigDexp__VGF Tov_univ_normalForm(List_DMP__BigDexp__VGF lp0, List_DMP__BigDexp__VGF l,
                                           List_DMP__BigDexp__VGF locs);

// The Hilbert numerator of the monomial ideal of the n monomials e[i] (nv
// exponents each, no header) into out[0 .. maxi - 1]: *dg := its degree, or
// -1 when it does not fit (out untouched) or is zero (the unit ideal);
// *di := the dimension.
I32 Tov_compute_Hilbert(I32* out, I32 maxi, BigDexp* e, UI32 n, I32* dg, I32* di);
// The degree (sum of the numerator's coefficients) and the dimension.
I32 Tov_compute_Degree(BigDexp* e, UI32 n, I32* dg, I32* di);
