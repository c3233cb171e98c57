// The sugar algorithm on the polynomials in the two-block order over the
// prime-field coefficients: its named functions and state
// (src/algorithms/sugar_names.inc).
#pragma once

#include "src/algorithms/algo_instance.h"
#include "src/algorithms/sugar.h"
#include "src/modp/DMP__DRLDRL__GFC.h"

// The pair pool SCrit__DRLDRL__GFC and the algorithm instance ALGO__DMP__DRLDRL__GFC_Instance.
TOV_ALGO_INSTANCE(DRLDRL, GFC)

#define TOV_DMP_ORDER DRLDRL
#define TOV_DMP_COEF GFC
#include "src/algorithms/sugar_names.inc"
#undef TOV_DMP_ORDER
#undef TOV_DMP_COEF
