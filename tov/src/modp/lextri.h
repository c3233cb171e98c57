// The lextriangular decomposition: the solution set of a zero-dimensional
// system over Z/pZ split into triangular sets.
//
// The input is a basis for the two-block order whose second block already
// holds a triangular set (one polynomial per second-block variable); a
// list that is not a basis is replaced by its reduced basis.  The
// first-block polynomials are added to that set one after another; the
// initial of each (its leading coefficient with respect to the first block)
// is inverted modulo the set built so far, and when the inversion meets a
// zero divisor g of a polynomial t of the set, the branch splits in two: t
// replaced by its factor with the roots of g, and t replaced by its factor
// coprime to g.  Pending branches form a stack of `State` records; a branch
// with no candidate left is one component.
//
// A triangular set is a list ordered by main variable (the 1-based index of
// the first variable of the leading monomial): the first element has the
// smallest index, and the polynomials after position k are those that the
// k-th one is reduced modulo.  Components are lists of such lists, the last
// finished branch first.
//
// Nothing here changes a polynomial it was handed: branches share the
// polynomials of the input and of each other.
#pragma once

#include <cstddef>
#include <string>

#include "src/kernel/pool.h"
#include "src/modp/DMP__DRLDRL__GFC.h"

using Poly_DG = DMP__DRLDRL__GFC;
using List_DG = List_DMP__DRLDRL__GFC;
using List_List_DG = List_List_DMP__DRLDRL__GFC;

// One pending branch.
struct sState {
  I32 index;        // 2 for the initial states, plus one per added polynomial
  List_DG current;  // the first-block polynomials still to try, in order
  List_DG tset;     // the triangular set so far, the latest addition first
  sState* _rest;    // the branch below on the stack

  sState(I32 i, List_DG c, List_DG t, sState* r) : index(i), current(c), tset(t), _rest(r) {}
  // Cells come from the State pool.
  static void* operator new(std::size_t);
  static void operator delete(void* p);
};
using State = sState*;

struct State_Pool_Traits : Pool_Traits_Base {
  using Cell = sState;
  static constexpr const char* name = "State";
  static Cell*& link(Cell* c) { return c->_rest; }
};
extern template class Object_Pool<State_Pool_Traits>;

// Gives the top cell back to the pool; the state below it.
State kill_State(State s);

// ---------------------------------------------------------------------------
// Entry points.

List_List_DG decomp_step1(List_DG L);
List_List_DG simple_decomp(List_DG L, int estimate);
List_List_DG simple_decomp_minimal(List_DG L);
List_List_DG more_decomp_minimal(List_DG L);
// One transition of the top branch S; the new top of the stack.
State step(State S, bool& finished);
// The components after the factoring step (a factoriser this build lacks).
List_List_DG split_components(List_List_DG comps);

// The two-step driver (k: the variable count of the first split) and the
// decomposition in generic position (generic_position.cpp): a separating
// linear form in the last variable, which must be free and alone in the
// second block (or become so by moving it to a free first variable).
List_List_DG decomp_2steps(List_DG L, int k);
List_List_DG decomp_2steps_minimal(List_DG L, int k);
List_List_DG more_decomp(List_DG L);
List_List_DG decomp_univ_prime(List_DG comp, List_DG extra);
List_List_DG decomp_univ_prime_minimal(List_DG comp, List_DG extra);
// The components of L in generic position, k the mode of the first
// linear form.  An empty L gives one empty component.
List_List_DG decomp2_univ_prime(List_DG L, int k, int blk);
// L sorted smallest first, split into the polynomials of degree 1 in their
// main variable (useless) and the others (useful); whether a useful one
// has its main variable below n - blk.
bool extract_parts(List_DG L, int blk, List_DG& useful, List_DG& useless);
// At most one polynomial of degree above 1 in its main variable.
bool is_shape(List_DG L);
// Finitely many solutions in the variables that occur in L.
bool finitely_many_solutions(List_DG L);
List_DG extract_useful_part(List_DG L);
List_DG extract_useless_part(List_DG L);
// The linear form x(n-1) - (+-) x_v over the main variables of L (mode 0:
// all minus, mode 1: alternating), in front of L sorted smallest first.
List_DG generic_position(List_DG L, int mode);
// The exponent of the last variable moved to the first, terms re-sorted.
Poly_DG revert_order(Poly_DG p);
List_DG revert_order(List_DG L);
// The product of the total degrees of the useful polynomials of L whose
// main variable is not the last variable.
int upper_bound_components(List_DG L);
// comps, each with extra in front, followed by pending.
List_List_DG add_to_do(List_List_DG pending, List_List_DG comps, List_DG extra);
// Groebner bases: Tov(L) by the library's driver, Quarn(L, blk) with the
// first block blk (0: the one of the ring).
List_DG Tov(List_DG L);
List_DG Quarn(List_DG L, int blk);

void init_LEXTRI__DMP__DRLDRL__GFC();
void inter_info_LEXTRI__DMP__DRLDRL__GFC();
extern void (*LEXTRI__DMP__DRLDRL__GFC_handler)();

// ---------------------------------------------------------------------------
// Polynomials and triangular sets.

// A := the polynomials of L whose leading monomial has a first-block part,
// in order; B := the others, in reverse order.
void fractioner(List_DG L, List_DG& A, List_DG& B);
// The leading coefficient of p in x_v (1-based): 1 when p's main variable
// is below v, the coefficient of the leading power when it is v, p made
// monic above v.
Poly_DG coeff2(Poly_DG p, int v);
// Whether L is a Groebner basis for the order (Buchberger's criterion).
bool is_basis(List_DG L);
// L when it is a Groebner basis for the order, else its reduced basis,
// computed on copies (L's polynomials may be shared).
List_DG starting_basis(List_DG L);
// The reduced initial of p modulo T, or null when p is no candidate.
Poly_DG good_candidate(Poly_DG p, List_DG T);
// The first cell of L whose polynomial is a good candidate (h its reduced
// initial), or null.
List_DG next_non_nil(List_DG L, List_DG T, Poly_DG& h);
// The first polynomial of T whose leading monomial divides m (first: it is
// T's first), or null.
Poly_DG trouver(const Order_Word* m, List_DG T, bool& first);
// Pseudo-reductions: c p = q T1 + (multiples of the rest of T) + result,
// with c a product of leading coefficients and q the quotient by T's first
// polynomial T1.  creduire1 and ctreduire reduce the head only, creduire
// every term.  p is not changed.
Poly_DG creduire1(Poly_DG p, List_DG T, GFC& c, Poly_DG& q);
Poly_DG ctreduire(Poly_DG p, List_DG T, GFC& c, Poly_DG& q);
Poly_DG creduire(Poly_DG p, List_DG T, GFC& c, Poly_DG& q);
// The normal form of p modulo T, made monic.
Poly_DG Nf(Poly_DG p, List_DG T);
// The inverse of p modulo T up to a constant; g := the last remainder of
// the Euclidean algorithm (a constant when p is invertible, else a proper
// factor of the polynomial of T with p's main variable).
Poly_DG inverse_decomp_step1_DMP__DRLDRL__GFC(Poly_DG p, List_DG T, Poly_DG& g);  // inverse_decomp_step1
Poly_DG inverse1(int v, Poly_DG p, List_DG Tv, Poly_DG& B);
List_List_DG split_polynomial(Poly_DG p);
// t / d modulo the polynomials below t, for a factor d of t with t's main
// variable ("Cas impossible" when d does not divide t).
Poly_DG exact_quotient(Poly_DG t, Poly_DG d, List_DG below);
// The largest factor of q coprime to g (both with q's main variable,
// modulo the polynomials below): q divided by its common factors with g
// until none is left; of degree 0 in that variable when every root of q is
// one of g.  Null when a common factor has a smaller main variable (a zero
// divisor below).
Poly_DG coprime_part(Poly_DG q, Poly_DG g, List_DG below);
// The 1-based position in T of the polynomial with g's main variable.
int index_of_split(Poly_DG g, List_DG T);
// T with its k-th polynomial replaced by q and those above it reduced
// modulo what lies below them.
List_DG insert(int k, Poly_DG q, List_DG T);
List_DG minimalTriang(List_DG T);
// Every leading monomial is a pure power.
bool is_triang(List_DG T);
// Every leading monomial is a power of a variable of its own (a zero
// polynomial is not).
bool powers_of_distinct_variables(List_DG T);
// A nonzero constant in L: the system has no solution.
bool has_unit(List_DG L);
// T in its rational form when T is triangular and the form exists (done
// := whether it was built), else T itself.
List_DG rational_form(List_DG T, bool* done);

// ---------------------------------------------------------------------------
// Output of components.

int compute_degree(List_DG A, List_DG B);
int graph_display(List_DG A, List_DG B, int i, const char* tag);
void display_component(List_DG T, List_DG extra, const char* tag);
// The hash of T (0 counted as 1), or 0 when an equal component was
// written before.
UI32 deja_affiche(List_DG T, UI32 h);
List_List_DG display_components(List_List_DG comps, List_DG extra, const char* tag);
// The pattern with its "%d" replaced by i, literally.
std::string cut_file_name(const char* pattern, unsigned i);

extern int sum_display_component;
