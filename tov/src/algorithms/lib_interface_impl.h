// The bodies the library interfaces of both builds share, generic over the
// polynomial instance (`Ops` is the instance's Dmp): raw terms in and out,
// normal forms with their multipliers, and the Hilbert numerator of a list
// of monomials.  Each build's interface binds them to its coefficients and
// to the way its engine packs exponents.
#pragma once

#include <cstring>

#include "admin/report.h"
#include "admin/tov_types.h"
#include "src/kernel/hilbert.h"

namespace lib_interface {

// Library mode, the administration and the printers, then the algorithm
// packages through init_chain; the library's output goes to standard error.
void urgent_init(void (*init_chain)());

// Halfword h of a raw term, read by value from the 32-bit word holding it
// (halfword 2k is the low half of word k), as the engine packs them.
inline unsigned raw_half(const UI16* e, int h) {
  UI32 w;
  std::memcpy(&w, e + 2 * (h >> 1), sizeof w);
  return (w >> ((h & 1) * 16)) & 0xFFFFu;
}

inline void set_raw_half(UI16* e, int h, unsigned v) {
  UI32 w;
  std::memcpy(&w, e + 2 * (h >> 1), sizeof w);
  const int shift = (h & 1) * 16;
  w = (w & ~(0xFFFFu << shift)) | ((v & 0xFFFFu) << shift);
  std::memcpy(e + 2 * (h >> 1), &w, sizeof w);
}

// The polynomial built by `coef`(i) and the raw exponents of e[i], pushed
// in front of l.
template <class Ops, class Coef>
typename Ops::List receive(typename Ops::List l, UI16* const* e, I32 n, Coef coef) {
  const int nv = Ops::Ord::n();
  typename Ops::Poly p = nullptr;
  typename Ops::Poly* tail = &p;
  for (I32 i = 0; i < n; ++i) {
    typename Ops::Word m[TOV_MONOMIAL_WORDS];
    Ops::Ord::null(m);
    for (int j = 0; j < nv; ++j) Ops::Ord::ranger(m, raw_half(e[i], j + 2), j);
    *tail = Ops::new_term(coef(i), m);
    tail = &(*tail)->_rest;
  }
  *tail = nullptr;
  // Terms in any order, equal monomials added, zero sums dropped.
  return Ops::Lists::cons(Ops::normalize_d(p), l);
}

// Moves the first n terms of l's first polynomial into the arrays: the
// exponents into e, the coefficient through put(i, term or null); missing
// terms get zero slots.  The term cells and the list cell go back to their
// pools, with any terms beyond n.
template <class Ops, class Put>
typename Ops::List send(typename Ops::List l, UI16* const* e, I32 n, Put put) {
  if (l == nullptr) return nullptr;
  const int nv = Ops::Ord::n();
  typename Ops::Poly p = l->_first;
  for (I32 i = 0; i < n; ++i) {
    for (int j = 0; j < nv; ++j) set_raw_half(e[i], j + 2, p != nullptr ? Ops::Ord::extraire(Ops::deg(p), j) : 0);
    put(i, p);
    if (p != nullptr) p = Ops::kill_term(p);
  }
  Ops::kill_all(p);
  typename Ops::List rest = l->_rest;
  Ops::Lists::Pool::give_back(l, false);
  return rest;
}

// Restores a setting when the request ends, fatal errors included.
template <class T>
struct Keep_Setting {
  T& place;
  T saved;
  explicit Keep_Setting(T& p) : place(p), saved(p) {}
  ~Keep_Setting() { place = saved; }
};

template <class Ops>
typename Ops::Poly constant(const typename Ops::C& c) {
  typename Ops::Word z[TOV_MONOMIAL_WORDS];
  Ops::Ord::null(z);
  return Ops::monom(z, c);
}

// For each polynomial of lp0 in order, its normal form by `reduce`, then
// its multiplier as a constant; lp0's cells go back to their pool.
template <class Ops, class Reduce>
typename Ops::List normal_forms(typename Ops::List lp0, Reduce reduce) {
  typename Ops::List r = nullptr;
  typename Ops::List* tail = &r;
  for (typename Ops::List c = lp0; c != nullptr; c = c->_rest) {
    typename Ops::C a;
    typename Ops::Poly nf = reduce(c->_first, a);
    c->_first = nullptr;
    *tail = Ops::Lists::cons(nf, nullptr);
    tail = &(*tail)->_rest;
    *tail = Ops::Lists::cons(constant<Ops>(a), nullptr);
    tail = &(*tail)->_rest;
  }
  Ops::Lists::Pool::give_back_all(lp0, false);
  return r;
}

// q / h for a polynomial h that divides q.  The exact division scales the
// dividend by the divisor's leading coefficient at every step, which only
// leaves the quotient right for a monic divisor: q is divided by h made
// monic, and that quotient by the leading coefficient of h.  (A zero h
// divides nothing but zero: the division reports it.)
template <class Ops>
typename Ops::Poly exact_quotient(typename Ops::Poly q, typename Ops::Poly h) {
  typename Ops::List f = Ops::Lists::cons(Ops::hMonic(Ops::copy_poly(h)), nullptr);
  q = Ops::exquo(q, f);
  Ops::Lists::kill_all(f);
  return h != nullptr ? Ops::inv_scal(h->_lc, q) : q;
}

// Normal forms by univ_nf(q, a) of each polynomial q of lp0 once exactly
// divided by every polynomial of locs, in order.
template <class Ops, class Univ>
typename Ops::List univ_normal_forms(typename Ops::List lp0, typename Ops::List locs, Univ univ_nf) {
  return normal_forms<Ops>(lp0, [&](typename Ops::Poly q, typename Ops::C& a) {
    Stderr("Take NF of deg %d --> ", static_cast<int>(Ops::totalDegree(q)));
    for (typename Ops::List c = locs; c != nullptr; c = c->_rest) q = exact_quotient<Ops>(q, c->_first);
    Stderr("%d \n", static_cast<int>(Ops::totalDegree(q)));
    return univ_nf(q, a);
  });
}

// One monomial with the coefficient one() per exponent array, pushed in
// front; exponent(e[i], j) reads variable j of array i.
template <class Ops, class Array, class One, class Exponent>
typename Ops::List monomials(const Array* e, UI32 n, One one, Exponent exponent) {
  const int nv = Ops::Ord::n();
  typename Ops::List l = nullptr;
  for (UI32 i = 0; i < n; ++i) {
    typename Ops::Word m[TOV_MONOMIAL_WORDS];
    Ops::Ord::null(m);
    for (int j = 0; j < nv; ++j) Ops::Ord::ranger(m, exponent(e[i], j), j);
    l = Ops::Lists::cons(Ops::monom(m, one()), l);
  }
  return l;
}

struct Hilbert_Data {
  int dim = 0, deg = 0, num_deg = -1;
};

// The numerator (into out when given), dimension and degree of the ideal
// of the monomials of l, which goes back to its pools.
template <class Ops>
Hilbert_Data hilbert_of(typename Ops::List l, I32* out, I32 maxi) {
  Hilbert_Data h;
  Hilb_Poly red = nullptr;
  Hilb_Poly num = start_Hilbert(l, red, h.dim, h.deg);
  if (out != nullptr) h.num_deg = coerce_Hilbert(out, static_cast<unsigned>(maxi), num);
  Ops::Lists::kill_all(l);
  return h;
}

}  // namespace lib_interface
