// The n-body computations on the polynomials in the degree order over the
// multi-modular coefficients.
#include "src/algorithms/NBODY__DMP__BigDexp__VGF.h"

#include "src/algorithms/nbody_impl.h"

template class Nbody<ALGO__DMP__BigDexp__VGF_Instance>;
