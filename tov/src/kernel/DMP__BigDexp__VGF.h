// The polynomials in the degree order over the multi-modular coefficients,
// the reference instance of the server's computations.
#pragma once

#include "src/kernel/cells_DMP__BigDexp__VGF.h"
#include "src/kernel/dmp.h"

TOV_DMP_INSTANCE(BigDexp, VGF)

#define TOV_DMP_ORDER BigDexp
#define TOV_DMP_COEF VGF
#include "src/kernel/dmp_names.inc"
#undef TOV_DMP_ORDER
#undef TOV_DMP_COEF

// The staircase routines of this instance also go by their short names,
// which take no polynomial that would tell the instances apart.
inline bool sousp(const Order_Word* e) { return sousp_DMP__BigDexp__VGF(e); }
inline DMP__BigDexp__VGF irreductibles() { return irreductibles_DMP__BigDexp__VGF(); }
inline bool sousp_block1(const Order_Word* e) { return sousp_block1_DMP__BigDexp__VGF(e); }
inline DMP__BigDexp__VGF irreductibles_block1() { return irreductibles_block1_DMP__BigDexp__VGF(); }
inline DMP__BigDexp__VGF all_monomes(unsigned d) { return all_monomes_DMP__BigDexp__VGF(d); }
inline bool is_degree(const Order_Word* e, unsigned d) { return is_degree_DMP__BigDexp__VGF(e, d); }
