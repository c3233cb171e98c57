// The two-block degree order.
#include "src/modp/DRLDRL.h"

#include <cstdlib>

#include "src/kernel/monomial_order_impl.h"

TOV_ORDER_GLOBALS_DEFINE(DRLDRL);
int internal_nb_var_block1_DRLDRL = 0;
int internal_nb_block_block1_DRLDRL = 0;

int DRLDRL_Layout::choose_first_block(int n, int b) {
  if (n == 0) return 0;
  if (b == 0) {
    // The environment counts only for a zero request; atoi gives 0 for text without a number,
    // which is still fatal from two variables on.
    const char* text = std::getenv("TOVBLOCK");
    if (text != nullptr) b = std::atoi(text);
  }
  if (b == 0 && n >= 2)
    Fatal("You must specify the length of the first block for an elimination order %d blk=%d\n", n, want_block);
  // A block length outside the ring would put exponents outside the words.
  if (b < 0 || b > n) Fatal("First block of %d variables outside 0 .. %d\n", b, n);
  return b;
}

void permut_fast_DRLDRL(DRLDRL, const int*) { Fatal("permut_fast_DRLDRL not implemented\n"); }

template class Monomial_Order<DRLDRL_Layout>;
