// The polynomials in the two-block degree order over the multi-modular
// coefficients: where the ideal operations of the integer build eliminate
// their variable.
#pragma once

#include "src/kernel/cells_DMP__BigDDexp__VGF.h"
#include "src/kernel/dmp.h"

TOV_DMP_INSTANCE(BigDDexp, VGF)

#define TOV_DMP_ORDER BigDDexp
#define TOV_DMP_COEF VGF
#include "src/kernel/dmp_names.inc"
#undef TOV_DMP_ORDER
#undef TOV_DMP_COEF
