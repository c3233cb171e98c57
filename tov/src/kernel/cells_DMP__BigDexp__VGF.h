// The cells, pools and lists of the polynomials in the degree order over
// the multi-modular coefficients.
#pragma once

#include "src/kernel/BigDexp.h"
#include "src/kernel/term_cell.h"
#include "src/kernel/vgf.h"

// The term cell sDMP__BigDexp__VGF (its monomial _degree_DMP__BigDexp__VGF inline after it); the pools
// DMP__BigDexp__VGF and Statistiques_DMP__BigDexp__VGF, whose DMP__BigDexp__VGF_Pool::root, z, stat_tov and
// last_objet are root_DMP__BigDexp__VGF, z_DMP__BigDexp__VGF, stat_tov_DMP__BigDexp__VGF and
// last_Objet_DMP__BigDexp__VGF; their operations tov_DMP__BigDexp__VGF, trier_DMP__BigDexp__VGF (with
// Comparateur_DMP__BigDexp__VGF), trier_boolean_DMP__BigDexp__VGF (Comparateur_boolean_DMP__BigDexp__VGF),
// internal_merge_DMP__BigDexp__VGF, internal_merge_boolean_DMP__BigDexp__VGF, merge_boolean_DMP__BigDexp__VGF,
// creat_zone_DMP__BigDexp__VGF, swap_zone_DMP__BigDexp__VGF, ...; and the lists sList_DMP__BigDexp__VGF and
// sList_List_DMP__BigDexp__VGF with new_List_DMP__BigDexp__VGF, init_Objet_List_DMP__BigDexp__VGF,
// out_List_DMP__BigDexp__VGF, ...
TOV_DMP_CELLS(BigDexp, VGF)
