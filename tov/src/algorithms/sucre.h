// The top of the chain of algorithm packages: the Groebner driver with its
// option passes, the minimal basis by leading monomials, and the ideal
// operations built on the driver (intersection and quotient).  Below it
// the change-of-ordering placeholder, the normal forms and the sugar
// algorithm; each package's initialisation and setting forward to the one
// below.
//
// The entries consume their argument lists: cells and polynomials become
// the result's or are released.
#pragma once

#include "src/algorithms/normal.h"
#include "src/algorithms/sugar.h"

class BUS;

// The instance in whose order the ideal operations of instance A eliminate
// their leading variables: A itself, whose order must then have those
// variables as its first block, unless an instance names another one whose
// order does (the one-block degree order names the two-block one).
template <class A>
struct Elimination_Of {
  using type = A;
};

template <class A>
class Sucre {
 public:
  using S = Sugar<A>;
  using N = Normal<A>;
  using X = typename S::X;
  using Poly = typename X::Poly;
  using List = typename X::List;
  using C = typename X::C;
  using Ord = typename X::Ord;
  using Lists = typename X::Lists;
  using Word = Order_Word;

  // --- the chain ---------------------------------------------------------------
  static void init() { init_FGLM(); }
  static void set(int n, int block, unsigned third) { set_FGLM(n, block, third); }
  static void init_FGLM() { N::init(); }
  static void set_FGLM(int n, int block, unsigned third) { N::set(n, block, third); }
  static void inter_info();
  static void inter_info_FGLM();
  static inline void (*handler)() = &Sucre::inter_info;
  static List FGLM(List l);

  // --- the driver --------------------------------------------------------------
  static List Groebner_d(List l, int redcrit, int info, BUS* bus);
  static List NRGroebner_d(List l, int redcrit, int info, BUS* bus);
  static List GC_groebner_d(List l) { return Groebner_d(l, 0, 0, nullptr); }
  static List call_Groeb_d(List l, const char* w1, const char* w2);
  static List pass1(List l);

  // --- ideals ------------------------------------------------------------------
  static List intersect_dd(List I, List J, BUS* bus);
  static List quotient_dd(List I, Poly f, BUS* bus);
  static List quotient_dd(List I, List J, BUS* bus);

 private:
  static List drop_zeros(List l);
  static List with_derivatives(List r);
  static void check_free_of_t(List l, const char* which);
  // The reduced basis of L in an order that eliminates its first b
  // variables, restricted to the polynomials free of them (L consumed).
  static List eliminating_basis(List L, int b, BUS* bus);
};
