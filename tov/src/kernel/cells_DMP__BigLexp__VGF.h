// The cells, pools and lists of the polynomials in the lexicographic order
// over the multi-modular coefficients.
#pragma once

#include "src/kernel/BigLexp.h"
#include "src/kernel/term_cell.h"
#include "src/kernel/vgf.h"

TOV_DMP_CELLS(BigLexp, VGF)
