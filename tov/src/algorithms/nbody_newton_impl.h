// Newton's relations, substitutions and exact divisions by runs of equal
// powers of one variable, and the Horner product reduced modulo a
// polynomial in x_0.
#pragma once

#include <initializer_list>
#include <utility>

#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "src/algorithms/nbody.h"

namespace tov_nbody_detail {
// c times the product of x_v^e over the (v, e) pairs.
template <class Nb>
typename Nb::Poly term(long c, std::initializer_list<std::pair<int, unsigned>> powers) {
  using X = typename Nb::X;
  Order_Word m[TOV_MONOMIAL_WORDS];
  X::Ord::null(m);
  for (const auto& [v, e] : powers) {
    X::check_variable(v, "relation_newton");
    X::Ord::ranger_add(m, static_cast<int>(e), v);
  }
  return X::monom(m, X::D::from_int(c));
}
}  // namespace tov_nbody_detail

// The power sums p_0, ..., p_min(n,7) of n numbers whose elementary
// symmetric functions are e_1 = 0 and e_k = x_(n+1-k).
template <class A>
auto Nbody<A>::relation_newton(int n) -> List {
  using tov_nbody_detail::term;
  const int e2 = n - 1, e3 = n - 2, e4 = n - 3, e5 = n - 4, e6 = n - 5, e7 = n - 6;
  const auto sum = [](std::initializer_list<Poly> terms) {
    Poly r = nullptr;
    for (Poly t : terms) r = X::add_dd(r, t);
    return r;
  };
  const int top = n < 7 ? n : 7;
  List L = Lists::cons(X::Coerce_from_d(D::from_int(n)), Lists::cons(nullptr, nullptr));
  List* tail = &L->_rest->_rest;
  for (int k = 2; k <= top; ++k) {
    Poly p = nullptr;
    switch (k) {
      case 2:
        p = term<Nbody>(-2, {{e2, 1}});
        break;
      case 3:
        p = term<Nbody>(3, {{e3, 1}});
        break;
      case 4:
        p = sum({term<Nbody>(-4, {{e4, 1}}), term<Nbody>(2, {{e2, 2}})});
        break;
      case 5:
        p = sum({term<Nbody>(5, {{e5, 1}}), term<Nbody>(-5, {{e2, 1}, {e3, 1}})});
        break;
      case 6:
        p = sum({term<Nbody>(-6, {{e6, 1}}), term<Nbody>(6, {{e2, 1}, {e4, 1}}), term<Nbody>(-2, {{e2, 3}}),
                 term<Nbody>(3, {{e3, 2}})});
        break;
      default:
        p = sum({term<Nbody>(7, {{e7, 1}}), term<Nbody>(-7, {{e2, 1}, {e5, 1}}), term<Nbody>(7, {{e2, 2}, {e3, 1}}),
                 term<Nbody>(-7, {{e3, 1}, {e4, 1}})});
        break;
    }
    char label[16];
    std::snprintf(label, sizeof label, "#C p%d:=", k);
    X::print(Fortran << label, p) << ";\n";
    *tail = Lists::cons(p, nullptr);
    tail = &(*tail)->_rest;
  }
  return L;
}

// Cuts the maximal leading run of terms of p whose exponent of x_v is e;
// the run loses x_v^e.
template <class A>
auto Nbody<A>::cut_run(Poly& p, int v, unsigned e) -> Poly {
  Poly run = nullptr;
  Poly* tail = &run;
  while (p != nullptr && exponent(p, v) == e) {
    Ord::ranger(X::deg(p), 0, v);
    *tail = p;
    tail = &p->_rest;
    p = p->_rest;
  }
  *tail = nullptr;
  return run;
}

// One reduction step modulo f, whose leading term is -x_0^e.
template <class A>
auto Nbody<A>::fast_reduction(Poly p, Poly f) -> Poly {
  Poly run = cut_run(p, 0, exponent(f, 0));
  if (run == nullptr) return p;
  return X::add_dd(p, X::mul_dd(run, X::copy_poly(f->_rest)));
}

template <class A>
auto Nbody<A>::fast_simplification(Poly p, Poly s, Poly& rest) -> Poly {
  Poly run = cut_run(p, 0, exponent(p, 0));
  rest = p;
  if (s == nullptr) {
    X::kill_all(run);
    return nullptr;
  }
  return X::mul_dd(run, X::copy_poly(s));
}

// Every power x_0^e replaced by the element of L at position e (from 0).
template <class A>
auto Nbody<A>::toP(Poly p, List L) -> Poly {
  Poly sum = nullptr;
  while (p != nullptr) {
    List at = Lists::Pool::rest(L, exponent(p, 0));
    if (at == nullptr) {
      X::kill_all(p);
      X::kill_all(sum);
      Fatal("Can't find index %u in list\n", static_cast<unsigned>(Lists::Pool::size(L) + 1));
    }
    Poly rest = nullptr;
    sum = X::add_dd(sum, fast_simplification(p, at->_first, rest));
    p = rest;
  }
  return sum;
}

// One division step by f, whose leading term is -x_1^e: the terms of p of
// the highest power m >= e of x_1, divided by x_1^e, join q, and
// p + run * f is returned.  ok is 0, p unchanged, when m < e.
template <class A>
auto Nbody<A>::fast_exquo1(Poly p, Poly f, Poly& q, int& ok) -> Poly {
  const unsigned e = exponent(f, 1);
  unsigned m = 0;
  for (Poly t = p; t != nullptr; t = t->_rest)
    if (exponent(t, 1) > m) m = exponent(t, 1);
  if (m < e) {
    ok = 0;
    return p;
  }
  Poly run = nullptr, others = nullptr;
  Poly *run_tail = &run, *others_tail = &others;
  for (Poly t = p; t != nullptr;) {
    Poly next = t->_rest;
    if (exponent(t, 1) == m) {
      Ord::ranger(X::deg(t), m - e, 1);
      *run_tail = t;
      run_tail = &t->_rest;
    } else {
      *others_tail = t;
      others_tail = &t->_rest;
    }
    t = next;
  }
  *run_tail = *others_tail = nullptr;
  if (run == nullptr) Fatal("Impossible dans fast_exquo1\n");
  q = X::add_dd(q, X::copy_poly(run));
  ok = 1;
  return X::add_dd(others, X::mul_dd(run, X::copy_poly(f->_rest)));
}

// Each step lowers the highest exponent of x_1 in p only when f leads with
// a power of x_1 (a constant is x_1^0): the terms of f's tail then have a
// smaller exponent of x_1.  Any other divisor would never end the division.
template <class A>
auto Nbody<A>::fast_exquo(Poly p, Poly f, const C& c, Boolean tolerant) -> Poly {
  if (f == nullptr || Ord::n() < 2 || Ord::totalDegree(X::deg(f)) != exponent(f, 1)) {
    X::kill_all(p);
    Fatal("fast_exquo: the divisor must lead with a power of the second variable\n");
  }
  if (tolerant) exquo_except = 0;
  Poly q = nullptr;
  while (p != nullptr) {
    int ok = 0;
    p = fast_exquo1(p, f, q, ok);
    if (ok != 0) continue;
    X::kill_all(q);
    if (tolerant) {
      exquo_except = 1;
      return p;
    }
    X::kill_all(p);
    Fatal("Not exact quotient in fast_exquo !\n");
  }
  return X::scal(inv(c), q);
}

// Q times the polynomial in x_0 whose coefficients, highest power first,
// are the elements of L, by Horner's scheme, one reduction step modulo f
// after each product; then the normal form by (g) when g is given.
// Consumes Q.
template <class A>
auto Nbody<A>::multZ(Poly Q, Poly f, Poly g, List L, C& a) -> Poly {
  const int count = Lists::Pool::size(L);
  if (count < 2) {
    X::kill_all(Q);
    Fatal("multZ: the coefficient list needs at least two polynomials (%d given)\n", count);
  }
  unsigned step = 0;
  const auto mark = [&] {
    if (want_pipe2) Stderr("[%u]", step++);
  };
  Word x0[TOV_MONOMIAL_WORDS];
  Ord::null(x0);
  Ord::ranger(x0, 1, 0);
  mark();
  Poly r = X::rotate_d(x0, X::mul(L->_first, Q));
  for (List c = L->_rest; c != nullptr; c = c->_rest) {
    if (c != L->_rest) r = X::rotate_d(x0, r);
    r = X::add_dd(r, X::mul(c->_first, Q));
    mark();
    r = fast_reduction(r, f);
  }
  X::kill_all(Q);
  a = D::from_int(1);
  if (g != nullptr) {
    mark();
    List G = Lists::cons(g, nullptr);
    r = N::GC_normalForm_d(r, G, a);
    Lists::Pool::give_back(G, false);
  }
  if (want_pipe2) Stderr("\n");
  return r;
}
