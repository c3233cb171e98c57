// Monomial orders over packed exponent vectors.
//
// A monomial is an array of 32-bit words holding fixed-width exponent cells
// (16-bit cells, two to a word, or 8-bit cells, four to a word), laid out so
// that the order becomes a comparison of whole words.  Cell c sits in word
// c / k at bit (c % k) * width, k cells to a word (by value, whatever the
// byte order).  Every cell stays below half its range (2^15 or 2^7), so that
// the signed word comparisons and the masked divisibility test are exact;
// the exponents are checked where they enter (`ranger`, `parse_memory`), and
// a packed member whose cells are narrow also checks products and lcms.
//
// The variables fall into one or two blocks, compared one after the other;
// a block with a degree keeps the sum of its exponents in the top cell of
// its first word.
//
// One template holds every operation; a layout type L gives the member's
// cell width, its blocks and word counts, where each variable sits, whether
// the blocks carry degrees, and the process-wide variables of the member.
// The named functions of a member (`greater_BigDexp`, `zsup_DRLDRL`, ...)
// are thin wrappers emitted by TOV_ORDER_FUNCTIONS.
#pragma once

#include <cstdint>
#include <cstdio>

#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "admin/tov_types.h"

class BUS;

constexpr int TOV_MONOMIAL_WORDS = 255;  // room of a scratch monomial
constexpr int TOV_NB_NAMES = 2000;       // entries of a variable-name table
constexpr unsigned TOV_MAX_EXPONENT = 0x7FFF;
constexpr unsigned TOV_HASH_MODULUS = 16777213u;

// The monomial word type, the same for every member.
using Order_Word = std::int32_t;

// The geometry shared by the one-block members: every variable in block 0,
// which spans all words.
template <class Self>
struct One_Block_Layout {
  static constexpr int nb_blocks = 1;
  static constexpr bool checked_products = false;
  static constexpr int initial_first_block = 0;
  static int first_block() { return Self::nb_var(); }
  static int block_of(int) { return 0; }
  static int block_begin(int) { return 0; }
  static int block_end(int) { return Self::nb_block(); }
  static int choose_first_block(int, int) { return 0; }
  static void set_blocks(int, int) {}
  static int first_listed(bool) { return 0; }
};

template <class L>
class Monomial_Order {
 public:
  using Word = Order_Word;

  static constexpr int width = L::cell_bits;
  static constexpr int per_word = 32 / width;
  static constexpr std::uint32_t cell_mask = width == 32 ? 0xFFFFFFFFu : (1u << width) - 1;
  // The top bit of every cell: set in a difference when a cell borrowed.
  static constexpr std::uint32_t sign_mask = width == 16 ? 0x80008000u : 0x80808080u;
  // The largest exponent (and block degree) that keeps the word
  // comparisons and the masked divisibility exact.
  static constexpr unsigned max_cell = (1u << (width - 1)) - 1;
  static constexpr unsigned max_exponent = max_cell < TOV_MAX_EXPONENT ? max_cell : TOV_MAX_EXPONENT;

  static int n() { return L::nb_var(); }
  static int words() { return L::nb_block(); }
  static int cells() { return per_word * L::nb_block(); }
  static int first_block() { return L::first_block(); }

  static unsigned cell(const Word* e, int c) {
    return (static_cast<std::uint32_t>(e[c / per_word]) >> ((c % per_word) * width)) & cell_mask;
  }
  static void set_cell(Word* e, int c, unsigned v) {
    const int shift = (c % per_word) * width;
    const std::uint32_t w = static_cast<std::uint32_t>(e[c / per_word]);
    e[c / per_word] = static_cast<Word>((w & ~(cell_mask << shift)) | ((v & cell_mask) << shift));
  }
  static int phys_index(int j) { return L::phys(n(), j); }
  static unsigned extraire(const Word* e, int j) { return cell(e, phys_index(j)); }
  // The degree cell of block k: the top cell of its first word.
  static int degree_cell(int k) { return L::block_begin(k) * per_word + per_word - 1; }
  // A ring of no variable has no word at all: its one monomial has degree 0.
  static unsigned degree_slot(const Word* e, int k = 0) {
    return words() == 0 ? 0 : cell(e, degree_cell(k));
  }
  static bool is_degree_cell(int c) {
    if constexpr (L::has_degree) {
      for (int k = 0; k < L::nb_blocks; ++k)
        if (c == degree_cell(k)) return true;
    }
    return false;
  }

  // --- set-up --------------------------------------------------------------
  static void init();
  static void set_nb_var(int n, int first_block, int extra);

  // --- layout access ---------------------------------------------------------
  static void ranger(Word* e, unsigned d, int j);
  static void ranger_add(Word* e, int d, int j) {
    ranger(e, static_cast<unsigned>(static_cast<int>(extraire(e, j)) + d), j);
  }
  static unsigned totalDegree(const Word* e) {
    unsigned s = 0;
    if constexpr (L::has_degree) {
      for (int k = 0; k < L::nb_blocks; ++k) s += degree_slot(e, k);
    } else {
      for (int c = 0; c < cells(); ++c) s += cell(e, c);
    }
    return s;
  }
  static bool optim(const Word* a, const Word* b) { return totalDegree(a) == totalDegree(b); }
  static void null(Word* e) {
    for (int k = 0; k < words(); ++k) e[k] = 0;
  }
  static void copy(Word* dst, const Word* src) {
    for (int k = 0; k < words(); ++k) dst[k] = src[k];
  }
  static bool eq(const Word* a, const Word* b) {
    for (int k = 0; k < words(); ++k)
      if (a[k] != b[k]) return false;
    return true;
  }
  // a = b + c
  static bool eq(const Word* a, const Word* b, const Word* c) {
    for (int k = 0; k < words(); ++k)
      if (u(a[k]) != u(b[k]) + u(c[k])) return false;
    return true;
  }
  // a + b = c + d
  static bool eq(const Word* a, const Word* b, const Word* c, const Word* d) {
    for (int k = 0; k < words(); ++k)
      if (u(a[k]) + u(b[k]) != u(c[k]) + u(d[k])) return false;
    return true;
  }
  static void add(const Word* a, const Word* b, Word* r) {
    for (int k = 0; k < words(); ++k) r[k] = s(u(a[k]) + u(b[k]));
    if constexpr (L::checked_products) check_cells(r);
  }
  static void sub(const Word* a, const Word* b, Word* r) {
    for (int k = 0; k < words(); ++k) r[k] = s(u(a[k]) - u(b[k]));
  }
  // r := the part of e in block k, the other block's exponents (and degree)
  // set to 0.
  static void extract_block(Word* r, const Word* e, int k);
  // r1 := the first block of e, r2 := its second block.
  static void split_blocks(Word* r1, Word* r2, const Word* e) {
    extract_block(r1, e, 0);
    extract_block(r2, e, 1);
  }
  // The first block of b divides a.
  static bool is_block1_sub(const Word* a, const Word* b) {
    Word c[TOV_MONOMIAL_WORDS];
    extract_block(c, b, 0);
    return is_sub(a, c);
  }
  static bool is_eliminated(const Word* e, int k);
  static bool is_eliminated(const Word* e) { return L::nb_blocks == 1 || is_eliminated(e, first_block()); }
  static int mainVariable(const Word* e);
  // The main variable with its exponent.  The lex order and the two-block
  // order give it; in the one-block degree order it is a fatal error.
  static constexpr bool gives_main_degree = L::nb_blocks == 2 || !L::has_degree;
  static int mainVariable(const Word* e, unsigned& d);
  // The exponent of the main variable (0 for the unit monomial); only the
  // two-block order gives it, the others stop.
  static unsigned mainDegree(const Word* e);
  static bool is_sym_orbit(const Word* e);
  static void permut(Word* e, const int* perm);
  static void mirror(Word* e);
  static int is_power(const Word* e, unsigned& d);  // also named slow_is_power

  // --- comparisons: 1 when a is greater, -1 when smaller, 0 when equal ----
  // Block by block: the degrees (when the blocks have them), then the words
  // of the block; with degrees the smaller word wins, without them the
  // larger.
  static int greater(const Word* a, const Word* b) {
    for (int k = 0; k < L::nb_blocks; ++k) {
      if constexpr (L::has_degree) {
        const unsigned da = degree_slot(a, k), db = degree_slot(b, k);
        if (da != db) return da > db ? 1 : -1;
      }
      for (int w = L::block_begin(k); w < L::block_end(k); ++w)
        if (a[w] != b[w]) return (a[w] > b[w]) != L::has_degree ? 1 : -1;
    }
    return 0;
  }
  // a against the product b * c, without forming it.
  static int greater(const Word* a, const Word* b, const Word* c) {
    for (int k = 0; k < L::nb_blocks; ++k) {
      if constexpr (L::has_degree) {
        const unsigned da = degree_slot(a, k), dbc = degree_slot(b, k) + degree_slot(c, k);
        if (da != dbc) return da > dbc ? 1 : -1;
      }
      for (int w = L::block_begin(k); w < L::block_end(k); ++w) {
        const Word x = s(u(b[w]) + u(c[w]));
        if (a[w] != x) return (a[w] > x) != L::has_degree ? 1 : -1;
      }
    }
    return 0;
  }
  static int greater2(const Word* a, const Word* b);
  static int lex_greater(const Word* a, const Word* b);
  static int rev_greater(const Word* a, const Word* b);

  // --- divisibility and lcm --------------------------------------------------
  // b divides a.
  static bool is_sub(const Word* a, const Word* b) {
    for (int k = words() - 1; k >= 0; --k)
      if (((u(a[k]) - u(b[k])) & sign_mask) != 0) return false;
    return true;
  }
  static bool is_sub_intel(const Word* a, const Word* b);
  static bool is_sub_and_do(Word* a, const Word* b);
  static bool is_homog_sub(const Word* a, const Word* b);
  static void zsup(const Word* a, const Word* b, Word* r) {
    lcm_gcd(a, b, r, true);
    if constexpr (L::checked_products) check_cells(r);
  }
  static void zinf(const Word* a, const Word* b, Word* r) { lcm_gcd(a, b, r, false); }
  static void zsup_verif(const Word* a, const Word* b, Word* r);
  static void zscal(unsigned s, Word* e);

  // --- hashing ---------------------------------------------------------------
  static UI32 Hash(const Word* e, UI32 h);
  static UI32 hash(const Word* e, UI32 m);
  static UI32 hash(const Word* a, const Word* b, UI32 m);
  static UI32 Hash_domain(UI32 h);

  // --- names and text --------------------------------------------------------
  // The name of variable j; `buf` (16 bytes) receives a made-up name.
  static const char* variable_name(int j, char* buf);
  static UI32 Hash_variable(int j);
  static void zpretty(Basic_Print pr, const Word* e);
  static void fortran_text(FILE* f, const Word* e);
  static void tex_text(FILE* f, const Word* e);
  static void vardo_text(FILE* f, const Word* e);
  static void out_vardo_txt(FILE* f);
  static void lib_text(FILE* f, const Word* e);
  static void rawOutput(const Word* e);
  static void zprint(const Word* e);
  static void afficherName();
  static void afficherHeader(Boolean flag);
  static void info();
  static void display_list_of_vars();
  static void assign_list_of_vars();
  // The exponents, one entry per variable in natural order: the exchange
  // form (16-bit entries) and the member's memory form (T of its cells).
  template <class T>
  static void out_memory(T* buf, const Word* e) {
    for (int j = 0; j < n(); ++j) buf[j] = static_cast<T>(extraire(e, j));
  }
  template <class T>
  static void parse_memory(const T* buf, Word* e) {
    null(e);
    for (int j = 0; j < n(); ++j) ranger(e, buf[j], j);
  }

  // --- channel ---------------------------------------------------------------
  static void out(BUS& bus, const Word* e);
  static void out_protocol(BUS& bus, const Word* e, Boolean drop_last);
  static void out_domain_protocol(BUS& bus);
  static void out_liste(BUS& bus);

 private:
  static std::uint32_t u(Word w) { return static_cast<std::uint32_t>(w); }
  static Word s(std::uint32_t w) { return static_cast<Word>(w); }
  static void lcm_gcd(const Word* a, const Word* b, Word* r, bool lcm);
  // A cell of a product or lcm at or above half its range is a fatal error:
  // the comparisons would no longer be exact.
  static void check_cells(const Word* r) {
    for (int k = 0; k < words(); ++k)
      if ((u(r[k]) & sign_mask) != 0) report_large_cell(r);
  }
  [[noreturn]] static void report_large_cell(const Word* r);
  static void factors_text(FILE* f, const Word* e, const char* sep, const char* power);
  template <class F>
  static void for_listed_names(int from, F f);
  static inline bool init_done = false;
  static inline bool overflow_warned = false;
};

// ---------------------------------------------------------------------------
// The process-wide variables of a member, and the layout accessors that the
// template reads them through.

// The highest cell index of a monomial (cells per word times words, minus
// one) of the member whose ring was set last: one variable for every member.
extern int internal_count;

#define TOV_ORDER_GLOBALS(O)                                                                          \
  extern int internal_nb_var_##O, internal_nb_block_##O, internal_nb_dbl_block_##O, nb_variables_##O, \
      export_nb_var_##O, extra_nb_vars_##O, extra_nb_end_vars_##O;                                    \
  extern To_char Liste_variables_##O[TOV_NB_NAMES]

#define TOV_ORDER_GLOBALS_DEFINE(O)                                                                            \
  int internal_nb_var_##O = 0, internal_nb_block_##O = 0, internal_nb_dbl_block_##O = 0, nb_variables_##O = 0, \
      export_nb_var_##O = 0, extra_nb_vars_##O = 0, extra_nb_end_vars_##O = 0;                                 \
  To_char Liste_variables_##O[TOV_NB_NAMES]

#define TOV_ORDER_STATE(O)                                         \
  static constexpr const char* name = #O;                          \
  static int& nb_var() { return internal_nb_var_##O; }             \
  static int& nb_block() { return internal_nb_block_##O; }         \
  static int& nb_dbl_block() { return internal_nb_dbl_block_##O; } \
  static int& nb_variables() { return nb_variables_##O; }          \
  static int& export_nb_var() { return export_nb_var_##O; }        \
  static int& extra_nb_vars() { return extra_nb_vars_##O; }        \
  static To_char* names() { return Liste_variables_##O; }

// ---------------------------------------------------------------------------
// The named functions of a member O with layout L.

#define TOV_ORDER_FUNCTIONS(O, L)                                                                                      \
  using O##_Order = Monomial_Order<L>;                                                                                 \
  using Base_Type_##O = Order_Word;                                                                                    \
  using Compact_##O = Base_Type_##O*;                                                                                  \
  using O = Compact_##O;                                                                                               \
  using Normalized_##O = UI16*;                                                                                        \
  using Objet_##O = Base_Type_##O[TOV_MONOMIAL_WORDS];                                                                 \
  using Const_Compact_##O = const Base_Type_##O*;                                                                      \
  inline void init_##O() { O##_Order::init(); }                                                                        \
  inline void set_nb_var_##O(int n, int first_block = 0, int extra = 0) {                                              \
    O##_Order::set_nb_var(n, first_block, extra);                                                                      \
  }                                                                                                                    \
  inline int Nombre_variables_##O() { return O##_Order::n(); }                                                         \
  inline int nb_first_block_##O() { return O##_Order::first_block(); }                                                 \
  inline int nb_second_block_##O() { return O##_Order::n() - O##_Order::first_block(); }                               \
  inline void ranger_##O(O e, unsigned d, int j) { O##_Order::ranger(e, d, j); }                                       \
  inline void ranger_add_##O(O e, int d, int j) { O##_Order::ranger_add(e, d, j); }                                    \
  inline unsigned extraire_##O(Const_Compact_##O e, int j) { return O##_Order::extraire(e, j); }                       \
  inline int phys_index_##O(int j) { return O##_Order::phys_index(j); }                                                \
  inline unsigned totalDegree_##O(Const_Compact_##O e) { return O##_Order::totalDegree(e); }                           \
  inline void set_null_##O(O e) { O##_Order::null(e); }                                                                \
  inline void null_##O(O e) { O##_Order::null(e); }                                                                    \
  inline void copy_##O(O dst, Const_Compact_##O src) { O##_Order::copy(dst, src); }                                    \
  inline bool eq_##O(Const_Compact_##O a, Const_Compact_##O b) { return O##_Order::eq(a, b); }                         \
  inline bool eq_##O(Const_Compact_##O a, Const_Compact_##O b, Const_Compact_##O c) { return O##_Order::eq(a, b, c); } \
  inline bool eq_##O(Const_Compact_##O a, Const_Compact_##O b, Const_Compact_##O c, Const_Compact_##O d) {             \
    return O##_Order::eq(a, b, c, d);                                                                                  \
  }                                                                                                                    \
  inline void add_##O(Const_Compact_##O a, Const_Compact_##O b, O r) { O##_Order::add(a, b, r); }                      \
  inline void sub_##O(Const_Compact_##O a, Const_Compact_##O b, O r) { O##_Order::sub(a, b, r); }                      \
  inline void extract_block1_##O(O r, Const_Compact_##O e) { O##_Order::extract_block(r, e, 0); }                      \
  inline void extract_block2_##O(O r, Const_Compact_##O e) { O##_Order::extract_block(r, e, 1); }                      \
  inline void mainDegree_##O(O r1, O r2, Const_Compact_##O e) { O##_Order::split_blocks(r1, r2, e); }                  \
  inline bool optim_##O(Const_Compact_##O a, Const_Compact_##O b) { return O##_Order::optim(a, b); }                   \
  inline bool is_block1_sub_##O(Const_Compact_##O a, Const_Compact_##O b) { return O##_Order::is_block1_sub(a, b); }   \
  inline bool is_eliminated_##O(Const_Compact_##O e, int k) { return O##_Order::is_eliminated(e, k); }                 \
  inline bool is_eliminated_##O(Const_Compact_##O e) { return O##_Order::is_eliminated(e); }                           \
  inline int mainVariable_##O(Const_Compact_##O e) { return O##_Order::mainVariable(e); }                              \
  inline int mainVariable_##O(Const_Compact_##O e, unsigned& d) { return O##_Order::mainVariable(e, d); }              \
  inline unsigned mainDegree_##O(Const_Compact_##O e) { return O##_Order::mainDegree(e); }                            \
  inline bool is_sym_orbit_##O(Const_Compact_##O e) { return O##_Order::is_sym_orbit(e); }                             \
  inline void permut_##O(O e, const int* perm) { O##_Order::permut(e, perm); }                                         \
  inline void mirror_##O(O e) { O##_Order::mirror(e); }                                                                \
  inline int is_power_##O(Const_Compact_##O e, unsigned& d) { return O##_Order::is_power(e, d); }                      \
  inline int slow_is_power_##O(Const_Compact_##O e, unsigned& d) { return O##_Order::is_power(e, d); }                 \
  inline int greater_##O(Const_Compact_##O a, Const_Compact_##O b) { return O##_Order::greater(a, b); }                \
  inline int greater_##O(Const_Compact_##O a, Const_Compact_##O b, Const_Compact_##O c) {                              \
    return O##_Order::greater(a, b, c);                                                                                \
  }                                                                                                                    \
  inline int greater2_##O(Const_Compact_##O a, Const_Compact_##O b) { return O##_Order::greater2(a, b); }              \
  inline int lex_greater_##O(Const_Compact_##O a, Const_Compact_##O b) { return O##_Order::lex_greater(a, b); }        \
  inline int rev_greater_##O(Const_Compact_##O a, Const_Compact_##O b) { return O##_Order::rev_greater(a, b); }        \
  inline bool is_sub_##O(Const_Compact_##O a, Const_Compact_##O b) { return O##_Order::is_sub(a, b); }                 \
  inline bool is_sub_intel_##O(Const_Compact_##O a, Const_Compact_##O b) { return O##_Order::is_sub_intel(a, b); }     \
  inline bool is_sub_and_do_##O(O a, Const_Compact_##O b) { return O##_Order::is_sub_and_do(a, b); }                   \
  inline bool is_homog_sub_##O(Const_Compact_##O a, Const_Compact_##O b) { return O##_Order::is_homog_sub(a, b); }     \
  inline void zsup_##O(Const_Compact_##O a, Const_Compact_##O b, O r) { O##_Order::zsup(a, b, r); }                    \
  inline void zinf_##O(Const_Compact_##O a, Const_Compact_##O b, O r) { O##_Order::zinf(a, b, r); }                    \
  inline void zsup_verif_##O(Const_Compact_##O a, Const_Compact_##O b, O r) { O##_Order::zsup_verif(a, b, r); }        \
  inline void zscal_##O(unsigned s, O e) { O##_Order::zscal(s, e); }                                                   \
  inline UI32 Hash_##O(Const_Compact_##O e, UI32 h) { return O##_Order::Hash(e, h); }                                  \
  inline UI32 hash_##O(Const_Compact_##O e, UI32 m) { return O##_Order::hash(e, m); }                                  \
  inline UI32 hash_##O(Const_Compact_##O a, Const_Compact_##O b, UI32 m) { return O##_Order::hash(a, b, m); }          \
  inline UI32 Hash_domain_##O(UI32 h) { return O##_Order::Hash_domain(h); }                                            \
  inline void zpretty_##O(Basic_Print pr, Const_Compact_##O e) { O##_Order::zpretty(pr, e); }                          \
  inline void pretty_##O(Const_Compact_##O e) { O##_Order::zpretty(Pretty, e); }                                       \
  template <Linear_Printer P>                                                                                          \
  P fortran_##O(P pr, Const_Compact_##O e) {                                                                           \
    O##_Order::fortran_text(pr._file, e);                                                                              \
    return pr;                                                                                                         \
  }                                                                                                                    \
  inline void fsee_##O(Const_Compact_##O e) {                                                                          \
    O##_Order::fortran_text(Fortran._file, e);                                                                         \
    Fortran << "\n";                                                                                                   \
  }                                                                                                                    \
  inline Tex_Print tex_##O(Tex_Print pr, Const_Compact_##O e) {                                                        \
    O##_Order::tex_text(pr.output_tex, e);                                                                             \
    return pr;                                                                                                         \
  }                                                                                                                    \
  inline Vardo_Print vardo_##O(Vardo_Print pr, Const_Compact_##O e) {                                                  \
    O##_Order::vardo_text(pr._file, e);                                                                                \
    return pr;                                                                                                         \
  }                                                                                                                    \
  template <Linear_Printer P>                                                                                          \
  P out_vardo_txt_##O(P pr) {                                                                                          \
    O##_Order::out_vardo_txt(pr._file);                                                                                \
    return pr;                                                                                                         \
  }                                                                                                                    \
  inline void rawOutput_##O(Const_Compact_##O e) { O##_Order::rawOutput(e); }                                          \
  inline void zprint_##O(Const_Compact_##O e) { O##_Order::zprint(e); }                                                \
  inline void afficherName_##O() { O##_Order::afficherName(); }                                                        \
  inline void afficherHeader_##O(Boolean flag) { O##_Order::afficherHeader(flag); }                                    \
  inline void info_##O() { O##_Order::info(); }                                                                        \
  inline void display_list_of_vars_##O() { O##_Order::display_list_of_vars(); }                                        \
  inline void assign_list_of_vars_##O() { O##_Order::assign_list_of_vars(); }                                          \
  inline void out_memory_##O(L::Memory_Cell* buf, Const_Compact_##O e) { O##_Order::out_memory(buf, e); }              \
  inline void parse_memory_##O(const L::Memory_Cell* buf, O e) { O##_Order::parse_memory(buf, e); }                    \
  inline unsigned size_memory_buf_##O() {                                                                              \
    return static_cast<unsigned>(sizeof(L::Memory_Cell)) * static_cast<unsigned>(O##_Order::n());                      \
  }                                                                                                                    \
  inline void out_##O(BUS& bus, Const_Compact_##O e) { O##_Order::out(bus, e); }                                       \
  inline void out_protocol_##O(BUS& bus, Const_Compact_##O e, Boolean drop_last) {                                     \
    O##_Order::out_protocol(bus, e, drop_last);                                                                        \
  }                                                                                                                    \
  inline void out_domain_protocol_##O(BUS& bus) { O##_Order::out_domain_protocol(bus); }                               \
  inline void out_liste_##O(BUS& bus) { O##_Order::out_liste(bus); }
