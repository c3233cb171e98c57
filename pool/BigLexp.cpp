// The lexicographic order.
#include "src/BigLexp.h"

#include "src/monomial_order_impl.h"

TOV_ORDER_GLOBALS_DEFINE(BigLexp);
// Explicit instantiation generates the template's member code in this file.
template class Monomial_Order<BigLexp_Layout>;
