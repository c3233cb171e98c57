// The Groebner driver and the ideal operations on the polynomials in the
// two-block order over the prime-field coefficients: their named functions,
// with those of the change-of-ordering placeholder below the driver
// (src/algorithms/sucre_names.inc).
#pragma once

#include "src/modp/NORMAL__DMP__DRLDRL__GFC.h"
#include "src/algorithms/sucre.h"

#define TOV_DMP_ORDER DRLDRL
#define TOV_DMP_COEF GFC
#include "src/algorithms/sucre_names.inc"
#undef TOV_DMP_ORDER
#undef TOV_DMP_COEF
