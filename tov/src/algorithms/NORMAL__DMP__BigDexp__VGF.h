// The normal forms on the polynomials in the degree order over the
// multi-modular coefficients: their named functions
// (src/algorithms/normal_names.inc).
#pragma once

#include "src/algorithms/SUGAR__DMP__BigDexp__VGF.h"
#include "src/algorithms/normal.h"

#define TOV_DMP_ORDER BigDexp
#define TOV_DMP_COEF VGF
#include "src/algorithms/normal_names.inc"
#undef TOV_DMP_ORDER
#undef TOV_DMP_COEF

// The set-up of this instance's normal forms also goes by its short names,
// which take no polynomial that would tell the instances apart.
inline void init_Normal() { NORMAL__DMP__BigDexp__VGF_Ops::init(); }
inline void set_Normal(int n, int block = 0, unsigned third = 0) {
  NORMAL__DMP__BigDexp__VGF_Ops::set(n, block, third);
}
