// The two-block degree order with 16-bit exponents: the variables x0 ..
// x(b-1) form the first block and xb .. x(n-1) the second; monomials
// compare by their first-block parts in degree reverse lexicographic order
// and, when those are equal, by their second-block parts in the same order.
// It eliminates the first block: a polynomial whose leading monomial is
// free of the first block is free of it.  The ideal operations of the
// integer build compute in it (their elimination variable is x0).
//
// Two exponents to a word.  The first block takes words 0 .. w1 - 1
// (w1 = b / 2 + 1): its degree is halfword 1 and x_j is at halfword
// (b - j) ^ 1.  The second block takes the following words (one word when
// b = n): its degree is halfword 2 w1 + 1 and x_j is at halfword
// 2 w1 + ((n - j) ^ 1).  Within each block this is the layout of the
// one-block degree order (src/kernel/BigDexp.h), so that comparing the words
// after equal degrees looks at the block's last variable first, the smaller
// exponent winning.  Products and lcms are checked: every halfword, degrees
// included, stays at most 32767.
#pragma once

#include "src/kernel/monomial_order.h"

TOV_ORDER_GLOBALS(BigDDexp);
extern int internal_nb_var_block1_BigDDexp;    // b
extern int internal_nb_block_block1_BigDDexp;  // w1

struct BigDDexp_Layout {
  TOV_ORDER_STATE(BigDDexp)
  static constexpr int cell_bits = 16;
  using Memory_Cell = UI16;
  static constexpr bool has_degree = true;
  static constexpr int nb_blocks = 2;
  static constexpr bool checked_products = true;
  static constexpr int initial_first_block = 1;

  static int block1_words(int b) { return (b >> 1) + 1; }
  static int words_for(int n, int b) {
    if (n == 0) return 0;
    return block1_words(b) + (b < n ? ((n - b) >> 1) + 1 : 1);
  }
  static int first_block() { return internal_nb_var_block1_BigDDexp; }
  static int block_of(int j) { return j < internal_nb_var_block1_BigDDexp ? 0 : 1; }
  static int block_begin(int k) { return k == 0 ? 0 : internal_nb_block_block1_BigDDexp; }
  static int block_end(int k) { return k == 0 ? internal_nb_block_block1_BigDDexp : nb_block(); }
  static int phys(int n, int j) {
    const int b = internal_nb_var_block1_BigDDexp;
    return j < b ? (b - j) ^ 1 : 2 * internal_nb_block_block1_BigDDexp + ((n - j) ^ 1);
  }
  // An elimination needs a first block of 1 .. n variables.
  static int choose_first_block(int n, int b);
  static void set_blocks(int n, int b) {
    internal_nb_var_block1_BigDDexp = n == 0 ? 0 : b;
    internal_nb_block_block1_BigDDexp = n == 0 ? 0 : block1_words(b);
  }
  // The variable lists of an elimination leave out the first block, except
  // in the header of a displayed intersection or quotient.
  static int first_listed(bool header) {
    if (header && want_intersect && want_quotient_display) return 0;
    return want_elim ? internal_nb_var_block1_BigDDexp : 0;
  }
};

extern template class Monomial_Order<BigDDexp_Layout>;

TOV_ORDER_FUNCTIONS(BigDDexp, BigDDexp_Layout)
