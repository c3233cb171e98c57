// The polynomials in the two-block order over the prime-field coefficients,
// the instance of the prime-field server.
//
// A GFC coefficient is a word inside the term cell, so this instance has
// its own reduction step and top reduction (src/modp/word_coef.cpp): they
// compare and shift exponents in fixed scratch monomials and touch no
// coefficient heap.
#pragma once

#include "src/kernel/dmp.h"
#include "src/modp/cells_DMP__DRLDRL__GFC.h"
#include "src/modp/coef_GFC.h"

TOV_DMP_INSTANCE_TYPE(DRLDRL, GFC)

// The word-coefficient operations of this instance, in place of the generic
// ones.  A copy (copy_DMP__DRLDRL__GFC) takes each cell whole, the
// coefficient word and the exponent words with it (internal_copy).
template <>
auto Dmp<DMP__DRLDRL__GFC_Instance>::copy_dec(const GFC& c, const Word* m, Poly p) -> Poly;
template <>
auto Dmp<DMP__DRLDRL__GFC_Instance>::reduire(Poly f, Poly g) -> Poly;
template <>
auto Dmp<DMP__DRLDRL__GFC_Instance>::redPo(Poly p, List F) -> Poly;
TOV_DMP_INSTANCE_EXTERN(DRLDRL, GFC)

#define TOV_DMP_ORDER DRLDRL
#define TOV_DMP_COEF GFC
#include "src/kernel/dmp_names.inc"
#undef TOV_DMP_ORDER
#undef TOV_DMP_COEF

// The two scratch monomials of the reduction step: the shift d and the
// current product exponent.
extern Order_Word optim_delta_DMP__DRLDRL__GFC[TOV_MONOMIAL_WORDS];
extern Order_Word optim_e_DMP__DRLDRL__GFC[TOV_MONOMIAL_WORDS];
