// The Groebner driver on the polynomials in the two-block degree order over
// the multi-modular coefficients: their named functions
// (src/algorithms/sucre_names.inc).
#pragma once

#include "src/algorithms/NORMAL__DMP__BigDDexp__VGF.h"
#include "src/algorithms/sucre.h"

#define TOV_DMP_ORDER BigDDexp
#define TOV_DMP_COEF VGF
#include "src/algorithms/sucre_names.inc"
#undef TOV_DMP_ORDER
#undef TOV_DMP_COEF
