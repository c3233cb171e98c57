// The normal forms on the polynomials in the degree order over the
// multi-modular coefficients.
#include "src/algorithms/NORMAL__DMP__BigDexp__VGF.h"

#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"
#include "src/algorithms/normal_impl.h"

template class Normal<ALGO__DMP__BigDexp__VGF_Instance>;
