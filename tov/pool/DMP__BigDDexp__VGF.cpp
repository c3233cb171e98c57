// The polynomials in the two-block degree order over the multi-modular
// coefficients: term cells, statistics records and every polynomial
// operation.
#include "src/kernel/DMP__BigDDexp__VGF.h"

#include "src/kernel/dmp_impl.h"

TOV_DMP_UNIT(BigDDexp, VGF)
