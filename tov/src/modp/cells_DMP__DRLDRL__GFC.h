// The cells, pools and lists of the polynomials in the two-block order over
// the prime-field coefficients.
#pragma once

#include "src/kernel/term_cell.h"
#include "src/modp/DRLDRL.h"
#include "src/modp/GFC.h"

TOV_DMP_CELLS(DRLDRL, GFC)
