// Buchberger's algorithm with the sugar strategy on the polynomials in the
// two-block order over the prime-field coefficients.
#include "src/modp/SUGAR__DMP__DRLDRL__GFC.h"

#include "src/algorithms/sugar_impl.h"

template class Object_Pool<SCrit__DRLDRL__GFC_Pool_Traits>;
template class Sugar<ALGO__DMP__DRLDRL__GFC_Instance>;
