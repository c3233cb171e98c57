// The cells, pools and lists of the polynomials in the two-block degree
// order over the multi-modular coefficients.
#pragma once

#include "src/kernel/BigDDexp.h"
#include "src/kernel/term_cell.h"
#include "src/kernel/vgf.h"

TOV_DMP_CELLS(BigDDexp, VGF)
