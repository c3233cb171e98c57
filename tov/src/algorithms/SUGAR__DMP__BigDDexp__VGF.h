// The sugar algorithm on the polynomials in the two-block degree order over
// the multi-modular coefficients: its named functions and state
// (src/algorithms/sugar_names.inc).
#pragma once

#include "src/algorithms/algo_instance.h"
#include "src/algorithms/sugar.h"
#include "src/kernel/DMP__BigDDexp__VGF.h"

TOV_ALGO_INSTANCE(BigDDexp, VGF)

#define TOV_DMP_ORDER BigDDexp
#define TOV_DMP_COEF VGF
#include "src/algorithms/sugar_names.inc"
#undef TOV_DMP_ORDER
#undef TOV_DMP_COEF
