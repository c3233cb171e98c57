// The terms of Hilbert-series numerators.
#include "src/kernel/hilbert.h"

TOV_RECYCLED_POOL_DEFINE(Hilb_Poly_Pool_Traits)
template class Object_Pool<Hilb_Poly_Pool_Traits>;
