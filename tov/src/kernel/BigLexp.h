// The lexicographic order: 16-bit exponents, two per word, no degree slot.
// Word k holds x(2k) (high half) and x(2k+1) (low half), so that comparing
// the words compares x0 first, the larger exponent winning.
#pragma once

#include "src/kernel/monomial_order.h"

TOV_ORDER_GLOBALS(BigLexp);

struct BigLexp_Layout : One_Block_Layout<BigLexp_Layout> {
  TOV_ORDER_STATE(BigLexp)
  static constexpr int cell_bits = 16;
  using Memory_Cell = UI16;
  static constexpr bool has_degree = false;
  static int words_for(int n, int) { return n == 0 ? 0 : ((n - 1) >> 1) + 1; }
  static int phys(int, int j) { return j ^ 1; }
  // The variable lists of an elimination leave out the eliminated block,
  // except in the header of a displayed intersection or quotient.
  static int first_listed(bool header) {
    if (header && want_intersect && want_quotient_display) return 0;
    return want_elim && want_block > 0 ? want_block : 0;
  }
};

extern template class Monomial_Order<BigLexp_Layout>;

// The types and named operations of the lex order (zsup_BigLexp, greater_BigLexp, ...).
TOV_ORDER_FUNCTIONS(BigLexp, BigLexp_Layout)

// The fast permutation of a monomial into h is not provided, as for
// polynomials.
[[noreturn]] inline void permut_fast_BigLexp(BigLexp, BigLexp, const int*) {
  Fatal("permut_fast_BigLexp not implemented\n");
}
