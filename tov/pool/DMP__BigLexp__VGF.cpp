// The polynomials in the lexicographic order over the multi-modular
// coefficients: term cells, statistics records and every polynomial
// operation.
#include "src/kernel/DMP__BigLexp__VGF.h"

#include "src/kernel/dmp_impl.h"

TOV_DMP_UNIT(BigLexp, VGF)
