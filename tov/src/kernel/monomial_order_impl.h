// The out-of-line operations of the monomial orders, compiled once per
// member by its instantiation unit under pool/.
#pragma once

#include <cstring>

#include "admin/bus.h"
#include "admin/files.h"
#include "src/kernel/monomial_order.h"

// Builds, compares, multiplies out, hashes, prints and transmits monomials packed as fixed-width
// cells inside an array of words, once per order L. L supplies the layout (blocks, degree cells,
// number of words) and the shared variable count; set_nb_var fixes that layout, and the loops over
// n() and cells() depend on it, so it comes before any work on monomials. Changes to a single
// exponent go through ranger, which keeps each block's degree cell equal to the sum of its
// exponents. Whole-cell operations treat exponents and degrees alike, or repair the degrees
// afterwards. Text and bus output share variable_name, so most of them agree on names.
template <class L>
void Monomial_Order<L>::init() {
  if (init_done) return;
  // Set before the work, so a later call returns at once and leaves the variable count and names
  // alone.
  init_done = true;
  set_nb_var(4, L::initial_first_block, 0);
  if constexpr (L::has_degree) {
    // The degree cell written through the cell view must be seen by the
    // word view, in the top bits of word 0.
    Word e1[TOV_MONOMIAL_WORDS], e2[TOV_MONOMIAL_WORDS];
    null(e1);
    null(e2);
    // Only the degree cell differs between e1 and e2, so equal top bits in word 0 mean the two
    // views disagree.
    set_cell(e2, degree_cell(0), 1);
    if ((u(e1[0]) >> (32 - width)) == (u(e2[0]) >> (32 - width)))
      Fatal("Bad Optimiser !! (try to compile without OPTIM\nand please send a bug report)\n");
  }
  // The first extra_nb_vars() names belong to the order and are kept; a null entry makes
  // variable_name fall through to a generated name.
  for (int j = L::extra_nb_vars(); j < TOV_NB_NAMES; ++j) L::names()[j] = nullptr;
}

// Sets the number of variables and every quantity derived from it. The third argument is ignored.
// Monomials packed under the previous layout are not converted.
template <class L>
void Monomial_Order<L>::set_nb_var(int count, int first, int) {
  // Tested before anything is stored: monomials live in arrays of TOV_MONOMIAL_WORDS words, and
  // exponent buffers elsewhere hold TOV_NB_NAMES entries.
  if (count < 0 || count > TOV_NB_NAMES || L::words_for(count, first) > TOV_MONOMIAL_WORDS)
    Fatal("Cannot handle %d variables: a monomial holds at most %d words\n", count, TOV_MONOMIAL_WORDS);
  first = L::choose_first_block(count, first);
  L::nb_var() = count;
  L::set_blocks(count, first);
  L::nb_block() = L::words_for(count, first);
  L::nb_dbl_block() = L::nb_block();
  // Index of the last cell, not a count: 4 cells per word and 2 words give 7.
  internal_count = per_word * L::nb_block() - 1;
  L::nb_variables() = count;
  L::export_nb_var() = count;
}

// Sets the exponent of variable j to d and adjusts the degree of its block by the difference. The
// degree must already be consistent with the exponents, so a new monomial starts from null().
template <class L>
void Monomial_Order<L>::ranger(Word* e, unsigned d, int j) {
  if (d > max_exponent) Fatal("Exponent %u of variable %d is too large (at most %u)\n", d, j + 1, max_exponent);
  if constexpr (L::has_degree) {
    const int k = L::block_of(j);
    // The old exponent is taken out before d is added: degree 5 with exponent 2 replaced by 4
    // gives 7.
    const unsigned degree = degree_slot(e, k) - extraire(e, j) + d;
    if (degree > max_exponent) {
      if (L::nb_blocks == 1) Fatal("Total degree %u is too large (at most %u)\n", degree, max_exponent);
      Fatal("Degree %u of block %d is too large (at most %u)\n", degree, k + 1, max_exponent);
    }
    set_cell(e, degree_cell(k), degree);
  }
  set_cell(e, phys_index(j), d);
}

// Turns an oversized cell into a message naming the block or variable concerned. Called once a
// cell is known to exceed max_cell; the last message covers a cell that is neither a degree nor a
// variable.
template <class L>
void Monomial_Order<L>::report_large_cell(const Word* r) {
  for (int c = 0; c < cells(); ++c) {
    if (cell(r, c) <= max_cell) continue;
    for (int k = 0; k < L::nb_blocks; ++k)
      if (is_degree_cell(c) && c == degree_cell(k))
        Fatal("Degree %u of block %d is too large (at most %u)\n", cell(r, c), k + 1, max_cell);
    for (int j = 0; j < n(); ++j)
      if (phys_index(j) == c)
        Fatal("Exponent %u of variable %d is too large (at most %u)\n", cell(r, c), j + 1, max_cell);
  }
  Fatal("Monomial cell too large (at most %u)\n", max_cell);
}

// Keeps only the variables of block k. Going through ranger rebuilds the degree for those
// variables alone, and the temporary lets r and e be the same monomial.
template <class L>
void Monomial_Order<L>::extract_block(Word* r, const Word* e, int k) {
  Word t[TOV_MONOMIAL_WORDS];
  null(t);
  for (int j = 0; j < n(); ++j)
    if (L::block_of(j) == k) ranger(t, extraire(e, j), j);
  copy(r, t);
}

// True when the first k variables are all absent; a k beyond n() simply tests them all.
template <class L>
bool Monomial_Order<L>::is_eliminated(const Word* e, int k) {
  for (int j = 0; j < k && j < n(); ++j)
    if (extraire(e, j) != 0) return false;
  return true;
}

// Returns the first variable present, numbered from 1, or -1 for the monomial 1.
template <class L>
int Monomial_Order<L>::mainVariable(const Word* e) {
  for (int j = 0; j < n(); ++j)
    if (extraire(e, j) != 0) return j + 1;
  return -1;
}

template <class L>
int Monomial_Order<L>::mainVariable(const Word* e, unsigned& d) {
  if constexpr (!gives_main_degree) {
    Fatal("Pas fait mainVariable_%s !\n", L::name);
  } else {
    for (int j = 0; j < n(); ++j)
      if ((d = extraire(e, j)) != 0) return j + 1;
    // For the monomial 1 the degree is 0, which is what mainDegree then returns.
    d = 0;
    return -1;
  }
}

template <class L>
unsigned Monomial_Order<L>::mainDegree(const Word* e) {
  if constexpr (L::nb_blocks == 2) {
    unsigned d = 0;
    mainVariable(e, d);
    return d;
  } else {
    Fatal("Pas fait mainDegree_%s\n", L::name);
  }
}

// True when exponents never increase with the index: (3,1,1) passes, (1,2) does not. With fewer
// than two variables it holds trivially.
template <class L>
bool Monomial_Order<L>::is_sym_orbit(const Word* e) {
  for (int j = 1; j < n(); ++j)
    if (extraire(e, j) > extraire(e, j - 1)) return false;
  return true;
}

// Moves the exponent of variable j to variable perm[j]: with perm {1,2,0}, (5,0,3) becomes
// (3,5,0). perm must be a true permutation, since a repeated target would keep only the last
// exponent written.
template <class L>
void Monomial_Order<L>::permut(Word* e, const int* perm) {
  unsigned old[TOV_NB_NAMES];
  for (int j = 0; j < n(); ++j) old[j] = extraire(e, j);
  // Built from zero, so that no partial state exceeds the final degree.
  Word r[TOV_MONOMIAL_WORDS];
  null(r);
  for (int j = 0; j < n(); ++j) ranger(r, old[j], perm[j]);
  copy(e, r);
}

// Reverses the whole range of cells, not just the first n() exponents. An order with degree cells
// is refused, because the swap would move the degree among the exponents.
template <class L>
void Monomial_Order<L>::mirror(Word* e) {
  if constexpr (L::has_degree) {
    Fatal("Cas non traite dans mirror !\n");
  } else {
    for (int lo = 0, hi = cells() - 1; lo < hi; ++lo, --hi) {
      const unsigned t = cell(e, lo);
      set_cell(e, lo, cell(e, hi));
      set_cell(e, hi, t);
    }
  }
}

// Returns the index, counted from 0 unlike mainVariable, of the only variable present. It gives -1
// both for the monomial 1 and for two or more variables; d is meaningful only when the result is
// not -1.
template <class L>
int Monomial_Order<L>::is_power(const Word* e, unsigned& d) {
  int found = -1;
  for (int j = 0; j < n(); ++j) {
    const unsigned x = extraire(e, j);
    if (x == 0) continue;
    if (found >= 0) return -1;
    found = j;
    d = x;
  }
  return found;
}

// Sign is opposite to lex_greater: the smaller exponent at the first difference wins. For (2,0)
// against (1,5) this returns -1 and lex_greater returns 1.
template <class L>
int Monomial_Order<L>::greater2(const Word* a, const Word* b) {
  for (int j = 0; j < n(); ++j) {
    const unsigned x = extraire(a, j), y = extraire(b, j);
    if (x != y) return x < y ? 1 : -1;
  }
  return 0;
}

template <class L>
int Monomial_Order<L>::lex_greater(const Word* a, const Word* b) {
  for (int j = 0; j < n(); ++j) {
    const unsigned x = extraire(a, j), y = extraire(b, j);
    if (x != y) return x > y ? 1 : -1;
  }
  return 0;
}

// Compares block by block, and a later block counts only if the earlier ones are equal.
template <class L>
int Monomial_Order<L>::rev_greater(const Word* a, const Word* b) {
  for (int k = 0; k < L::nb_blocks; ++k) {
    if constexpr (L::has_degree) {
      const unsigned da = degree_slot(a, k), db = degree_slot(b, k);
      if (da != db) return da > db ? 1 : -1;
    }
    for (int w = L::block_begin(k); w < L::block_end(k); ++w)
      if (a[w] != b[w]) return (a[w] > b[w]) == L::has_degree ? 1 : -1;
  }
  return 0;
}

// True when b divides a. Degree cells are compared too, which changes nothing when exponents
// already dominate, since their sums then do as well.
template <class L>
bool Monomial_Order<L>::is_sub_intel(const Word* a, const Word* b) {
  for (int c = cells() - 1; c >= 0; --c)
    if (cell(a, c) < cell(b, c)) return false;
  return true;
}

// Divides a by b in place, testing as it goes. On false, the cells before the failing one already
// hold differences: cells 3,1 less 1,2 leave 2,1. The caller must not go on using a as the
// original monomial.
template <class L>
bool Monomial_Order<L>::is_sub_and_do(Word* a, const Word* b) {
  for (int c = 0; c < cells(); ++c) {
    const unsigned x = cell(a, c), y = cell(b, c);
    if (x < y) return false;
    set_cell(a, c, x - y);
  }
  return true;
}

// Divisibility of a by b with the last variable of b ignored. ranger clears that exponent in a
// copy and lowers the degree with it, so the degree cell cannot spoil the test.
template <class L>
bool Monomial_Order<L>::is_homog_sub(const Word* a, const Word* b) {
  // Without variables there is no last one, and n() - 1 would be an invalid index.
  if (n() == 0) return is_sub(a, b);
  Word c[TOV_MONOMIAL_WORDS];
  copy(c, b);
  ranger(c, 0, n() - 1);
  return is_sub(a, c);
}

template <class L>
void Monomial_Order<L>::lcm_gcd(const Word* a, const Word* b, Word* r, bool lcm) {
  // The sums are gathered before r is written, so r may be a or b.
  unsigned sum[2] = {0, 0};
  for (int j = 0; j < n(); ++j) {
    const unsigned x = extraire(a, j), y = extraire(b, j);
    sum[L::block_of(j)] += lcm ? (x > y ? x : y) : (x < y ? x : y);
  }
  for (int c = 0; c < cells(); ++c) {
    const unsigned x = cell(a, c), y = cell(b, c);
    set_cell(r, c, lcm ? (x > y ? x : y) : (x < y ? x : y));
  }
  // The maximum or minimum of two degrees is not the degree of the result: for a^2 and b^3 the
  // cell loop leaves 3 for the lcm, whose degree is 5, and 2 for the gcd, whose degree is 0.
  if constexpr (L::has_degree)
    for (int k = 0; k < L::nb_blocks; ++k) set_cell(r, degree_cell(k), sum[k]);
}

template <class L>
void Monomial_Order<L>::zsup_verif(const Word* a, const Word* b, Word* r) {
  lcm_gcd(a, b, r, true);
  if constexpr (L::checked_products) check_cells(r);
  if constexpr (L::has_degree) {
    // Summed again from the exponents, because a degree above cell_mask does not fit in its cell.
    // Only block 0 is examined, and the flag limits the warning to one.
    unsigned sum = 0;
    for (int j = 0; j < n(); ++j)
      if (L::block_of(j) == 0) sum += extraire(r, j);
    if (sum > cell_mask && !overflow_warned) {
      overflow_warned = true;
      Warning("Depassement du degre %d !", static_cast<int>(sum));
    }
  }
}

// Raises a monomial to a power by multiplying every cell; degree cells need no separate treatment,
// as a sum of exponents scales by the same factor.
template <class L>
void Monomial_Order<L>::zscal(unsigned factor, Word* e) {
  for (int c = cells() - 1; c >= 0; --c) {
    const unsigned v = cell(e, c) * factor;
    if (L::checked_products && v > max_cell) {
      Word big[TOV_MONOMIAL_WORDS];
      copy(big, e);
      // Clamped to what a cell can hold, so that report_large_cell still finds an oversized value
      // there.
      set_cell(big, c, v > cell_mask ? cell_mask : v);
      report_large_cell(big);
    }
    set_cell(e, c, v);
  }
}

// Adds the reduced words to the seed h, so the result does not depend on the order of the words.
template <class L>
UI32 Monomial_Order<L>::Hash(const Word* e, UI32 h) {
  for (int k = words() - 1; k >= 0; --k) h += u(e[k]) % TOV_HASH_MODULUS;
  return h % TOV_HASH_MODULUS;
}

template <class L>
UI32 Monomial_Order<L>::hash(const Word* e, UI32 m) {
  if (cells() == 0) return 0;
  UI32 h = cell(e, cells() - 1);
  for (int c = cells() - 2; c >= 0; --c) h = ((h << width) + cell(e, c)) % m;
  return h;
}

// Hashes the product of a and b without forming it, by running the one-monomial recurrence on sums
// of cells. With width 8, m = 101 and cells (1,2) and (3,0): h starts at 2, then (512 + 1 + 3) %
// 101 = 11, as for the product (4,2). Both versions must change together.
template <class L>
UI32 Monomial_Order<L>::hash(const Word* a, const Word* b, UI32 m) {
  if (cells() == 0) return 0;
  UI32 h = cell(a, cells() - 1) + cell(b, cells() - 1);
  for (int c = cells() - 2; c >= 0; --c) h = ((h << width) + cell(a, c) + cell(b, c)) % m;
  return h;
}

// Mixes the names of the variables from first_listed(false) on into h, so renaming one can change
// the hash, while reordering the same names cannot.
template <class L>
UI32 Monomial_Order<L>::Hash_domain(UI32 h) {
  h %= TOV_HASH_MODULUS;
  for (int j = L::first_listed(false); j < n(); ++j) h = (h + Hash_variable(j)) % TOV_HASH_MODULUS;
  return h;
}

// Looks in the global list, then in the order's own names, then generates one: index 2 is "c" with
// 4 variables and "x3" with 12. The result may point into buf, which needs 16 bytes and is
// overwritten by the next generated name. A null entry of the global list is returned as it is,
// hence the "?" substitutions in callers.
template <class L>
const char* Monomial_Order<L>::variable_name(int j, char* buf) {
  if (global_List_variables != nullptr) return global_List_variables[j];
  if (j < TOV_NB_NAMES && L::names()[j] != nullptr) return L::names()[j];
  if (n() > 9)
    std::snprintf(buf, 16, "x%u", static_cast<unsigned>(j + 1));
  else
    std::snprintf(buf, 16, "%c", static_cast<char>('a' + j));
  return buf;
}

template <class L>
UI32 Monomial_Order<L>::Hash_variable(int j) {
  char buf[16];
  const char* name = variable_name(j, buf);
  return Hash_String(name != nullptr ? name : "?");
}

template <class L>
void Monomial_Order<L>::zpretty(Basic_Print pr, const Word* e) {
  bool unit = true;
  char buf[16];
  for (int j = 0; j < n(); ++j) {
    const unsigned d = extraire(e, j);
    if (d == 0) continue;
    unit = false;
    pr = pr << variable_name(j, buf);
    pr = d == 1 ? pr << " " : pr + static_cast<int>(d);
  }
  if (unit) pr << "1";
}

// The factors with a non-zero exponent, separated by `sep`, each exponent
// other than 1 written with `power`.
template <class L>
void Monomial_Order<L>::factors_text(FILE* f, const Word* e, const char* sep, const char* power) {
  bool first = true;
  char buf[16];
  for (int j = 0; j < n(); ++j) {
    const unsigned d = extraire(e, j);
    if (d == 0) continue;
    // The separator precedes every factor but the first written; the monomial 1 writes nothing at
    // all.
    if (!first) tov_print::put(f, sep);
    first = false;
    const char* name = variable_name(j, buf);
    tov_print::put(f, name != nullptr ? name : "?");
    // power is used as a format and must contain exactly one %u.
    if (d != 1) tov_print::format(f, power, d);
  }
}

template <class L>
void Monomial_Order<L>::fortran_text(FILE* f, const Word* e) {
  factors_text(f, e, "*", "^%u");
}

template <class L>
void Monomial_Order<L>::tex_text(FILE* f, const Word* e) {
  factors_text(f, e, "\\,", "^{%u}");
}

// Uses letters by position, ignoring the declared names, to match the N row of out_vardo_txt:
// (2,0,1) gives a2c.
template <class L>
void Monomial_Order<L>::vardo_text(FILE* f, const Word* e) {
  for (int j = 0; j < n(); ++j) {
    const unsigned d = extraire(e, j);
    if (d == 0) continue;
    tov_print::format(f, "%c", static_cast<char>('a' + j));
    if (d != 1) tov_print::format(f, "%u", d);
  }
}

// Describes the variables as rows of weights and names. For two variables the C row is {1, 1} and
// the N row {a, b}; the V row, also of ones, appears only for orders with a degree.
template <class L>
void Monomial_Order<L>::out_vardo_txt(FILE* f) {
  const auto ones = [&] {
    for (int j = 0; j < n(); ++j) tov_print::put(f, j == 0 ? "1" : ", 1");
  };
  tov_print::format(f, "{\n %d,\n {C, {", n());
  ones();
  tov_print::put(f, "}},\n");
  if constexpr (L::has_degree) {
    tov_print::put(f, " {V, {");
    ones();
    tov_print::put(f, "}},\n");
  }
  tov_print::put(f, " {N, {");
  for (int j = 0; j < n(); ++j) tov_print::format(f, j == 0 ? "%c" : ", %c", static_cast<char>('a' + j));
  tov_print::put(f, "}}\n}\n");
}

template <class L>
void Monomial_Order<L>::lib_text(FILE* f, const Word* e) {
  for (int j = 0; j < n(); ++j) tov_print::format(f, "%u ", extraire(e, j));
}

// Writes every exponent, even 1, and puts nothing between factors: <a^1c^2>.
template <class L>
void Monomial_Order<L>::rawOutput(const Word* e) {
  FILE* f = Fortran._file;
  char buf[16];
  tov_print::put(f, "<");
  for (int j = 0; j < n(); ++j) {
    const unsigned d = extraire(e, j);
    if (d == 0) continue;
    const char* name = variable_name(j, buf);
    tov_print::format(f, "%s^%u", name != nullptr ? name : "?", d);
  }
  tov_print::put(f, ">");
}

// Lists exponents from the last variable to the first, so (1,2,3) prints as [3,2,1].
template <class L>
void Monomial_Order<L>::zprint(const Word* e) {
  Basic_Print pr = Pretty;
  if constexpr (L::has_degree && L::nb_blocks == 1) pr = pr << "(d=" << degree_slot(e) << ")";
  pr = pr << "[";
  for (int j = n() - 1; j >= 0; --j) {
    pr = pr << extraire(e, j);
    if (j > 0) pr = pr << ",";
  }
  pr << "]";
}

template <class L>
void Monomial_Order<L>::afficherName() {
  // The extra variables are counted twice in n(), so both sets are removed from the size shown.
  const int rest = n() - 2 * L::extra_nb_vars();
  if constexpr (L::nb_blocks == 2) {
    // The first block, then what remains of the second.
    if (want_elim)
      Output("%s(%d)", L::name, rest - first_block());
    else
      Output("%s(%d,%d)", L::name, first_block(), rest - first_block());
  } else {
    Output("%s(%d)", L::name, rest);
  }
}

// Calls f(name, is_first) for the names of variables from..n-1, skipping
// "?" and "@".
template <class L>
template <class F>
void Monomial_Order<L>::for_listed_names(int from, F f) {
  char buf[16];
  bool first = true;
  for (int j = from; j < n(); ++j) {
    const char* name = variable_name(j, buf);
    if (name == nullptr) name = "?";
    if (std::strcmp(name, "?") == 0 || std::strcmp(name, "@") == 0) continue;
    f(name, first);
    // Cleared only after a name has been passed on, so skipped names at the start leave no stray
    // comma.
    first = false;
  }
}

template <class L>
void Monomial_Order<L>::afficherHeader(Boolean) {
  Output("#vars [");
  for_listed_names(L::first_listed(true), [](const char* name, bool first) { Output(first ? "%s" : ",%s", name); });
  Output("]\n\n");
}

template <class L>
void Monomial_Order<L>::info() {
  Stderr("#vars [");
  for_listed_names(L::first_listed(true), [](const char* name, bool first) { Stderr(first ? "%s" : ",%s", name); });
  Stderr("]\n\n");
}

template <class L>
void Monomial_Order<L>::display_list_of_vars() {
  for_listed_names(L::first_listed(false), [](const char* name, bool first) { Output(first ? "%s" : ",%s", name); });
}

template <class L>
void Monomial_Order<L>::assign_list_of_vars() {
  for_listed_names(L::first_listed(false), [](const char* name, bool) { Output("%s:=Var(%s);\n", name, name); });
}

// Sends the exponents alone as 16-bit values, two bytes each, with no count; the reader must
// already know the number of variables.
template <class L>
void Monomial_Order<L>::out(BUS& bus, const Word* e) {
  UI16 buf[TOV_NB_NAMES];
  out_memory(buf, e);
  bus.ecrires(buf, 2 * n());
}

template <class L>
void Monomial_Order<L>::out_protocol(BUS& bus, const Word* e, Boolean drop_last) {
  UI16 buf[TOV_NB_NAMES];
  out_memory(buf, e);
  bus << MSG_TOV_DIRPCAT;
  // The message tag is the same whether or not the last exponent is dropped, so nothing sent here
  // tells the reader which was chosen.
  const int count = drop_last && n() > 0 ? n() - 1 : n();
  bus.ecrires(buf, 2 * count);
}

// Announces the variable count, followed for two-block orders by the size of the first block. Each
// case has its own tag, and the order of the two integers is part of the protocol.
template <class L>
void Monomial_Order<L>::out_domain_protocol(BUS& bus) {
  const UI32 count = static_cast<UI32>(n());
  if constexpr (L::nb_blocks == 2) {
    const UI32 first = static_cast<UI32>(first_block());
    bus << MSG_TOV_set_nb_block;
    bus.ecrirei(&count, 4);
    bus.ecrirei(&first, 4);
  } else {
    bus << MSG_TOV_set_nb_var;
    bus.ecrirei(&count, 4);
  }
}

// One name per variable; a variable without a name of its own is sent
// under the name the printers give it.
template <class L>
void Monomial_Order<L>::out_liste(BUS& bus) {
  // Sent first because the names that follow carry no count of their own.
  out_domain_protocol(bus);
  bus << MSG_TOV_RMT_LIST_VARIABLES;
  char buf[16];
  for (int j = 0; j < n(); ++j) {
    const char* name = variable_name(j, buf);
    bus.out_Atome(name != nullptr ? name : "?");
  }
}
