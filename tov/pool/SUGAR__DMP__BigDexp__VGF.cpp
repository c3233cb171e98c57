// Buchberger's algorithm with the sugar strategy on the polynomials in the
// degree order over the multi-modular coefficients.
#include "src/algorithms/SUGAR__DMP__BigDexp__VGF.h"

#include "src/algorithms/sugar_impl.h"

template class Object_Pool<SCrit__BigDexp__VGF_Pool_Traits>;
template class Sugar<ALGO__DMP__BigDexp__VGF_Instance>;
