// The normal form that follows the cofactor of the first basis element,
// by cross-multiplication instead of division, the exact division built
// on it and the squarefree part of a univariate polynomial.
#pragma once

#include "admin/report.h"
#include "src/algorithms/normal.h"
#include "src/algorithms/sucre.h"
#include "src/kernel/coef_heap.h"

template <class A>
auto Normal<A>::trouver_poly(const Word* m, List G, bool& first) -> Poly {
  for (List c = G; c != nullptr; c = c->_rest) {
    Poly r = c->_first;
    if (r != nullptr && Ord::is_sub(m, X::deg(r))) {
      first = c == G;
      return r;
    }
  }
  first = false;
  return nullptr;
}

// p := c_r * tail(p) - c_p * u * tail(r) for each reducer r of the leading
// monomial; throughout a * p_in = q * g1 + (the other elements) + p.  The
// cofactor is scaled by every c_r, so that the identity holds whether or
// not the elements after the first are monic.
template <class A>
auto Normal<A>::creduire1_poly(Poly p, List G, C& a, Poly& q) -> Poly {
  a = D::from_int(1);
  Word u[TOV_MONOMIAL_WORDS];
  while (p != nullptr) {
    bool first = false;
    Poly r = trouver_poly(X::deg(p), G, first);
    if (r == nullptr) break;
    const C cp = copy(p->_lc);
    const C cr = r->_lc;
    Ord::sub(X::deg(p), X::deg(r), u);
    p = X::reduire(cr, p, minus(cp), u, r);
    q = X::scal(cr, q);
    if (first) q = X::add_dd(q, X::monom(u, cp));
    a = mult(a, cr);
  }
  return p;
}

template <class A>
auto Normal<A>::ctreduire_poly(Poly p, List G, C& a, Poly& q) -> Poly {
  q = nullptr;
  return creduire1_poly(p, G, a, q);
}

// Consumes p.  The result is built term by term: each leading term that no
// element of G reduces is kept, and the terms kept so far are scaled by
// the multiplier of every later reduction, the last one included.
template <class A>
auto Normal<A>::byNormalForm_d(Poly p, List G, C& a, Poly& q) -> Poly {
  Poly r = ctreduire_poly(p, G, a, q);
  if (r == nullptr) return nullptr;
  Poly result = r;
  Poly last = r;
  r = r->_rest;
  last->_rest = nullptr;
  while (r != nullptr) {
    C a1;
    r = creduire1_poly(r, G, a1, q);
    a = mult(a, a1);
    X::scal(a1, result);
    if (r == nullptr) break;
    last->_rest = r;
    last = r;
    r = r->_rest;
    last->_rest = nullptr;
  }
  return result;
}

template <class A>
auto Normal<A>::GC_byNormalForm_d(Poly p, List G, C& a, Poly& q) -> Poly {
  Garbage_State state;
  save_tov_state_VGF(&state);
  Poly r = byNormalForm_d(p, G, a, q);
  restore_tov_state_VGF(&state);
  X::glisser(a, r, q);
  return r;
}

// The multiplier (a product of leading coefficients of f) is divided out,
// so that the quotient is right for a divisor that is not monic too.
template <class A>
auto Normal<A>::exquo(Poly p, Poly f) -> Poly {
  List F = Lists::cons(f, nullptr);
  Garbage_State state;
  save_tov_state_VGF(&state);
  C a;
  Poly q = nullptr;
  Poly r = byNormalForm_d(X::copy_poly(p), F, a, q);
  Lists::Pool::give_back(F, false);
  if (r != nullptr) {
    X::kill_all(r);
    X::kill_all(q);
    restore_tov_state_VGF(&state);
    Fatal("Error in exquo: not exact quotient of polynomials\n");
  }
  if (!is_one(a)) X::scal(inv(a), q);
  restore_tov_state_VGF(&state);
  X::glisser(q, FALSE);
  return q;
}

template <class A>
auto Normal<A>::squarefree(List L) -> List {
  if (L == nullptr || L->_first == nullptr) return nullptr;
  Poly p = L->_first;
  Poly dp = X::differentiate_d(X::copy_poly(p), 0);
  List l = Lists::cons(dp, Lists::cons(X::copy_poly(p), nullptr));
  List g = Sucre<A>::GC_groebner_d(l);
  if (Lists::Pool::size(g) != 1) {
    Lists::kill_all(g);
    Fatal("Cas pas prevu dans SquareFree !\n");
  }
  Poly q = exquo(p, g->_first);
  Lists::kill_all(g);
  return Lists::cons(q, nullptr);
}
