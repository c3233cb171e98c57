// The two-block degree order: the variables x0 .. x(b-1) form the first
// block and xb .. x(n-1) the second; monomials compare by their first-block
// parts in degree reverse lexicographic order and, when those are equal, by
// their second-block parts in the same order (an elimination order for the
// first block).
//
// 8-bit exponents, four to a word.  Byte 4k is the low byte of word k.  The
// first block takes words 0 .. w1 - 1 (w1 = b / 4 + 1): its degree is byte
// 3 and x_j is at byte (b - j) ^ 3.  The second block takes the following
// words (one word when b = n): its degree is byte 4 w1 + 3 and x_j is at
// byte 4 w1 + ((n - j) ^ 3).  Read as numbers, the first word of a block
// holds its degree on top and then its last variable, the one before it and
// so on, so that comparing the words after equal degrees looks at the last
// variable first, the smaller exponent winning.  Every byte, degrees
// included, stays at most 127: larger ones are fatal where they arise.
#pragma once

#include <cstdint>

#include "src/kernel/monomial_order.h"

// internal_nb_var_DRLDRL, internal_nb_block_DRLDRL, internal_nb_dbl_block_DRLDRL, nb_variables_DRLDRL,
// export_nb_var_DRLDRL, extra_nb_vars_DRLDRL, extra_nb_end_vars_DRLDRL, Liste_variables_DRLDRL.
TOV_ORDER_GLOBALS(DRLDRL);
extern int internal_nb_var_block1_DRLDRL;    // b
extern int internal_nb_block_block1_DRLDRL;  // w1

struct DRLDRL_Layout {
  TOV_ORDER_STATE(DRLDRL)
  static constexpr int cell_bits = 8;
  using Memory_Cell = std::uint8_t;
  static constexpr bool has_degree = true;
  static constexpr int nb_blocks = 2;
  static constexpr bool checked_products = true;
  static constexpr int initial_first_block = 1;

  static int block1_words(int b) { return (b >> 2) + 1; }
  static int words_for(int n, int b) {
    if (n == 0) return 0;
    return block1_words(b) + (b < n ? ((n - b) >> 2) + 1 : 1);
  }
  static int first_block() { return internal_nb_var_block1_DRLDRL; }
  static int block_of(int j) { return j < internal_nb_var_block1_DRLDRL ? 0 : 1; }
  static int block_begin(int k) { return k == 0 ? 0 : internal_nb_block_block1_DRLDRL; }
  static int block_end(int k) { return k == 0 ? internal_nb_block_block1_DRLDRL : nb_block(); }
  static int phys(int n, int j) {
    const int b = internal_nb_var_block1_DRLDRL;
    return j < b ? (b - j) ^ 3 : 4 * internal_nb_block_block1_DRLDRL + ((n - j) ^ 3);
  }
  // A first block of 0 takes TOVBLOCK; two or more variables need one.
  static int choose_first_block(int n, int b);
  static void set_blocks(int n, int b) {
    internal_nb_var_block1_DRLDRL = n == 0 ? 0 : b;
    internal_nb_block_block1_DRLDRL = n == 0 ? 0 : block1_words(b);
  }
  // The variable lists of an elimination leave out the first block, except
  // in the header of a displayed intersection or quotient.
  static int first_listed(bool header) {
    if (header && want_intersect && want_quotient_display) return 0;
    return want_elim ? internal_nb_var_block1_DRLDRL : 0;
  }
};

extern template class Monomial_Order<DRLDRL_Layout>;

// The types Normalized_DRLDRL and Objet_DRLDRL, and the named operations: init_DRLDRL, set_nb_var_DRLDRL,
// extraire_DRLDRL, ranger_DRLDRL, info_DRLDRL, Hash_DRLDRL, out_DRLDRL, out_protocol_DRLDRL, out_liste_DRLDRL,
// slow_is_power_DRLDRL, ...
TOV_ORDER_FUNCTIONS(DRLDRL, DRLDRL_Layout)

[[noreturn]] void permut_fast_DRLDRL(DRLDRL e, const int* perm);

// The name of variable j of the two-block order (`buf`: 16 bytes).
inline const char* affiche_variable_DRLDRL(int j, char* buf) { return DRLDRL_Order::variable_name(j, buf); }
inline UI32 Hash_variable_DRLDRL(int j) { return DRLDRL_Order::Hash_variable(j); }
