// The n-body computations on the polynomials in the two-block order over
// the prime-field coefficients.
#include "src/algorithms/nbody.h"
#include "src/algorithms/nbody_impl.h"
#include "src/modp/NORMAL__DMP__DRLDRL__GFC.h"

template class Nbody<ALGO__DMP__DRLDRL__GFC_Instance>;
