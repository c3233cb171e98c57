// The normal forms on the polynomials in the two-block order over the
// prime-field coefficients: their named functions
// (src/algorithms/normal_names.inc).
#pragma once

#include "src/modp/SUGAR__DMP__DRLDRL__GFC.h"
#include "src/algorithms/normal.h"

// The way back from the rational univariate form inverts modulo a
// triangular set as the decomposition does (src/modp/triangular.cpp).
template <>
struct Triangular_Inverse<ALGO__DMP__DRLDRL__GFC_Instance> {
  static constexpr bool provided = true;
  static DMP__DRLDRL__GFC inverse(DMP__DRLDRL__GFC p, List_DMP__DRLDRL__GFC T, DMP__DRLDRL__GFC& g);
};

#define TOV_DMP_ORDER DRLDRL
#define TOV_DMP_COEF GFC
#include "src/algorithms/normal_names.inc"
#undef TOV_DMP_ORDER
#undef TOV_DMP_COEF

// The short set-up names init_Normal and set_Normal stay with the reference
// instance (src/algorithms/NORMAL__DMP__BigDexp__VGF.h): they take no
// polynomial, so a second instance's would clash with them.
