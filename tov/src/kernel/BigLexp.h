// The lexicographic order: 16-bit exponents, two per word, no degree slot.
// Word k holds x(2k) (high half) and x(2k+1) (low half), so that comparing
// the words compares x0 first, the larger exponent winning.
#pragma once

#include "src/kernel/monomial_order.h"

TOV_ORDER_GLOBALS(BigLexp);

struct BigLexp_Layout {
  TOV_ORDER_STATE(BigLexp)
  static constexpr bool has_degree = false;
  static int words_for(int n) { return n == 0 ? 0 : ((n - 1) >> 1) + 1; }
  static int phys(int, int j) { return j ^ 1; }
};

extern template class Monomial_Order<BigLexp_Layout>;

TOV_ORDER_FUNCTIONS(BigLexp, BigLexp_Layout)
