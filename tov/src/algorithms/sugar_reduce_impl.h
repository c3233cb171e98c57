// Head and tail reduction against a reducer list, in the list's order: each
// monomial is reduced by the first reducer whose leading monomial divides
// it.  Reducers are monic, so no step divides.
#pragma once

#include "admin/options.h"
#include "admin/report.h"
#include "src/algorithms/sugar.h"

template <class A>
template <class V>
auto Sugar<A>::find_appropriate(const Word* m, List F) -> Poly {
  for (; F != nullptr; F = F->_rest) {
    Poly r = V::pol(F->_first);
    if (r != nullptr && Ord::is_sub(m, X::deg(r))) return F->_first;
  }
  return nullptr;
}

template <class A>
auto Sugar<A>::redPo_sugar(Poly h, List F) -> Poly {
  while (pol(h) != nullptr && !want_interupt) {
    Poly r = find_appropriate<Header_View>(X::deg(pol(h)), F);
    if (r == nullptr) break;
    safe_point();
    if (want_show_info) {
      want_show_info = FALSE;
      Output("Reduction du terme de tete d'un polynome de longueur %d\n", X::Pool::size(pol(h)));
    }
    h->_rest = X::reduire(pol(h), pol(r));
  }
  return h;
}

template <class A>
template <class V>
auto Sugar<A>::redPo1(Poly q, List F) -> Poly {
  while (q != nullptr && !want_interupt) {
    Poly r = find_appropriate<V>(X::deg(q), F);
    if (r == nullptr) break;
    safe_point();
    if (want_show_info) {
      want_show_info = FALSE;
      Output("Dans reduction totale , reduction d'un polynome de longueur %d\n", X::Pool::size(q));
    }
    q = X::reduire(q, V::pol(r));
  }
  return q;
}

// Reduces every term after the first of p, from the second on: the part
// after each term is head-reduced in turn, so the result is fully reduced
// when the first term is irreducible.
template <class A>
template <class V>
auto Sugar<A>::tail_reduce(Poly p, List F) -> Poly {
  for (Poly t = p; t != nullptr && !want_interupt; t = t->_rest) {
    safe_point();
    if (want_show_info) {
      want_show_info = FALSE;
      Output("Reduction totale d'un polynome de longueur %d en cours %d\n", X::Pool::size(p), X::Pool::size(t->_rest));
    }
    t->_rest = redPo1<V>(t->_rest, F);
  }
  return p;
}
