// The polynomials in the degree order over the multi-modular coefficients:
// term cells, statistics records and every polynomial operation.
#include "src/kernel/DMP__BigDexp__VGF.h"

#include "src/kernel/dmp_impl.h"

TOV_DMP_UNIT(BigDexp, VGF)
