// The cells, pools and lists of the polynomials in the two-block order over
// the prime-field coefficients.
#pragma once

#include "src/kernel/term_cell.h"
#include "src/modp/DRLDRL.h"
#include "src/modp/GFC.h"

// The term cell sDMP__DRLDRL__GFC (its monomial _degree_DMP__DRLDRL__GFC inline after it); the pools
// DMP__DRLDRL__GFC (free list DMP__DRLDRL__GFC_Pool::root, root_DMP__DRLDRL__GFC, refilled by
// tov_DMP__DRLDRL__GFC) and Statistiques_DMP__DRLDRL__GFC; the lists List_DMP__DRLDRL__GFC and
// List_List_DMP__DRLDRL__GFC.
TOV_DMP_CELLS(DRLDRL, GFC)
