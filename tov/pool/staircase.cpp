// The generators of monomial ideals, for the Hilbert series.
#include "src/kernel/hilbert.h"

TOV_RECYCLED_POOL_DEFINE(staircase_Pool_Traits)
template class Object_Pool<staircase_Pool_Traits>;
