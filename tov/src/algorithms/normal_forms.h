// The normal forms the change of ordering and the library interface use,
// and the set-up of the algorithm chain below them.
#pragma once

#include "src/kernel/DMP__BigDexp__VGF.h"

// The first element of G whose leading monomial divides that of p, or null.
DMP__BigDexp__VGF reducible__BigDexp__VGF(DMP__BigDexp__VGF p, List_DMP__BigDexp__VGF G);
// The full normal form of p by the monic basis G (consumes p); a := 1.
DMP__BigDexp__VGF normalForm_NORMAL__DMP__BigDexp__VGF_d(DMP__BigDexp__VGF p, List_DMP__BigDexp__VGF G, VGF& a);
DMP__BigDexp__VGF normalForm__BigDexp__VGF_d(DMP__BigDexp__VGF p, List_DMP__BigDexp__VGF G, VGF& a);
// The same, its temporaries released from the coefficient heap.
DMP__BigDexp__VGF GC_normalForm__BigDexp__VGF_d(DMP__BigDexp__VGF p, List_DMP__BigDexp__VGF G, VGF& a);
// The normal form of a polynomial in the last variable, by Horner's scheme.
DMP__BigDexp__VGF univ_normalForm_NORMAL__DMP__BigDexp__VGF_d(DMP__BigDexp__VGF p, List_DMP__BigDexp__VGF G,
                                                              VGF& a);

// The algorithm chain's initialisation and variable setting.
void init_SUCRE__DMP__BigDexp__VGF();
void set_SUCRE__DMP__BigDexp__VGF(int n, int k1, int x);
