// The Groebner driver, intersection and quotient on the polynomials in the
// two-block order over the prime-field coefficients.
#include "src/modp/SUCRE__DMP__DRLDRL__GFC.h"

#include "src/algorithms/sucre_impl.h"

template class Sucre<ALGO__DMP__DRLDRL__GFC_Instance>;
