// The lexicographic order.
#include "src/kernel/BigLexp.h"

#include "src/kernel/monomial_order_impl.h"

// Explicitly instantiates Monomial_Order for BigLexp_Layout in this unit.
TOV_ORDER_GLOBALS_DEFINE(BigLexp);
template class Monomial_Order<BigLexp_Layout>;
