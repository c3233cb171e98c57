// The cells, pools and lists of the polynomials in the lexicographic order
// over the multi-modular coefficients.
#pragma once

#include "src/kernel/BigLexp.h"
#include "src/kernel/term_cell.h"
#include "src/kernel/vgf.h"

// sDMP__BigLexp__VGF, the pools DMP__BigLexp__VGF and Statistiques_DMP__BigLexp__VGF, the lists
// List_DMP__BigLexp__VGF and List_List_DMP__BigLexp__VGF, and the printers pretty_List_DMP__BigLexp__VGF and
// fortran_List_DMP__BigLexp__VGF.
TOV_DMP_CELLS(BigLexp, VGF)
