// The normal forms on the polynomials in the two-block degree order over
// the multi-modular coefficients.
#include "src/algorithms/NORMAL__DMP__BigDDexp__VGF.h"

#include "src/algorithms/SUCRE__DMP__BigDDexp__VGF.h"
#include "src/algorithms/normal_impl.h"

template class Normal<ALGO__DMP__BigDDexp__VGF_Instance>;
