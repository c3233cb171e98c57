// The Groebner driver, intersection and quotient on the polynomials in the
// degree order over the multi-modular coefficients.
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"

#include "src/algorithms/sucre_impl.h"

template class Sucre<ALGO__DMP__BigDexp__VGF_Instance>;
