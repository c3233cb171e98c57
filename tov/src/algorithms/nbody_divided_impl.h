// Divided differences of polynomials over the k-subsets of the variables,
// and the system built from the three fixed families.
#pragma once

#include <vector>

#include "admin/report.h"
#include "src/algorithms/nbody.h"

template <class A>
auto Nbody<A>::var(int i, const C& c) -> Poly {
  X::check_variable(i, "X");
  return power_of(i, 1, c);
}

template <class A>
auto Nbody<A>::power_of(int v, unsigned e, const C& c) -> Poly {
  Word m[TOV_MONOMIAL_WORDS];
  Ord::null(m);
  Ord::ranger(m, e, v);
  return X::monom(m, c);
}

// c * x_i^a * x_j^b gives the d = |a - b| terms c * x_i^(l+d-1-s) * x_j^(l+s),
// l = min(a, b), c negated when a < b: (t - t with x_i, x_j exchanged) /
// (x_i - x_j).  They go in front of out.
template <class A>
void Nbody<A>::diff_divis_mon(Poly t, int i, int j, Poly& out) {
  if (i > j) Fatal("Not implemented i>j in diff_divis_mon\n");
  const unsigned a = exponent(t, i), b = exponent(t, j);
  if (a == b) return;
  const unsigned l = a < b ? a : b, d = a < b ? b - a : a - b;
  const C c = a < b ? minus(t->_lc) : t->_lc;
  for (unsigned s = 0; s < d; ++s) {
    Poly u = X::monom(X::deg(t), copy(c));
    Ord::ranger(X::deg(u), l + d - 1 - s, i);
    Ord::ranger(X::deg(u), l + s, j);
    u->_rest = out;
    out = u;
  }
}

template <class A>
auto Nbody<A>::diff_divis_d(Poly p, int i, int j) -> Poly {
  X::check_variable(i, "diff_divis_d");
  X::check_variable(j, "diff_divis_d");
  Poly out = nullptr;
  for (Poly t = p; t != nullptr; t = t->_rest) diff_divis_mon(t, i, j, out);
  X::kill_all(p);
  return sanity(out);
}

template <class A>
void Nbody<A>::reset_Enumerat(Enumerat E, unsigned n, unsigned k) {
  if (k > 499) Fatal("Enumerta too small\n");
  E->n = n;
  E->k = k;
  E->started = FALSE;
  for (unsigned i = 0; i < k; ++i) E->tab[i] = static_cast<I32>(i);
}

// The next subset in lexicographic order; the first call gives
// {0, ..., k-1}; null after the last (or when k > n).
template <class A>
Enumerat Nbody<A>::next_Enumerat(Enumerat E) {
  if (E->k > E->n) return nullptr;
  if (!E->started) {
    E->started = TRUE;
    return E;
  }
  const I32 n = static_cast<I32>(E->n), k = static_cast<I32>(E->k);
  I32 i = k - 1;
  while (i >= 0 && E->tab[i] == n - k + i) --i;
  if (i < 0) return nullptr;
  ++E->tab[i];
  for (I32 j = i + 1; j < k; ++j) E->tab[j] = E->tab[j - 1] + 1;
  return E;
}

template <class A>
void Nbody<A>::transpose(int* tab, int a, int b, unsigned len) {
  for (unsigned i = 0; i < len; ++i) {
    if (tab[i] == a)
      tab[i] = b;
    else if (tab[i] == b)
      tab[i] = a;
  }
}

// The product of factor(j) for j from `from` to `to` - 1, j = skip left out.
template <class A>
auto Nbody<A>::product(int from, int to, int skip, Poly (*factor)(int)) -> Poly {
  Poly r = X::one();
  for (int j = from; j < to; ++j)
    if (j != skip) r = X::mult_dd(r, factor(j));
  return r;
}

template <class A>
auto Nbody<A>::linear(int v, long c) -> Poly {
  return X::add_dd(var(v, D::from_int(1)), c == 0 ? nullptr : X::Coerce_from_d(D::from_int(c)));
}

template <class A>
auto Nbody<A>::square(Poly p) -> Poly {
  return X::mult_dd(p, X::copy_poly(p));
}

template <class A>
auto Nbody<A>::x0_minus_xj_squared(int j) -> Poly {
  return square(X::add_dd(var(0, D::from_int(1)), var(j, D::from_int(-1))));
}

template <class A>
auto Nbody<A>::xj_minus_1_squared(int j) -> Poly {
  return square(linear(j, -1));
}

template <class A>
auto Nbody<A>::xj_squared(int j) -> Poly {
  return power_of(j, 2, D::from_int(1));
}

template <class A>
auto Nbody<A>::type1(int n) -> Poly {
  Poly x0 = square(linear(0, 0));
  Poly x0m1 = square(linear(0, -1));
  Poly both = X::mult(x0, x0m1);
  Poly r = nullptr;
  for (int i = 1; i < n; ++i) r = X::add_dd(r, X::mult_dd(X::copy_poly(both), product(1, n, i, &x0_minus_xj_squared)));
  Poly all = product(1, n, -1, &x0_minus_xj_squared);
  r = X::add_dd(r, X::mult(x0, all));
  r = X::add_dd(r, X::mult(x0m1, all));
  X::kill_all(both);
  X::kill_all(all);
  X::kill_all(x0);
  X::kill_all(x0m1);
  return r;
}

template <class A>
auto Nbody<A>::type2(int n, Boolean sym) -> Poly {
  Poly r = product(0, n, -1, &xj_minus_1_squared);
  for (int i = 0; i < n; ++i) r = X::add_dd(r, product(0, n, i, &xj_minus_1_squared));
  return sym ? X::tosym_d(r) : r;
}

template <class A>
auto Nbody<A>::type3(int n, Boolean sym) -> Poly {
  Poly r = product(0, n, -1, &xj_squared);
  for (int i = 0; i < n; ++i) r = X::add_dd(r, product(0, n, i, &xj_squared));
  return sym ? X::tosym_d(r) : r;
}

// The sum over the (k+1)-subsets S of {0, ..., n-1} of the symmetrised
// image of p under the permutation that exchanges, for i from k down to 0,
// the values i and S[i] of the identity.
template <class A>
auto Nbody<A>::sum_over_subsets(Poly p, int n, int k) -> Poly {
  const int vars = Ord::n();
  std::vector<int> perm(static_cast<size_t>(vars > 0 ? vars : 1));
  sEnumerat E;
  reset_Enumerat(&E, static_cast<unsigned>(n), static_cast<unsigned>(k + 1));
  Poly sum = nullptr;
  while (next_Enumerat(&E) != nullptr) {
    Stderr("tb= ");
    for (int i = 0; i <= k; ++i) Stderr("%u ", static_cast<unsigned>(E.tab[i]));
    Stderr("\n");
    for (int j = 0; j < vars; ++j) perm[static_cast<size_t>(j)] = j;
    for (int i = k; i >= 0; --i) transpose(perm.data(), i, E.tab[i], static_cast<unsigned>(vars));
    sum = X::add_dd(sum, X::tosym_d(X::permut_d(X::copy_poly(p), perm.data())));
  }
  return sum;
}

template <class A>
auto Nbody<A>::diff_divisee(Poly p, int n, List L) -> List {
  for (int k = 0; k < n; ++k) {
    if (k >= 1) p = diff_divis_d(p, 0, k);
    Stderr(" degree %d length=%d\n", static_cast<int>(X::totalDegree(p)), X::Pool::size(p));
    Poly q = k == n - 1 ? X::tosym(p) : sum_over_subsets(p, n, k);
    L = Lists::cons(q, L);
  }
  X::kill_all(p);
  return L;
}

template <class A>
auto Nbody<A>::problem1(List) -> List {
  const int n = Ord::n();
  List L = Lists::cons(type2(n, TRUE), Lists::cons(type3(n, TRUE), nullptr));
  Poly x0 = var(0, D::from_int(1));
  Poly a = X::add_dd(type1(n), X::neg_d(type3(n, FALSE)));
  L = diff_divisee(N::exquo(a, x0), n, L);
  X::kill_all(a);
  Poly x0m1 = linear(0, -1);
  Poly b = X::add_dd(type1(n), X::neg_d(type2(n, FALSE)));
  L = diff_divisee(N::exquo(b, x0m1), n, L);
  X::kill_all(b);
  X::kill_all(x0);
  X::kill_all(x0m1);
  return diff_divisee(type1(n), n, L);
}
