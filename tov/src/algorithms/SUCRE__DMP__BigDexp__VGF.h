// The Groebner driver and the ideal operations on the polynomials in the
// degree order over the multi-modular coefficients: their named functions,
// with those of the change-of-ordering placeholder below the driver
// (src/algorithms/sucre_names.inc).
#pragma once

#include "src/algorithms/NORMAL__DMP__BigDexp__VGF.h"
#include "src/algorithms/SUCRE__DMP__BigDDexp__VGF.h"
#include "src/algorithms/sucre.h"

// The one-block degree order does not eliminate: the ideal operations
// compute their bases in the two-block degree order.
template <>
struct Elimination_Of<ALGO__DMP__BigDexp__VGF_Instance> {
  using type = ALGO__DMP__BigDDexp__VGF_Instance;
};

#define TOV_DMP_ORDER BigDexp
#define TOV_DMP_COEF VGF
#include "src/algorithms/sucre_names.inc"
#undef TOV_DMP_ORDER
#undef TOV_DMP_COEF
