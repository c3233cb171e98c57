// Distributed polynomials: a polynomial is a chain of term cells (src/
// term_cell.h), each with its coefficient and its packed monomial, sorted
// with the leading term first; null is the zero polynomial.
//
// Invariants of a normal polynomial: terms strictly decreasing in the
// monomial order, no monomial twice, no zero coefficient.  Operations ending
// in _d work in place on their first polynomial argument; _dd consumes both
// operands; copy_ builds new cells; kill_ returns cells and coefficients to
// their pools; free_ returns list cells only.
//
// A polynomial may be preceded by a header cell whose coefficient slot holds
// the address of a statistics record instead of a coefficient (the sugar
// algorithm works on such polynomials; lists of them are "garbage" lists).
//
// One template holds every operation; an instance type I names the order
// layout, the coefficient domain, the pools and lists of the instance.  The
// named functions of an instance (`add_DMP__BigDexp__VGF_dd`, ...) are thin
// wrappers emitted by src/dmp_names.inc; the operations are compiled once per
// instance by its unit under pool/ (src/dmp_impl.h).
#pragma once

#include <cstddef>

#include "admin/printers.h"
#include "admin/tov_types.h"
#include "protocol/messages.h"
#include "src/kernel/coef_domain.h"
#include "src/kernel/list.h"
#include "src/kernel/monomial_order.h"
#include "src/kernel/pool.h"
#include "src/kernel/term_cell.h"

class BUS;

template <class I>
class Dmp {
 public:
  using L = typename I::Layout;
  using C = typename I::Coef;
  using D = Coef_Domain<C>;
  using Ord = Monomial_Order<L>;
  using Word = Order_Word;
  using Cell = Term_Cell<L, C>;
  using Poly = Cell*;
  using Pool = Object_Pool<typename I::Pool_Traits>;
  using Stats = Stats_Cell<L, C>;
  using Stats_Pool = Object_Pool<typename I::Stats_Traits>;
  using Lists = List_Ops<typename I::List_Traits>;
  using List = typename Lists::Cell*;
  using List_Lists = List_Ops<typename I::List_List_Traits>;
  using LList = typename List_Lists::Cell*;
  using Cmp = int (*)(Poly, Poly);
  using List_Cmp = int (*)(List, List);

  // --- unit globals ----------------------------------------------------------
  static inline unsigned max_coef = 20000;  // handle array of the compaction drivers
  static inline unsigned gensym = 0;        // numbers the statistics records
  static inline const char* info_string = nullptr;
  static inline Boolean have_sentinelle = TRUE;  // old_base's polynomials have header cells
  static inline List old_base = nullptr;         // basis consulted by the staircase routines
  static inline Poly memo_all_monoms = nullptr;  // accumulator of the sparse dimension
  static inline Boolean memo_print_coef = TRUE;
  static void inter_info();
  static inline void (*handler)() = &Dmp::inter_info;

  static constexpr unsigned DEFAULT_MAX_COEF = 600000;
  static constexpr unsigned LARGEST_MAX_COEF = 1u << 26;
  // The handle-array capacity that a TOV_MAX_COEF text asks for; a text
  // that is not a positive count, or a count beyond the largest, is
  // replaced (with a warning) so that the compaction retries end.
  static unsigned max_coef_from_text(const char* text);

  // --- cells -----------------------------------------------------------------
  static Word* deg(Poly t) { return degree_of(t); }
  static Poly new_term() { return Pool::take(); }
  static Poly new_term(const C& c, const Word* e) {
    Poly t = Pool::take();
    t->_lc = c;
    t->_rest = nullptr;
    Ord::copy(deg(t), e);
    return t;
  }
  static Poly kill_term(Poly t) { return Pool::give_back(t, true); }
  static void kill_all(Poly p) { Pool::give_back_all(p, true); }
  static Poly copy_poly(Poly p) { return Pool::copy_chain(p); }

  // --- set-up ------------------------------------------------------------------
  static void init();
  static void set(int n, int first_block, int extra);

  // --- construction ------------------------------------------------------------
  static Poly monom(const Word* e, const C& c) { return new_term(c, e); }
  static Poly monom(const Word* a, const Word* b, const C& c);
  static Poly monom(const Word* e, const C& c, Poly rest) {
    Poly t = new_term(c, e);
    t->_rest = rest;
    return t;
  }
  static Poly monom_raw(const UI16* h, const C& c);
  static Poly Coerce_from_d(const C& c);
  static Poly one() { return Coerce_from_d(D::from_int(1)); }
  static Poly skel(Poly p);
  static void extract_raw_first(List l, UI16* h, UI32*& r);

  // --- arithmetic ----------------------------------------------------------------
  static Poly add_dd(Poly a, Poly b);
  static Poly or_dd(Poly a, Poly b);
  static Poly mul_dd(Poly a, Poly b);
  static Poly mul(Poly a, Poly b) { return mul_dd(copy_poly(a), copy_poly(b)); }
  static Poly mult_dd(Poly a, Poly b);
  static Poly mult(Poly a, Poly b) { return mult_dd(copy_poly(a), copy_poly(b)); }
  static Poly dec(const C& c, const Word* m, Poly p);
  static Poly copy_dec(const C& c, const Word* m, Poly p);
  static Poly rotate(const Word* m, Poly p);
  static Poly rotate_d(const Word* m, Poly p);
  static Poly scal(const C& c, Poly p);
  static Poly copy_scal(const C& c, Poly p);
  static Poly inv_scal(const C& c, Poly p);
  static Poly scal_Monom(const C& c, Poly t);
  static Poly neg_d(Poly p);
  static Poly hMonic(Poly p);
  static List hMonic_List(List l);
  static C content(Poly p) { return p != nullptr ? inv(p->_lc) : D::from_int(1); }
  static Poly differentiate_d(Poly p, int k);
  static Poly eval_var_one_d(Poly p, int k);
  static List eval_var_one_List_d(List l, int k);
  // Sorts the terms, adds the coefficients of equal monomials and drops the
  // zero sums: a polynomial again after its monomials were changed.
  static Poly normalize_d(Poly p);

  // --- accessors and tests -----------------------------------------------------
  static unsigned totalDegree(Poly p);
  static unsigned totalDegree_lead(Poly p);
  static bool constante(Poly p) { return p == nullptr || Ord::totalDegree(deg(p)) == 0; }
  static bool eq(Poly a, Poly b);
  static int coef_size(Poly p);
  static double coef_log(Poly p);
  static int coef_size(List l);
  static double coef_log(List l);
  static bool is_eliminated(Poly p, int k);
  static int is_univariate(Poly p);
  static int mainVariable(Poly p) { return p == nullptr ? -1 : Ord::mainVariable(deg(p)); }
  static UI32 Hash_Monom(Poly t);
  static UI32 Hash(Poly p, UI32 h);

  // Comparators for the sorts (ascending by the comparator).
  static int comp(Poly a, Poly b) { return Ord::greater(deg(b), deg(a)); }
  static int comp_rev(Poly a, Poly b) { return Ord::greater(deg(a), deg(b)); }
  static int comp2(Poly a, Poly b) { return Ord::greater2(deg(b), deg(a)); }
  static int comp_lex(Poly a, Poly b) { return Ord::lex_greater(deg(a), deg(b)); }
  // Lists from a peer may hold zero polynomials: they come after every
  // other polynomial.
  static int greater_head(Poly a, Poly b) {
    if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
    return Ord::greater(deg(a), deg(b));
  }
  static int comp_List(List a, List b) { return greater_head(b->_first, a->_first); }
  static int comp_rev_List(List a, List b) { return greater_head(a->_first, b->_first); }
  static int comp_garb_List(List a, List b) { return Ord::greater(deg(b->_first->_rest), deg(a->_first->_rest)); }
  static int comp2_List(List a, List b) { return Ord::greater2(deg(a->_first->_rest), deg(b->_first->_rest)); }
  static Poly sort(Poly p) { return Pool::sort(p, &comp); }

  // --- compaction drivers ----------------------------------------------------------
  static void glisser(C& a, Poly p, Poly q);
  static void glisser(C& a, C& b, Poly p);
  static void glisser(C& a, C& b, C& c, Poly p, Poly q);
  static void glisser(Poly p, Boolean verif);
  static void glisser_List(List l);
  static void glisser_List(List l, Boolean verif);
  static void glisser_List_List(LList l);
  static void glisser_garb_List(List l);
  static void glisser2(Poly p);

  // --- reduction steps ---------------------------------------------------------------
  static Poly reduire(const C& a, Poly p, const C& b, const Word* m, Poly q);
  static Poly reduire_monic(Poly p, const C& b, const Word* m, Poly q);
  static Poly reduire(Poly p, Poly q);
  static Poly redPo(Poly p, List F);
  static Poly gcd_dd(Poly a, Poly b);
  static Poly exquo(Poly p, List F);

  // --- header cells ------------------------------------------------------------------
  static Stats* stats(Poly h) { return static_cast<Stats*>(D::get_pointer(h->_lc)); }
  static Poly link_one(Poly p) { return link_one(p, ++gensym); }
  static Poly link_one(Poly p, unsigned n);
  static List insert(Poly p, List l);
  static List insert(Poly p, List l, Cmp cmp);
  static Poly find(unsigned n, List l);
  static Poly find(unsigned n, List l1, List l2) {
    Poly p = find(n, l1);
    return p != nullptr ? p : find(n, l2);
  }

  // --- homogenisation ------------------------------------------------------------------
  static Poly homog_d(Poly p, int k);
  static List homog_d(List l, int k);
  static Poly de_homog_d(Poly p, int k);
  static List de_homog_d(List l, int k);
  static List menage_homog_d(List l);
  static bool reductible(const Word* e, List from, List to);

  // --- staircase and dimension -----------------------------------------------------------
  static bool sousp(const Word* e);
  static Poly generer(Poly s, int v);
  static Poly irreductibles();
  static bool sousp_block1(const Word* e);
  static Poly generer_block1(Poly s, int v);
  static Poly irreductibles_block1();
  static Poly escalier(List B);
  static Poly escalier_block1(List B);
  static int is_dim0(List B);
  static int calculer_nb_solutions(List B);
  static int nb_sol_dim0(List B);
  static bool dimension0(List B);
  static Poly all_monomes(unsigned d);
  static Poly generer_degree(Poly s, int v, unsigned d);
  static bool is_degree(const Word* e, unsigned d) { return Ord::totalDegree(e) <= d; }
  static Poly retain_only_deg(Poly p, unsigned d);
  static void sparse_dim(Poly p);
  static unsigned compute_sparse_dim();
  static unsigned sparse_dim(List l);

  // --- other analyses --------------------------------------------------------------------
  static Poly internal_log(const Word* e, long c);
  static List log(Poly p);
  static List log_List(List l);
  static void substitute(const Word* e, const C& c, List l);
  static void analyse_system(List l);
  static void internal_analyse_system(List l, unsigned* w);
  static List retain_polys(List l, List& out, int k);
  static List next_not_retain(List l, int k);
  static unsigned simpl_factor(Poly p);
  static Poly coeff(Poly p, int k);
  static Poly coeff(Poly p);
  static Poly GSL_form(Poly p, Poly q, int k);

  // --- channel forms -------------------------------------------------------------------------
  static void out(BUS& bus, Poly p);
  static void out_protocol(BUS& bus, Poly p, Boolean flag);
  static void out_domain_protocol(BUS& bus);
  static Poly read(BUS& bus, Messages m);
  static Poly lire(BUS& bus);  // one term (lire_DMP__BigDexp__VGF of that instance)
  static List read_List(BUS& bus);
  static LList read_List_List(BUS& bus);
  static Poly purge_zero(Poly p);

  // --- text forms ------------------------------------------------------------------------------
  static Boolean print_coef(Boolean flag) {
    const Boolean old = memo_print_coef;
    memo_print_coef = flag;
    return old;
  }
  static Basic_Print print(Basic_Print pr, Poly p);
  static Fortran_Print print(Fortran_Print pr, Poly p);  // internal_fortran
  static Fortran_Print pseudo_rational_fortran(Fortran_Print pr, Poly p, const C& d);
  static Vardo_Print print(Vardo_Print pr, Poly p);
  static Tex_Print print(Tex_Print pr, Poly p);
  static Lisp_Print print(Lisp_Print pr, Poly p);
  static void NTL(Poly p);
  static void NTL_List(List l);
  static void Preparation(List B);
  static void Preparation(LList BB);
  static void conv(Poly r, Poly S, int d);

  // --- example systems -------------------------------------------------------------------------
  static List cyclic_List(int n, Boolean homog);
  static List exemple_binaire_List(int n, Boolean homog);
  static List katsura_List(int n, Boolean homog);
  static List random_List(unsigned d, unsigned count);
  static Poly random(unsigned d, Poly M);

  // --- cyclic symmetry -------------------------------------------------------------------------
  static Poly tosym_d(Poly p);
  static Poly tosym(Poly p);
  static Poly keep_first_var_d(Poly p);
  static Poly permut_d(Poly p, const int* perm);
  static Poly orbit(Poly p);
  static Poly compact_d(Poly p);
  static Poly canonic(Poly p) { return compact_d(orbit(p)); }
  [[noreturn]] static void permut_fast(Poly p, const int* perm);

  // --- helpers ---------------------------------------------------------------------------------
  // The leading monomial's cell of an element of old_base.
  static Poly lead_of(Poly p) { return have_sentinelle && p != nullptr ? p->_rest : p; }
  // A variable index given by a caller, checked against the variable count.
  static void check_variable(int k, const char* who);

 private:
  // Whether the staircase of old_base is finite: a constant leading
  // monomial, or a pure power of each of the `count` first variables
  // among the leading monomials.
  static bool staircase_is_finite(int count);
  static int variables_in(const Word* e, int count, int& var);
  // The standard monomials of B by `enumerate`, sorted by `order`, B's
  // polynomials taken without header cells.
  static Poly staircase_of(List B, Poly (*enumerate)(), Cmp order);
  // The first block of the one-block orders is every variable.
  static int nb_first_block_of() { return Ord::n(); }
  static Poly unit_term();
  // A new polynomial with, for each term t of p, the coefficient coef(t)
  // and the monomial m times that of t.
  template <class Coef>
  static Poly shifted_copy(const Word* m, Poly p, Coef coef);
  // Keeps, in order, the terms t for which keep(t) holds; the others go
  // back to the pool.
  template <class Keep>
  static Poly filter_d(Poly p, Keep keep);
  // Sets the exponent of x_k to 0 in every term and makes a polynomial of
  // the result again.
  static Poly zero_variable_d(Poly p, int k, const char* who);
  // a * (p - lt p) + b * m * (q - lt q); with `scaled` false a is 1.
  template <bool scaled>
  static Poly reduce_merge(const C& a, Poly p, const C& b, const Word* m, Poly q);
  template <class Visit>
  static void gather_and_slide(const char* who, bool retry, Boolean verif, Visit visit);
  static List katsura_equation(int i, int m, Boolean homog);
};

// The instance type of a polynomial instance over order O and coefficients
// C, whose cells src/term_cell.h has declared.  An instance with operations
// of its own declares their specialisations between TOV_DMP_INSTANCE_TYPE
// and TOV_DMP_INSTANCE_EXTERN; the others use TOV_DMP_INSTANCE.
#define TOV_DMP_INSTANCE(O, C) \
  TOV_DMP_INSTANCE_TYPE(O, C)  \
  TOV_DMP_INSTANCE_EXTERN(O, C)

#define TOV_DMP_INSTANCE_EXTERN(O, C) extern template class Dmp<DMP__##O##__##C##_Instance>;

#define TOV_DMP_INSTANCE_TYPE(O, C)                                   \
  struct DMP__##O##__##C##_Instance {                                 \
    using Layout = O##_Layout;                                        \
    using Coef = C;                                                   \
    using Pool_Traits = DMP__##O##__##C##_Pool_Traits;                \
    using Stats_Traits = Statistiques_DMP__##O##__##C##_Pool_Traits;  \
    using List_Traits = List_DMP__##O##__##C##_Traits;                \
    using List_List_Traits = List_List_DMP__##O##__##C##_Traits;      \
    static constexpr const char* name = "DMP__" #O "__" #C;           \
    static constexpr const char* list_name = "List_DMP__" #O "__" #C; \
    static constexpr const char* order_name = #O;                     \
    static constexpr const char* coef_name = #C;                      \
  };
