// The degree reverse lexicographic order: 16-bit exponents, two per word,
// with the total degree in halfword 1 (the high half of word 0).  Word 0
// holds the degree and x(n-1), word k >= 1 holds x(n-2k) (high half) and
// x(n-2k-1) (low half), so that comparing the words after the degrees
// compares x(n-1) first, then x(n-2), ..., the smaller exponent winning.
#pragma once

#include "src/kernel/monomial_order.h"

// internal_nb_var_BigDexp, internal_nb_block_BigDexp, internal_nb_dbl_block_BigDexp, nb_variables_BigDexp,
// export_nb_var_BigDexp, extra_nb_vars_BigDexp, extra_nb_end_vars_BigDexp, Liste_variables_BigDexp.
TOV_ORDER_GLOBALS(BigDexp);

struct BigDexp_Layout : One_Block_Layout<BigDexp_Layout> {
  TOV_ORDER_STATE(BigDexp)
  static constexpr int cell_bits = 16;
  using Memory_Cell = UI16;
  static constexpr bool has_degree = true;
  static int words_for(int n, int) { return n == 0 ? 0 : (n >> 1) + 1; }
  static int phys(int n, int j) { return (n - j) ^ 1; }
};

extern template class Monomial_Order<BigDexp_Layout>;

// The types Base_Type_BigDexp, Compact_BigDexp (= BigDexp), Normalized_BigDexp and Objet_BigDexp, and the named
// operations: init_BigDexp, nb_first_block_BigDexp, copy_BigDexp, sub_BigDexp, optim_BigDexp,
// is_block1_sub_BigDexp, permut_BigDexp, greater2_BigDexp, is_sub_intel_BigDexp, is_homog_sub_BigDexp,
// zsup_BigDexp, zinf_BigDexp, Hash_BigDexp, parse_memory_BigDexp, ...
TOV_ORDER_FUNCTIONS(BigDexp, BigDexp_Layout)

// The fast permutation of a monomial into h is not provided, as for
// polynomials.
[[noreturn]] inline void permut_fast_BigDexp(BigDexp, BigDexp, const int*) {
  Fatal("permut_fast_BigDexp not implemented\n");
}

// The monomial printers of the degree order, the order of the server's
// computations, on the three-line and the library printers.
inline Basic_Print operator<<(Basic_Print pr, int* e) {
  BigDexp_Order::zpretty(pr, e);
  return pr;
}
inline Lib_Print operator<<(Lib_Print pr, int* e) {
  BigDexp_Order::lib_text(pr._file, e);
  return pr;
}

// The name of variable j of the degree order (`buf`: 16 bytes).
inline const char* affiche_variable(int j, char* buf) { return BigDexp_Order::variable_name(j, buf); }
inline UI32 Hash_variable(int j) { return BigDexp_Order::Hash_variable(j); }
