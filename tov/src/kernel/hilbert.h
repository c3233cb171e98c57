// Hilbert series of R/I, R the ring of the n variables of a polynomial
// instance (any order, any coefficients) and I a monomial ideal: the numerator N(T) of the series over (1 - T)^n,
// reduced by dividing by (1 - T) while the division is exact, which gives
// Q(T) over (1 - T)^d, the dimension d and the degree Q(1).
//
// The monomial ideal is a `staircase`, a chain of `cogen` generators whose
// exponents sit one variable per halfword (variable i in halfword i, as
// unsigned 16-bit numbers below 32768) whatever the instance's own layout;
// a generator has (n + 1) / 2 words, n the variable count of the last
// `set_Hilbert_vars` (the drivers set it from the instance's ring).  The
// numerator is a `Hilb_Poly`, a chain of `univarpoly` terms: a head cell
// (degree 0, coefficient 0, no term) followed by the terms in strictly
// increasing degree with nonzero coefficients; the zero numerator is the
// null pointer.  Degrees are 16-bit and coefficients 32-bit: a value that
// does not fit is a fatal error of start_Hilbert, and a warning of
// start_Hilbert_or_warn.
//
// The numerator is computed by a recursive splitting of the ideal (product
// splits of independent parts, then pivot splits N(I) = N(I + p) +
// T^deg(p) N(I : p)); the recursion consumes its staircase and needs a
// minimal generating set.
//
// Both pools hand out all of their blocks again at every initialisation:
// the numerators and generators of a computation stay valid until the next
// computation starts (`start_Hilbert`), never longer.
#pragma once

#include <cstdint>
#include <utility>

#include "admin/tov_types.h"
#include "src/kernel/monomial_order.h"
#include "src/kernel/pool.h"
#include "src/kernel/recycled_pool.h"
#include "src/kernel/term_cell.h"

class BUS;

// ---------------------------------------------------------------------------
// Numerators.

struct univarpoly {
  UI16 degre;  // exponent of T
  I32 coef;
  univarpoly* _rest;

  univarpoly() = default;
  univarpoly(const univarpoly&) = default;
  // Copies the term (degree and coefficient); the cell keeps its link.
  univarpoly& operator=(const univarpoly& t) {
    degre = t.degre;
    coef = t.coef;
    return *this;
  }
};
using Hilb_Poly = univarpoly*;

struct Hilb_Poly_Pool_Traits : Pool_Traits_Base {
  using Cell = univarpoly;
  static constexpr const char* name = "Hilb_Poly";
  static Cell*& link(Cell* c) { return c->_rest; }
};
TOV_RECYCLED_POOL(Hilb_Poly_Pool_Traits)
extern template class Object_Pool<Hilb_Poly_Pool_Traits>;
TOV_POOL_FUNCTIONS(Hilb_Poly, Hilb_Poly_Pool_Traits)

// ---------------------------------------------------------------------------
// Monomial ideals.

struct cogen {
  UI16 degre;  // not maintained: degrees are computed on demand
  cogen* _rest;
  // The exponent words, inline after the cell.
  Order_Word* val() { return reinterpret_cast<Order_Word*>(this + 1); }
  const Order_Word* val() const { return reinterpret_cast<const Order_Word*>(this + 1); }
};

// The variables of the staircases and numerators; the generators are sized
// from it when their pool is next initialised.
extern int hilbert_nb_var;
inline void set_Hilbert_vars(int n) { hilbert_nb_var = n; }
inline int staircase_words() { return hilbert_nb_var > 1 ? (hilbert_nb_var + 1) / 2 : 1; }
using staircase = cogen*;
using tab_poly = cogen**;

struct staircase_Pool_Traits : Pool_Traits_Base {
  using Cell = cogen;
  static constexpr Pool_Regime regime = Pool_Regime::Variable;
  static constexpr const char* name = "staircase";
  static Cell*& link(Cell* c) { return c->_rest; }
  static int words() { return staircase_words(); }
};
TOV_RECYCLED_POOL(staircase_Pool_Traits)
extern template class Object_Pool<staircase_Pool_Traits>;
TOV_POOL_FUNCTIONS(staircase, staircase_Pool_Traits)

// A generator from the pool with all exponents 0 (its link is left as the
// pool made it).
cogen* new_staircase_qmr();

inline unsigned extraire_exp(const cogen* g, int i) {
  return (static_cast<std::uint32_t>(g->val()[i >> 1]) >> ((i & 1) * 16)) & 0xFFFFu;
}
// Exponents above 32767 are a fatal error (the divisibility test needs the
// top bit of each halfword).
void ranger_exp(cogen* g, unsigned e, int i);
int degree_cogen(const cogen* g);

// The choice of a pivot variable: the variable, how many generators that
// are not pure powers contain it, how many variables reach that number.
struct VAR {
  I32 ind = 0;
  I32 nb = 0;
  I32 count = 0;
  VAR() = default;
  VAR(const VAR& v) = default;
};

// ---------------------------------------------------------------------------
// Process-wide state of the last computation.

extern I32 count;         // exact divisions by (1 - T) of the last reduction
extern I32 pourf_h;       // pivot splits of the last computation
extern I32 pourf_v;       // product splits of the last computation
extern I32 verboselevel;  // nonzero (and not quiet): timings and split counts

// ---------------------------------------------------------------------------
// Drivers, for a list of any polynomial instance.

// The order of the polynomials of a list type.
template <class Lst>
struct Hilbert_Source;
template <class Cell>
struct Hilbert_Source<Cell*> {
  template <class L, class C>
  static Monomial_Order<L> order_of(Term_Cell<L, C>*);
  using Ord = decltype(order_of(std::declval<Cell>()._first));
};

// One generator per nonzero polynomial of l, in list order, from its leading
// monomial.
template <class Lst>
staircase create_stairs(Lst l) {
  using Ord = typename Hilbert_Source<Lst>::Ord;
  staircase r = nullptr;
  cogen** tail = &r;
  for (; l != nullptr; l = l->_rest) {
    if (l->_first == nullptr) continue;  // the zero polynomial adds nothing to the ideal
    cogen* g = new_staircase_qmr();
    for (int j = 0; j < hilbert_nb_var; ++j) ranger_exp(g, Ord::extraire(degree_of(l->_first), j), j);
    *tail = g;
    tail = &g->_rest;
  }
  *tail = nullptr;
  return r;
}

// Sets the variables to the instance's ring and starts a new computation:
// earlier numerators and staircases become invalid.
void begin_Hilbert(int n);
// The rest of start_Hilbert on the generators s.
Hilb_Poly finish_Hilbert(staircase s, Hilb_Poly& red, int& dim, int& deg);
// The same, a value too large for its field reported by a warning: false
// then, with null numerators and dimension and degree 0.
bool finish_Hilbert_or_warn(staircase s, Hilb_Poly& num, Hilb_Poly& red, int& dim, int& deg);

// The unreduced numerator N of the leading monomials of l; red := the
// reduced numerator Q (possibly N itself), dim := the dimension, deg := the
// degree.  Starts a new computation: earlier numerators become invalid.
template <class Lst>
Hilb_Poly start_Hilbert(Lst l, Hilb_Poly& red, int& dim, int& deg) {
  begin_Hilbert(Hilbert_Source<Lst>::Ord::n());
  return finish_Hilbert(create_stairs(l), red, dim, deg);
}
// start_Hilbert for the writers of a result, which print the basis even
// when its Hilbert data do not fit: false after a warning (num and red
// null).
template <class Lst>
bool start_Hilbert_or_warn(Lst l, Hilb_Poly& num, Hilb_Poly& red, int& dim, int& deg) {
  begin_Hilbert(Hilbert_Source<Lst>::Ord::n());
  return finish_Hilbert_or_warn(create_stairs(l), num, red, dim, deg);
}
template <class Lst>
Hilb_Poly compute_Hilbert(Lst l, Hilb_Poly& red, int& dim, int& deg) {
  return start_Hilbert(l, red, dim, deg);
}
// Dimension and degree only; an empty list sets nothing.
template <class Lst>
void hilbertFunction(Lst l, int& dim, int& deg) {
  if (l == nullptr) return;
  Hilb_Poly red = nullptr;
  Hilb_Poly num = start_Hilbert(l, red, dim, deg);
  if (red != num) free_all_Hilb_Poly(red);
  free_all_Hilb_Poly(num);
}

// The numerator of R/(s); consumes s, which must be minimal.  1 for the
// empty staircase (the zero ideal), zero for the unit ideal.
Hilb_Poly Hilbert(staircase s);

// ---------------------------------------------------------------------------
// Numerator arithmetic.

// Divides by (1 - T) while exact, at most n times, adding each exact
// division to `count`; p itself when the first division fails.
Hilb_Poly Hilb_reduc(Hilb_Poly p);
// p / (1 - T) as a new numerator when exact, null otherwise.
Hilb_Poly div_Hilb_Poly(Hilb_Poly p);
// The largest degree of p's cells, -1 for the zero numerator.
int degre_Hilbert(Hilb_Poly p);
// Entry k of out := the coefficient of T^k for k = 0 .. degree, when the
// degree is below cap (as unsigned numbers); returns the degree.  Otherwise
// reports the array as too small and returns -1, out untouched.
int coerce_Hilbert(I32* out, unsigned cap, Hilb_Poly p);
// p as text through Output.
void affiche_Hilbert(Hilb_Poly p);
// Dimension, degree and p on the channel.
void out_Hilb_Poly(BUS& b, Hilb_Poly p, int dim, int deg);
// What out_Hilb_Poly writes, multiplied back by (1 - T)^(n - dim): the
// unreduced numerator.
Hilb_Poly in_Hilb_Poly(BUS& b);

// a := a + b; b's cells go back to the pool.
Hilb_Poly add_Hilb_Poly_dd(Hilb_Poly a, Hilb_Poly b);
// a := c T^e a in place.
Hilb_Poly simple_mul_Hilb_Poly_d(Hilb_Poly a, UI16 e, int c);
// A new product; a and b go back to the pool.
Hilb_Poly mul_Hilb_Poly_dd(Hilb_Poly a, Hilb_Poly b);
Hilb_Poly duplicate_Hilb_Poly(Hilb_Poly a);
// Unlinks and frees the terms of coefficient 0 (null when none is left).
Hilb_Poly eliminate_zeros(Hilb_Poly a);

// ---------------------------------------------------------------------------
// Staircase helpers.

// The variable of which g is a power (e := the exponent), or -1 (also for
// the unit monomial).
int is_pure_power(const cogen* g, int& e);
// r := gcd(a, b) or lcm(a, b) over the n variables; returns r (which may be
// a or b).
cogen* inf_exp(const cogen* a, const cogen* b, cogen* r);
cogen* sup_exp(const cogen* a, const cogen* b, cogen* r);
// A new generator, the gcd of all generators of s.
cogen* gcd_esc(staircase s);
// g / gcd(g, p) as a new generator, or g itself when the gcd is 1.
cogen* soustract(cogen* g, const cogen* p);
// cnt[v] := the number of generators that are not pure powers with a
// nonzero exponent in v; the first variable of the largest count.
VAR exam_var(staircase s, int* cnt);
// Copies of the generators that are not pure powers and contain the pivot
// variable; with more than two tied variables the pivot moves to the median
// one.
staircase choose_monomials(staircase s, const int* cnt, VAR* v);
// 1 when every one of the n exponents is nonzero.
int all_variables_are_here(const Order_Word* e);
// Drops the generators divisible by an earlier one; a unit monomial in
// front leaves the unit ideal {1}.
staircase minimiser(staircase s);
// Sorts s by increasing total degree.
void trier_escalier(staircase& s);
