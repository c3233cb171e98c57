// The Groebner driver on the polynomials in the two-block degree order over
// the multi-modular coefficients.
#include "src/algorithms/SUCRE__DMP__BigDDexp__VGF.h"

#include "src/algorithms/sucre_impl.h"

template class Sucre<ALGO__DMP__BigDDexp__VGF_Instance>;
