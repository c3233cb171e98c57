// The polynomials in the lexicographic order over the multi-modular
// coefficients: the results of the change of ordering.
#pragma once

#include "src/kernel/cells_DMP__BigLexp__VGF.h"
#include "src/kernel/dmp.h"

TOV_DMP_INSTANCE(BigLexp, VGF)

#define TOV_DMP_ORDER BigLexp
#define TOV_DMP_COEF VGF
#include "src/kernel/dmp_names.inc"
#undef TOV_DMP_ORDER
#undef TOV_DMP_COEF
