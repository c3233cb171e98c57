// The cells, pools and lists of the polynomials in the lexicographic order
// over the multi-modular coefficients.
#pragma once

#include "src/BigLexp.h"
#include "src/term_cell.h"
#include "src/vgf.h"

TOV_DMP_CELLS(BigLexp, VGF)
