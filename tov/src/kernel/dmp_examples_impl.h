// The example systems, the cyclic symmetry and the status handler of the
// distributed polynomials (included by src/dmp_impl.h).
#pragma once

#include <vector>

#include "src/kernel/dmp.h"

namespace tov_dmp_detail {
// The number of variables an example system of n variables uses, checked
// against the variables declared: the monomials have room for those only.
template <class X>
int example_variables(const char* who, int n, Boolean homog) {
  const int k = n - (homog ? 1 : 0);
  if (k < 1 || n > X::Ord::n())
    Fatal("%s(%d%s): needs between %d and %d variables (%d declared)\n", who, n, homog ? ", homog" : "",
          homog ? 2 : 1, X::Ord::n(), X::Ord::n());
  return k;
}

// x_a * x_b * ... (exponents added) with coefficient c.
template <class X>
typename X::Poly product(std::initializer_list<int> vars, long c) {
  typename X::Word e[TOV_MONOMIAL_WORDS];
  X::Ord::null(e);
  for (int v : vars) X::Ord::ranger_add(e, 1, v);
  return X::monom(e, X::D::from_int(c));
}

template <class X>
typename X::Poly power(int v, unsigned d, long c) {
  typename X::Word e[TOV_MONOMIAL_WORDS];
  X::Ord::null(e);
  X::Ord::ranger(e, d, v);
  return X::monom(e, X::D::from_int(c));
}
}  // namespace tov_dmp_detail

// ---------------------------------------------------------------------------
// Example systems.

template <class I>
auto Dmp<I>::cyclic_List(int n, Boolean homog) -> List {
  const int k = tov_dmp_detail::example_variables<Dmp>("cyclic", n, homog);
  Word e[TOV_MONOMIAL_WORDS];
  Ord::null(e);
  for (int j = 0; j < k; ++j) Ord::ranger(e, 1, j);
  Poly P = add_dd(monom(e, D::from_int(1)), homog ? tov_dmp_detail::power<Dmp>(n - 1, static_cast<unsigned>(n - 1), -1)
                                                   : Coerce_from_d(D::from_int(-1)));
  List r = Lists::cons(P, nullptr);
  for (int i = 1; i < k; ++i) {
    Poly S = nullptr;
    for (int j = 0; j < k; ++j) {
      Ord::null(e);
      for (int l = 0; l < i; ++l) Ord::ranger_add(e, 1, (j + l) % k);
      S = add_dd(S, monom(e, D::from_int(1)));
    }
    r = Lists::cons(S, r);
  }
  return r;
}

template <class I>
auto Dmp<I>::exemple_binaire_List(int n, Boolean homog) -> List {
  const int k = tov_dmp_detail::example_variables<Dmp>("exemple_binaire", n, homog);
  const int h = n - 1;
  List r = nullptr;
  Poly L = nullptr;
  C two_i = D::from_int(1);  // 2^i, doubled in the coefficients so that it never overflows
  for (int i = 0; i < k; ++i) {
    Poly B = add_dd(tov_dmp_detail::power<Dmp>(i, 2, 1),
                    homog ? tov_dmp_detail::product<Dmp>({i, h}, -1) : tov_dmp_detail::power<Dmp>(i, 1, -1));
    r = Lists::cons(B, r);
    Poly t = tov_dmp_detail::power<Dmp>(i, 1, 1);
    t->_lc = copy(two_i);
    L = add_dd(L, t);
    two_i = add(two_i, two_i);
  }
  Poly last = homog ? tov_dmp_detail::power<Dmp>(h, 1, 1) : Coerce_from_d(D::from_int(1));
  last->_lc = two_i;
  L = add_dd(L, last);
  return Lists::cons(L, r);
}

// Sum over l = -m .. m of u_l * u_{i-l}, minus u_i (times x_{m+1} when
// homogeneous), where u_j is x_|j| for |j| <= m and zero beyond.
template <class I>
auto Dmp<I>::katsura_equation(int i, int m, Boolean homog) -> List {
  const auto u = [m](int j) { return j < 0 ? -j : j; };
  Poly E = nullptr;
  for (int l = -m; l <= m; ++l) {
    const int a = u(l), b = u(i - l);
    if (a > m || b > m) continue;
    E = add_dd(E, tov_dmp_detail::product<Dmp>({a, b}, 1));
  }
  E = add_dd(E, homog ? tov_dmp_detail::product<Dmp>({i, m + 1}, -1) : tov_dmp_detail::power<Dmp>(i, 1, -1));
  return Lists::cons(E, nullptr);
}

template <class I>
auto Dmp<I>::katsura_List(int n, Boolean homog) -> List {
  tov_dmp_detail::example_variables<Dmp>("katsura", n, homog);
  const int m = n - 1 - (homog ? 1 : 0);
  List r = nullptr;
  for (int i = 0; i < m; ++i) {
    List e = katsura_equation(i, m, homog);
    e->_rest = r;
    r = e;
  }
  Poly L = nullptr;
  for (int l = -m; l <= m; ++l) L = add_dd(L, tov_dmp_detail::power<Dmp>(l < 0 ? -l : l, 1, 1));
  L = add_dd(L, homog ? tov_dmp_detail::power<Dmp>(n - 1, 1, -1) : Coerce_from_d(D::from_int(-1)));
  return Lists::cons(L, r);
}

template <class I>
auto Dmp<I>::random(unsigned, Poly M) -> Poly {
  Poly r = nullptr;
  Poly* tail = &r;
  for (; M != nullptr; M = M->_rest) {
    const C c = D::random();
    if (is_zero(c)) continue;
    *tail = new_term(c, deg(M));
    tail = &(*tail)->_rest;
  }
  return r;
}

template <class I>
auto Dmp<I>::random_List(unsigned d, unsigned count) -> List {
  Poly M = all_monomes(d);
  List r = nullptr;
  for (unsigned i = 0; i < count; ++i) r = Lists::cons(random(d, M), r);
  kill_all(M);
  Fortran << r << "\n";
  Fatal("fin temporaire\n");
}

// ---------------------------------------------------------------------------
// Cyclic symmetry.

template <class I>
auto Dmp<I>::tosym_d(Poly p) -> Poly {
  return filter_d(p, [](Poly t) { return Ord::is_sym_orbit(deg(t)); });
}

// The terms get coefficients of their own: a shared handle would be
// changed by in-place arithmetic on either polynomial and moved twice by
// the compactor.
template <class I>
auto Dmp<I>::tosym(Poly p) -> Poly {
  Poly r = nullptr;
  Poly* tail = &r;
  for (; p != nullptr; p = p->_rest) {
    if (!Ord::is_sym_orbit(deg(p))) continue;
    *tail = new_term(copy(p->_lc), deg(p));
    tail = &(*tail)->_rest;
  }
  return r;
}

template <class I>
auto Dmp<I>::keep_first_var_d(Poly p) -> Poly {
  return filter_d(p, [](Poly t) {
    return Ord::n() > 0 && (Ord::totalDegree(deg(t)) == 0 || Ord::extraire(deg(t), 0) != 0);
  });
}

template <class I>
auto Dmp<I>::permut_d(Poly p, const int* perm) -> Poly {
  const int n = Ord::n();
  std::vector<char> seen(n > 0 ? n : 1, 0);
  for (int j = 0; j < n; ++j) {
    if (perm[j] < 0 || perm[j] >= n || seen[perm[j]]) Fatal("permut_%s: not a permutation of the %d variables\n", I::name, n);
    seen[perm[j]] = 1;
  }
  for (Poly t = p; t != nullptr; t = t->_rest) Ord::permut(deg(t), perm);
  return Pool::sort(p, &comp);
}

template <class I>
auto Dmp<I>::orbit(Poly p) -> Poly {
  const int n = Ord::n();
  if (n == 0) return copy_poly(p);
  std::vector<int> sigma(n);
  for (int j = 0; j < n; ++j) sigma[j] = (j + 1) % n;
  Poly r = nullptr;
  Word e[TOV_MONOMIAL_WORDS];
  for (; p != nullptr; p = p->_rest) {
    Ord::copy(e, deg(p));
    Poly A = nullptr;
    for (int s = 0; s < n; ++s) {
      A = add_dd(A, monom(e, D::from_int(1)));
      Ord::permut(e, sigma.data());
    }
    r = add_dd(r, scal(::mult(p->_lc, inv(A->_lc)), A));
  }
  return r;
}

// Each step takes the leading term off with its whole orbit.  The leading
// term of a cyclically symmetric polynomial leads its own orbit, so the
// leading monomial decreases at every step; a polynomial whose leading
// term does not lead its orbit is not symmetric and would never be used up.
template <class I>
auto Dmp<I>::compact_d(Poly p) -> Poly {
  Poly r = nullptr;
  Poly* tail = &r;
  while (p != nullptr) {
    Poly lt = new_term(copy(p->_lc), deg(p));
    Poly o = orbit(lt);
    if (!Ord::eq(deg(o), deg(p))) {
      kill_all(o);
      kill_all(lt);
      kill_all(p);
      kill_all(r);
      Fatal("compact_%s_d: the polynomial is not cyclically symmetric\n", I::name);
    }
    *tail = lt;
    tail = &lt->_rest;
    p = add_dd(p, neg_d(o));
  }
  return r;
}

template <class I>
void Dmp<I>::permut_fast(Poly p, const int*) {
  print(Fortran << "Avant ", p) << "\n";
  print(Fortran << "Apres ", p) << "\n";
  Fatal("ici\n");
}

// ---------------------------------------------------------------------------
// Status handler.

template <class I>
void Dmp<I>::inter_info() {
  Output("Polynomes(%s) a coef ", I::name);
  if (D::handler() != nullptr)
    D::handler()();
  else
    Output("%s\n", D::name);
  Pool::how_much();
  if (info_string != nullptr)
    Output("package %s: %s\n", I::name, info_string);
  else
    Output("package %s non actif ou pas d'infos !\n", I::name);
}
