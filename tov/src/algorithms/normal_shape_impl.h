// The rational univariate form of a shape-position lex basis and back,
// and the reduced basis of a list of linear polynomials.
#pragma once

#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "src/algorithms/normal.h"

template <class A>
auto Normal<A>::sorted_copy(List L) -> List {
  return Lists::Pool::sort(Lists::copy_all(L), &X::comp_List);
}

template <class A>
auto Normal<A>::last_of(List L) -> Poly {
  while (L->_rest != nullptr) L = L->_rest;
  return L->_first;
}

// f', monic, for f the last polynomial of w, the sorted copy of L: sorted
// larger leading monomial first, a shape basis ends with its univariate
// polynomial, which is in the last variable (leading extra variables come
// first and do not move it).  A zero f' prints L and is a fatal error.
template <class A>
auto Normal<A>::last_derivative(Poly f, List L, List w) -> Poly {
  Poly df = X::hMonic(X::differentiate_d(X::copy_poly(f), Ord::n() - 1));
  if (df == nullptr) {
    Fortran << "Orig polys " << L << "\n";
    Lists::kill_all(w);
    Fatal("The derivative should not be 0!\n");
  }
  return df;
}

// For a shape basis x_i - g_i(x), f(x): each x_i - g_i becomes
// x_i + NF(-g_i * f'), the numerator over f' of the rational univariate
// representation.  The list is replaced by (f, the rewritten others).
template <class A>
Boolean Normal<A>::GSL_form(List& L) {
  List w = sorted_copy(L);
  if (Lists::Pool::size(w) < 2 || X::Pool::size(last_of(w)) < 3) {
    Lists::kill_all(w);
    return FALSE;
  }
  const float start = delay();
  Poly f = last_of(w);
  Poly df = last_derivative(f, L, w);
  List F = Lists::cons(X::hMonic(X::copy_poly(f)), nullptr);
  List result = Lists::cons(X::copy_poly(f), nullptr);
  List* tail = &result->_rest;
  for (List c = w; c->_rest != nullptr; c = c->_rest) {
    Poly g = c->_first;
    C a;
    Poly t = normalForm_d(X::mul(g->_rest, df), F, a);
    Poly head = X::monom(X::deg(g), mult(g->_lc, a));
    head->_rest = t;
    *tail = Lists::cons(X::hMonic(head), nullptr);
    tail = &(*tail)->_rest;
  }
  Lists::kill_all(F);
  X::kill_all(df);
  Lists::kill_all(w);
  Lists::kill_all(L);
  L = result;
  if (want_pipe2) Stderr("Time RR: %.2f sec\n", delay() - start);
  return TRUE;
}

// Back from x_i + NF(-g_i f') to x_i - g_i: with v the inverse of f'
// modulo f, x_i - g_i = NF((x_i f' + tail) v) up to the constant that v
// carries, which making the result monic removes.
template <class A>
auto Normal<A>::GSL_unform(List L) -> List {
  List w = sorted_copy(L);
  if (Lists::Pool::size(w) < 2) return w;
  X::hMonic_List(w);
  Poly f = last_of(w);
  if (X::Pool::size(f) < 3) return w;
  if constexpr (!Triangular_Inverse<A>::provided) {
    Lists::kill_all(w);
    Fatal("inverse_decomp_step1_%s not done\n", I::name);
  } else {
    Poly df = last_derivative(f, L, w);
    List F = Lists::cons(f, nullptr);
    Poly g = nullptr;
    Poly v = Triangular_Inverse<A>::inverse(df, F, g);
    if (!X::constante(g))
      Fatal("The derivative of the last polynomial is not invertible modulo it: that polynomial is not square-free\n");
    for (List c = w; c->_rest != nullptr; c = c->_rest) {
      Poly head = X::monom(X::deg(c->_first), c->_first->_lc);
      Poly h = X::add_dd(X::mul_dd(head, X::copy_poly(df)), X::copy_poly(c->_first->_rest));
      C a;
      Poly r = normalForm_d(X::mul_dd(h, X::copy_poly(v)), F, a);
      X::kill_all(c->_first);
      c->_first = X::hMonic(r);
    }
    Lists::Pool::give_back(F, false);
    X::kill_all(df);
    X::kill_all(v);
    X::kill_all(g);
    return w;
  }
}

// The first nonzero polynomial starts the basis; each later one is reduced
// by the basis so far and, when nonzero, joins it monic.  The basis is then
// inter-reduced: for linear polynomials, the reduced echelon form.
template <class A>
auto Normal<A>::linear_Groebner_d(List L) -> List {
  while (L != nullptr && L->_first == nullptr) L = Lists::Pool::give_back(L, false);
  if (L == nullptr) return nullptr;
  X::hMonic(L->_first);
  List B = L;
  List last = L;
  List c = L->_rest;
  last->_rest = nullptr;
  while (c != nullptr) {
    List next = c->_rest;
    C a;
    c->_first = GC_normalForm_d(c->_first, B, a);
    if (c->_first == nullptr) {
      Lists::Pool::give_back(c, false);
    } else {
      X::hMonic(c->_first);
      c->_rest = nullptr;
      last->_rest = c;
      last = c;
    }
    c = next;
  }
  for (List b = B; b != nullptr; b = b->_rest) b->_first = X::link_one(b->_first);
  S::minGbasis(B);
  return B;
}
