// The normal forms on the polynomials in the two-block order over the
// prime-field coefficients.
#include "src/modp/NORMAL__DMP__DRLDRL__GFC.h"

#include "src/algorithms/normal_impl.h"
#include "src/modp/SUCRE__DMP__DRLDRL__GFC.h"

template class Normal<ALGO__DMP__DRLDRL__GFC_Instance>;
