// The polynomials in the two-block order over the prime-field
// coefficients: term cells, statistics records and every polynomial
// operation.
#include "src/modp/DMP__DRLDRL__GFC.h"

#include "src/kernel/dmp_impl.h"

TOV_DMP_UNIT(DRLDRL, GFC)
