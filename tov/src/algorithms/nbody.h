// Special-purpose computations for n-body type systems, on the normal forms:
// divided differences over the k-subsets of the variables and the system
// built from three fixed families of polynomials; Newton's relations
// between power sums and elementary symmetric functions; substitutions and
// exact divisions by runs of equal powers of one variable; a Horner product
// reduced modulo a polynomial in x_0; and the equations of a system of
// degree 5, 6 or 7.
#pragma once

#include "admin/tov_types.h"
#include "src/algorithms/normal.h"

// A k-subset enumerator of {0, ..., n-1}: the current subset, increasing.
struct sEnumerat {
  I32 tab[500];
  unsigned n;
  unsigned k;
  Boolean started;  // the first subset has been given
};
using Enumerat = sEnumerat*;

template <class A>
class Nbody {
 public:
  using N = Normal<A>;
  using X = typename N::X;
  using Poly = typename X::Poly;
  using List = typename X::List;
  using C = typename X::C;
  using D = typename X::D;
  using Ord = typename X::Ord;
  using Lists = typename X::Lists;
  using Word = Order_Word;

  static inline int exquo_except = 0;  // a tolerant division met a step that was not exact

  // --- divided differences and the fixed families ---------------------------------
  static Poly var(int i, const C& c);
  static void diff_divis_mon(Poly t, int i, int j, Poly& out);
  static Poly sanity(Poly p) { return X::normalize_d(p); }
  static Poly diff_divis_d(Poly p, int i, int j);
  static void reset_Enumerat(Enumerat E, unsigned n, unsigned k);
  static Enumerat next_Enumerat(Enumerat E);
  static void transpose(int* tab, int a, int b, unsigned len);
  static Poly type1(int n);
  static Poly type2(int n, Boolean sym);
  static Poly type3(int n, Boolean sym);
  static List diff_divisee(Poly p, int n, List L);
  static List problem1(List unused);

  // --- power sums, runs and the Horner product --------------------------------------
  static List relation_newton(int n);
  static Poly fast_reduction(Poly p, Poly f);
  static Poly fast_simplification(Poly p, Poly s, Poly& rest);
  static Poly toP(Poly p, List L);
  static Poly fast_exquo1(Poly p, Poly f, Poly& q, int& ok);
  static Poly fast_exquo(Poly p, Poly f, const C& c, Boolean tolerant);
  static Poly multZ(Poly Q, Poly f, Poly g, List L, C& a);

  // --- the n-body equations ---------------------------------------------------------
  static List traitement_nbody(Poly Q, Poly P, List L);
  static Poly traitement_nbody_new(Poly, Poly, List) { return nullptr; }

 private:
  struct Equations;
  static Poly product(int from, int to, int skip, Poly (*factor)(int));
  static Poly power_of(int v, unsigned e, const C& c);
  static Poly linear(int v, long c);  // x_v + c
  static Poly square(Poly p);         // consumes p
  static Poly x0_minus_xj_squared(int j);
  static Poly xj_minus_1_squared(int j);
  static Poly xj_squared(int j);
  static Poly cut_run(Poly& p, int v, unsigned e);
  static unsigned exponent(Poly t, int v) { return Ord::extraire(X::deg(t), v); }
  static Poly sum_over_subsets(Poly p, int n, int k);
};
