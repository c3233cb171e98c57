// The degree reverse lexicographic order.
#include "src/kernel/BigDexp.h"

#include "src/kernel/monomial_order_impl.h"

TOV_ORDER_GLOBALS_DEFINE(BigDexp);
template class Monomial_Order<BigDexp_Layout>;
