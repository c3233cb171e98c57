// The degree reverse lexicographic order.
#include "src/BigDexp.h"

#include "src/monomial_order_impl.h"

TOV_ORDER_GLOBALS_DEFINE(BigDexp);
template class Monomial_Order<BigDexp_Layout>;
