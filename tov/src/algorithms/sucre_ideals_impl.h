// Intersection and quotient of ideals through an elimination variable:
// I and J meet in the part free of t of (t * I, (1 - t) * J), variable 0
// serving as t.  The basis is taken in an order that eliminates the first
// want_block variables (at least t), and keeps its polynomials free of them
// (src/algorithms/sucre_eliminate_impl.h).
#pragma once

#include "admin/options.h"
#include "admin/report.h"
#include "src/algorithms/sucre.h"

template <class A>
void Sucre<A>::check_free_of_t(List l, const char* which) {
  for (; l != nullptr; l = l->_rest)
    for (Poly t = l->_first; t != nullptr; t = t->_rest)
      if (Ord::extraire(X::deg(t), 0) != 0)
        Fatal("intersect: %s already uses variable 0, which the intersection reserves for its elimination\n", which);
}

template <class A>
auto Sucre<A>::intersect_dd(List I, List J, BUS* bus) -> List {
  check_free_of_t(I, "the first ideal");
  check_free_of_t(J, "the second ideal");
  Word t[TOV_MONOMIAL_WORDS];
  Ord::null(t);
  Ord::ranger(t, 1, 0);
  for (List c = I; c != nullptr; c = c->_rest) X::rotate_d(t, c->_first);
  for (List c = J; c != nullptr; c = c->_rest) {
    // Forms g - t*g in two steps. For I = (x) and J = (y) the list becomes t*x, y - t*y, and
    // y*(t*x) + x*(y - t*y) = x*y is free of t.
    Poly tg = X::copy_dec(X::D::from_int(-1), t, c->_first);
    c->_first = X::add_dd(c->_first, tg);
  }
  List L = Lists::Pool::append(I, J);
  if (want_quotient_display) return L;
  return eliminating_basis(L, want_block > 0 ? want_block : 1, bus);
}

template <class A>
auto Sucre<A>::quotient_dd(List I, Poly f, BUS* bus) -> List {
  if (f == nullptr) {
    Lists::kill_all(I);
    Fatal("quotient: I : (0) is not computed (the quotient by the zero ideal is the whole ring)\n");
  }
  List F = Lists::cons(f, nullptr);
  List I_copy = Lists::copy_all(I);
  List F_copy = Lists::copy_all(F);
  List K = intersect_dd(I, F, bus);
  if (want_quotient_display) {
    Lists::kill_all(I_copy);
    Lists::kill_all(F_copy);
    return K;
  }
  if (K == nullptr) {
    Output("#C Exact division\n");
    K = I_copy;
  } else {
    Lists::kill_all(I_copy);
  }
  for (List c = K; c != nullptr; c = c->_rest) {
    C a;
    Poly q = nullptr;
    // Each member of K lies in (f), so the remainder must be zero and q is the wanted generator:
    // for I = (x*y) and f = x, K = (x*y) gives y.
    Poly r = N::GC_byNormalForm_d(c->_first, F_copy, a, q);
    if (r != nullptr) {
      X::kill_all(r);
      c->_first = q;
      Lists::kill_all(F_copy);
      Fatal("Erreur impossible dans quotient!\n");
    }
    c->_first = q;
  }
  Lists::kill_all(F_copy);
  return K;
}

template <class A>
auto Sucre<A>::quotient_dd(List I, List J, BUS* bus) -> List {
  List S_ = want_quotient_strict ? Lists::copy_all(I) : nullptr;
  if (J == nullptr) {
    Lists::kill_all(I);
    return S_;
  }
  if (want_quotient_display && J->_rest != nullptr) Fatal("Cas pas fait display I:(...,...)\n");
  int step = 1;
  Stderr("#C Step %d\n", step);
  List Q = quotient_dd(Lists::copy_all(I), X::copy_poly(J->_first), bus);
  if (want_quotient_display) {
    Lists::kill_all(I);
    Lists::kill_all(J);
    return Q;
  }
  // Uses I : (f, g) = (I : f) meet (I : g). For I = (x*y) and J = (x, y) the quotients (y) and (x)
  // meet in (x*y). Each round takes a fresh copy of I, as the inner quotient consumes it.
  for (List c = J->_rest; c != nullptr; c = c->_rest) {
    Stderr("#C Step %d\n", ++step);
    Q = intersect_dd(Q, quotient_dd(Lists::copy_all(I), X::copy_poly(c->_first), bus), bus);
  }
  Lists::kill_all(I);
  Lists::kill_all(J);
  if (want_quotient_strict && Q != nullptr) {
    List B = Groebner_d(S_, 0, 0, bus);
    // The driver has consumed the copy; the null keeps the release at the end from freeing it
    // twice.
    S_ = nullptr;
    Q = unlink_if(
        Q,
        [B](List c) {
          C a;
          // A zero normal form means the polynomial already lies in I, and its cell is dropped;
          // the others stay in reduced form.
          c->_first = N::GC_normalForm_d(c->_first, B, a);
          return c->_first == nullptr;
        },
        [](List c) { Lists::Pool::give_back(c, false); });
    Lists::kill_all(B);
  }
  Lists::kill_all(S_);
  return Q;
}
