// Normal forms by a basis of monic polynomials: the full reduction, its
// variant that keeps the result across a release of the coefficient heap,
// the reduction with the cofactor of the first basis element (and the exact
// division built on it), a list variant and a univariate variant by
// Horner's scheme; on top of them the multiplication matrix of the quotient
// ring, the rational univariate form of a shape basis, and a solver for
// linear systems.
//
// Every normal form hands back a multiplier a with a * p = r modulo the
// basis; with monic reducers it is 1.  The reductions are those of the
// sugar package, run on the plain basis in its list order; the basis is
// never changed.
#pragma once

#include "src/algorithms/sugar.h"
#include "src/kernel/dmp.h"

// The inverse of a polynomial modulo a triangular set, which the way back
// from the rational univariate form needs: provided by a build whose
// decomposition has it, through a specialisation for its instance with
// `static Poly inverse(Poly p, List T, Poly& g)` (the inverse up to a
// constant; g the last remainder, a constant when p is invertible).
template <class A>
struct Triangular_Inverse {
  static constexpr bool provided = false;
};

template <class A>
class Normal {
 public:
  using S = Sugar<A>;
  using I = typename S::I;
  using X = typename S::X;
  using Poly = typename X::Poly;
  using List = typename X::List;
  using LList = typename X::LList;
  using C = typename X::C;
  using D = typename X::D;
  using Ord = typename X::Ord;
  using Lists = typename X::Lists;
  using List_Lists = typename X::List_Lists;
  using Word = Order_Word;
  using View = typename S::Plain_View;

  static void init() { S::init(); }
  static void set(int n, int block, unsigned third) { S::set(n, block, third); }
  static void inter_info();
  static inline void (*handler)() = &Normal::inter_info;

  // --- normal forms ------------------------------------------------------------
  static Poly normalForm_d(Poly p, List G, C& a);
  static Poly fastnormalForm_d(Poly p, List G, C& a, C& b);
  static Poly GC_normalForm_d(Poly p, List G, C& a);
  static Poly reducible(Poly p, List G) {
    return p == nullptr ? nullptr : S::template find_appropriate<View>(X::deg(p), G);
  }
  static List list_normalForm(List L, List G);
  static Poly univ_normalForm_d(Poly p, List G, C& a);

  // --- with the cofactor of the first basis element ------------------------------
  static Poly trouver_poly(const Word* m, List G, bool& first);
  static Poly creduire1_poly(Poly p, List G, C& a, Poly& q);
  static Poly ctreduire_poly(Poly p, List G, C& a, Poly& q);
  static Poly byNormalForm_d(Poly p, List G, C& a, Poly& q);
  static Poly GC_byNormalForm_d(Poly p, List G, C& a, Poly& q);
  static Poly exquo(Poly p, Poly f);
  static List squarefree(List L);

  // --- built on them ---------------------------------------------------------------
  static LList construct_Matrix(List G, List H, unsigned& n);
  static Boolean GSL_form(List& L);
  static List GSL_unform(List L);
  static List linear_Groebner_d(List L);

 private:
  static Poly full_reduce(Poly p, List G);
  static Poly next_monom(int x, Poly m);
  static Poly matrix_coordinates(Poly m, int x, List G);
  static bool tail_is_standard(Poly f, List G);
  static List matrix_row(Poly coords, Poly E, unsigned n, List H);
  static unsigned find_index(const Word* e, Poly E);
  static List sorted_copy(List L);
  static Poly last_of(List L);
  static Poly last_derivative(Poly f, List L, List w);
};
