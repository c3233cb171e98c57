// The cells, pools and lists of the polynomials in the degree order over
// the multi-modular coefficients.
#pragma once

#include "src/BigDexp.h"
#include "src/term_cell.h"
#include "src/vgf.h"

TOV_DMP_CELLS(BigDexp, VGF)
