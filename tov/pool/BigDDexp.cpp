// The two-block degree order with 16-bit exponents.
#include "src/kernel/BigDDexp.h"

#include "src/kernel/monomial_order_impl.h"

// Defines the order's shared variables and checks the first block: 0 for an empty ring, else a
// length from 1 to n or Fatal.
TOV_ORDER_GLOBALS_DEFINE(BigDDexp);
int internal_nb_var_block1_BigDDexp = 0;
int internal_nb_block_block1_BigDDexp = 0;

int BigDDexp_Layout::choose_first_block(int n, int b) {
  if (n == 0) return 0;
  if (b < 1 || b > n) Fatal("An elimination order needs a first block of 1 .. %d variables, not %d\n", n, b);
  return b;
}

template class Monomial_Order<BigDDexp_Layout>;
