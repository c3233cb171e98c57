// The cells, pools and lists of the polynomials in the degree order over
// the multi-modular coefficients.
#pragma once

#include "src/kernel/BigDexp.h"
#include "src/kernel/term_cell.h"
#include "src/kernel/vgf.h"

TOV_DMP_CELLS(BigDexp, VGF)
