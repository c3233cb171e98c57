// The multiplication matrix of the quotient ring: for each standard
// monomial m of the first block, the coordinates of x * m on the standard
// monomials, x being the last variable of the first block, with
// coefficients in the second block reduced by H.
#pragma once

#include <vector>

#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "src/algorithms/normal.h"

template <class A>
auto Normal<A>::next_monom(int x, Poly m) -> Poly {
  Poly t = X::monom(X::deg(m), D::from_int(1));
  Ord::ranger_add(X::deg(t), 1, x);
  return t;
}

template <class A>
bool Normal<A>::tail_is_standard(Poly f, List G) {
  for (Poly t = f->_rest; t != nullptr; t = t->_rest)
    if (S::template find_appropriate<View>(X::deg(t), G) != nullptr) return false;
  return true;
}

// What x * m is congruent to modulo G on the standard monomials: itself
// when it is standard, else its normal form (zero when it lies in the
// ideal).  With want_nf_lazy, the basis element whose leading monomial is
// x * m gives the normal form as its negated tail, when that tail is
// standard; otherwise the normal form is computed.
template <class A>
auto Normal<A>::matrix_coordinates(Poly m, int x, List G) -> Poly {
  Poly p = next_monom(x, m);
  if (want_nf_lazy) {
    // The element of G whose leading monomial is x * m (find_in_list).
    for (List c = G; c != nullptr; c = c->_rest) {
      Poly f = c->_first;
      if (f == nullptr || !Ord::eq(X::deg(f), X::deg(p))) continue;
      if (!tail_is_standard(f, G)) break;
      X::kill_all(p);
      return X::neg_d(X::copy_poly(f->_rest));
    }
  }
  C a;
  Poly q = GC_normalForm_d(X::copy_poly(p), G, a);
  if (q != nullptr && Ord::eq(X::deg(q), X::deg(p))) {
    X::kill_all(q);
    return p;
  }
  X::kill_all(p);
  if (q != nullptr && !is_one(a)) X::scal(inv(a), q);
  return q;
}

template <class A>
unsigned Normal<A>::find_index(const Word* e, Poly E) {
  unsigned i = 0;
  for (Poly t = E; t != nullptr; t = t->_rest, ++i)
    if (Ord::eq(X::deg(t), e)) return i;
  Poly m = X::monom(e, D::from_int(1));
  X::print(Fortran << "exponent ", m) << " not found\n";
  X::kill_all(m);
  Fatal("bug\n");
}

// One row: each term of the coordinates split into its first-block part,
// which names the slot, and its second-block part, which with the
// coefficient goes into the slot; the slots reduced by H.
template <class A>
auto Normal<A>::matrix_row(Poly coords, Poly E, unsigned n, List H) -> List {
  std::vector<Poly> slots(n, nullptr);
  const int first = A::nb_first_block();
  Word e1[TOV_MONOMIAL_WORDS], e2[TOV_MONOMIAL_WORDS];
  for (Poly t = coords; t != nullptr; t = t->_rest) {
    Ord::copy(e1, X::deg(t));
    Ord::null(e2);
    for (int j = first; j < Ord::n(); ++j) {
      Ord::ranger(e2, Ord::extraire(e1, j), j);
      Ord::ranger(e1, 0, j);
    }
    const unsigned k = find_index(e1, E);
    slots[k] = X::add_dd(slots[k], X::monom(e2, copy(t->_lc)));
  }
  X::kill_all(coords);
  for (unsigned k = n; k-- > 0;) {
    if (slots[k] == nullptr) continue;
    C a;
    slots[k] = GC_normalForm_d(slots[k], H, a);
    if (!is_one(a)) Fatal("Cas pas encore faire dans construct_Matrix\n");
  }
  List row = nullptr;
  for (unsigned k = n; k-- > 0;) row = Lists::cons(slots[k], row);
  return row;
}

template <class A>
auto Normal<A>::construct_Matrix(List G, List H, unsigned& n) -> LList {
  const int x = A::nb_first_block() - 1;
  Poly E = X::escalier_block1(G);
  n = static_cast<unsigned>(X::Pool::size(E));
  X::print(Fortran << "#C Escalier ", E) << "\n";
  X::hMonic_List(G);
  X::hMonic_List(H);
  std::vector<Poly> coords;
  for (Poly m = E; m != nullptr; m = m->_rest) {
    coords.push_back(matrix_coordinates(m, x, G));
    if (want_pipe2) Stderr("*");
  }
  if (want_pipe2) Stderr("\n");
  LList rows = nullptr;
  LList* tail = &rows;
  for (Poly c : coords) {
    *tail = List_Lists::cons(matrix_row(c, E, n, H), nullptr);
    tail = &(*tail)->_rest;
    if (want_pipe2) Stderr("+");
  }
  if (want_pipe2) Stderr("\n");
  X::kill_all(E);
  return rows;
}
