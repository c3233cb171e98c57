// The full normal form and its variants: kept across a heap release, over a
// list, and by Horner's scheme in the last variable.
#pragma once

#include <string>

#include "admin/options.h"
#include "admin/report.h"
#include "src/algorithms/normal.h"
#include "src/algorithms/sugar_reduce_impl.h"
#include "src/kernel/coef_heap.h"

template <class A>
void Normal<A>::inter_info() {
  Output("Forme Normale\n");
  if (X::handler != nullptr) X::handler();
  Output("Pas d'infos pour le moment !\n");
}

// Head, then tail: each monomial by the first element of G whose leading
// monomial divides it.  An interrupt stops it early.
template <class A>
auto Normal<A>::full_reduce(Poly p, List G) -> Poly {
  p = S::template redPo1<View>(p, G);
  return S::template tail_reduce<View>(p, G);
}

template <class A>
auto Normal<A>::normalForm_d(Poly p, List G, C& a) -> Poly {
  a = D::from_int(1);
  return full_reduce(p, G);
}

template <class A>
auto Normal<A>::fastnormalForm_d(Poly p, List G, C& a, C& b) -> Poly {
  b = D::from_int(1);
  return normalForm_d(p, G, a);
}

// The temporaries of the reduction are released with the heap's mark; the
// result and the multiplier are slid down to the restored top.
template <class A>
auto Normal<A>::GC_normalForm_d(Poly p, List G, C& a) -> Poly {
  Garbage_State state;
  save_tov_state_VGF(&state);
  Poly r = normalForm_d(p, G, a);
  restore_tov_state_VGF(&state);
  X::glisser(a, r, nullptr);
  return r;
}

template <class A>
auto Normal<A>::list_normalForm(List L, List G) -> List {
  List r = nullptr;
  for (; L != nullptr; L = L->_rest) {
    Poly p = full_reduce(X::copy_poly(L->_first), G);
    if (p != nullptr) r = Lists::cons(p, r);
  }
  return r;
}

template <class A>
auto Normal<A>::univ_normalForm_d(Poly p, List G, C& a) -> Poly {
  Stderr("polynome de degree total %d\n", static_cast<int>(X::totalDegree(p)));
  const int x = Ord::n() - 1;
  Word m[TOV_MONOMIAL_WORDS];
  Poly r = nullptr;
  int previous = -1;
  int e = 0;
  while (p != nullptr) {
    Poly t = p;
    p = p->_rest;
    t->_rest = nullptr;
    e = static_cast<int>(Ord::extraire(X::deg(t), x));
    if (previous >= 0) {
      Ord::null(m);
      Ord::ranger(m, static_cast<unsigned>(previous - e), x);
      r = X::rotate_d(m, r);
      if (previous - e != 1) Stderr("Rotate by X^%d\n", previous - e);
    }
    Ord::ranger(X::deg(t), 0, x);
    r = full_reduce(X::add_dd(r, t), G);
    previous = e;
  }
  if (e > 0) {
    Ord::null(m);
    Ord::ranger(m, static_cast<unsigned>(e), x);
    r = full_reduce(X::rotate_d(m, r), G);
  }
  a = D::from_int(1);
  return r;
}
