// The normal forms on the polynomials in the two-block degree order over
// the multi-modular coefficients: their named functions
// (src/algorithms/normal_names.inc).
#pragma once

#include "src/algorithms/SUGAR__DMP__BigDDexp__VGF.h"
#include "src/algorithms/normal.h"

#define TOV_DMP_ORDER BigDDexp
#define TOV_DMP_COEF VGF
#include "src/algorithms/normal_names.inc"
#undef TOV_DMP_ORDER
#undef TOV_DMP_COEF
