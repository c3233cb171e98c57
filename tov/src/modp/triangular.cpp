// The operations of the decomposition on polynomials and triangular sets:
// pseudo-reductions, normal forms, initials, inverses modulo a triangular
// set and the replacement of one of its polynomials.
#include <vector>

#include "admin/printers.h"
#include "admin/report.h"
#include "src/modp/NORMAL__DMP__DRLDRL__GFC.h"
#include "src/modp/lextri.h"

namespace {

using X = DMP__DRLDRL__GFC_Ops;
using Ord = DRLDRL_Order;

Order_Word* lm(Poly_DG p) { return X::deg(p); }
bool is_constant(Poly_DG p) { return p != nullptr && Ord::totalDegree(lm(p)) == 0; }
int main_variable(Poly_DG p) { return X::mainVariable(p); }
List_DG cons(Poly_DG p, List_DG l) { return cons_List_DMP__DRLDRL__GFC(p, l); }

// p := b (p - lt p) - a m (t - lt t), consuming p; t is left intact.
Poly_DG eliminate_head(Poly_DG p, Poly_DG t, const GFC& a, const GFC& b, const Order_Word* m) {
  Poly_DG rest = X::scal(b, X::kill_term(p));
  return X::add_dd(rest, copy_dec_DMP__DRLDRL__GFC(minus(a), m, t->_rest));
}

// One reduction of the head of p by t: c, q and the terms already moved
// to the result r are scaled with p, and q gains a m when t is T's first.
void reduce_head(Poly_DG& p, Poly_DG t, bool first, GFC& c, Poly_DG& q, Poly_DG& r) {
  Order_Word m[TOV_MONOMIAL_WORDS];
  const GFC a = p->_lc, b = t->_lc;
  Ord::sub(lm(p), lm(t), m);
  p = eliminate_head(p, t, a, b, m);
  q = X::scal(b, q);
  if (first) q = X::add_dd(q, X::monom(m, a));
  r = X::scal(b, r);
  mult_d(c, b);
}

// The polynomials of T from the first one whose main variable is v.
List_DG from_main_variable(List_DG T, int v) {
  while (T != nullptr && main_variable(T->_first) != v) T = T->_rest;
  return T;
}

[[noreturn]] void no_inverse(Poly_DG p, List_DG T) {
  Poly_DG head = X::monom(lm(p), p->_lc);
  Fortran << "Try to invert " << head << "+... #T=" << size_List_DMP__DRLDRL__GFC(T) << "\n";
  Fatal("Cannot find an inverse !\n");
}

// a U - Q V, the operands kept.
Poly_DG combination(const GFC& a, Poly_DG U, Poly_DG Q, Poly_DG V) {
  Poly_DG left = X::copy_scal(a, U);
  return X::add_dd(left, X::neg_d(X::mul(Q, V)));
}

// The S-polynomial of the pair: lc(b) m_a a - lc(a) m_b b, where m_a and
// m_b take both leading monomials to their lcm.
Poly_DG s_polynomial(Poly_DG a, Poly_DG b) {
  Order_Word l[TOV_MONOMIAL_WORDS], ma[TOV_MONOMIAL_WORDS], mb[TOV_MONOMIAL_WORDS];
  Ord::zsup(lm(a), lm(b), l);
  Ord::sub(l, lm(a), ma);
  Ord::sub(l, lm(b), mb);
  return X::add_dd(copy_dec_DMP__DRLDRL__GFC(b->_lc, ma, a), copy_dec_DMP__DRLDRL__GFC(minus(a->_lc), mb, b));
}

bool coprime_heads(Poly_DG a, Poly_DG b) {
  Order_Word g[TOV_MONOMIAL_WORDS];
  Ord::zinf(lm(a), lm(b), g);
  return Ord::totalDegree(g) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Splitting the input and choosing candidates.

void fractioner(List_DG L, List_DG& A, List_DG& B) {
  A = nullptr;
  B = nullptr;
  List_DG* tail = &A;
  for (; L != nullptr; L = L->_rest) {
    Poly_DG p = L->_first;
    if (p != nullptr && !Ord::is_eliminated(lm(p))) {
      *tail = cons(p, nullptr);
      tail = &(*tail)->_rest;
    } else {
      B = cons(p, B);
    }
  }
}

Poly_DG coeff2(Poly_DG p, int v) {
  const int mv = main_variable(p);
  if (mv < v) return X::one();
  if (mv == v) return X::coeff(p, v);
  return X::hMonic(X::copy_poly(p));
}

Poly_DG good_candidate(Poly_DG p, List_DG T) {
  Order_Word part[TOV_MONOMIAL_WORDS];
  Ord::extract_block(part, lm(p), 0);
  for (List_DG t = T; t != nullptr; t = t->_rest)
    if (t->_first != nullptr && Ord::is_sub(part, lm(t->_first))) return nullptr;
  Poly_DG initial = X::coeff(p);
  Poly_DG h = Nf(initial, T);
  X::kill_all(initial);
  return h;
}

List_DG next_non_nil(List_DG L, List_DG T, Poly_DG& h) {
  for (; L != nullptr; L = L->_rest) {
    h = good_candidate(L->_first, T);
    if (h != nullptr) return L;
  }
  h = nullptr;
  return nullptr;
}

Poly_DG trouver(const Order_Word* m, List_DG T, bool& first) {
  first = true;
  for (; T != nullptr; T = T->_rest, first = false)
    if (T->_first != nullptr && Ord::is_sub(m, lm(T->_first))) return T->_first;
  return nullptr;
}

// Buchberger's criterion: the S-polynomial of every pair whose leading
// monomials are not coprime reduces to 0 by L.
bool is_basis(List_DG L) {
  for (List_DG a = L; a != nullptr; a = a->_rest) {
    if (a->_first == nullptr) continue;
    for (List_DG b = a->_rest; b != nullptr; b = b->_rest) {
      if (b->_first == nullptr || coprime_heads(a->_first, b->_first)) continue;
      Poly_DG s = s_polynomial(a->_first, b->_first);
      Poly_DG r = Nf(s, L);
      X::kill_all(s);
      if (r != nullptr) {
        X::kill_all(r);
        return false;
      }
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// Pseudo-reductions.

Poly_DG creduire1(Poly_DG p, List_DG T, GFC& c, Poly_DG& q) {
  c = cGFC(1);
  p = X::copy_poly(p);
  Poly_DG none = nullptr;
  bool first = false;
  for (Poly_DG t; p != nullptr && (t = trouver(lm(p), T, first)) != nullptr;) reduce_head(p, t, first, c, q, none);
  return p;
}

Poly_DG ctreduire(Poly_DG p, List_DG T, GFC& c, Poly_DG& q) {
  q = nullptr;
  return creduire1(p, T, c, q);
}

Poly_DG creduire(Poly_DG p, List_DG T, GFC& c, Poly_DG& q) {
  c = cGFC(1);
  q = nullptr;
  p = X::copy_poly(p);
  Poly_DG r = nullptr;  // the irreducible terms, in order
  Poly_DG* tail = &r;
  bool first = false;
  while (p != nullptr) {
    Poly_DG t = trouver(lm(p), T, first);
    if (t != nullptr) {
      reduce_head(p, t, first, c, q, r);
      if (p == nullptr && r != nullptr) Stderr("~");
      continue;
    }
    Poly_DG next = p->_rest;
    p->_rest = nullptr;
    // r was rescaled in place: its last cell is still the tail's cell.
    *tail = p;
    tail = &p->_rest;
    p = next;
  }
  return r;
}

Poly_DG Nf(Poly_DG p, List_DG T) {
  GFC c;
  Poly_DG q = nullptr;
  Poly_DG r = creduire(p, T, c, q);
  X::kill_all(q);
  return X::hMonic(r);
}

// ---------------------------------------------------------------------------
// Inverses modulo a triangular set.

Poly_DG inverse_decomp_step1_DMP__DRLDRL__GFC(Poly_DG p, List_DG T, Poly_DG& g) {
  if (p == nullptr) no_inverse(X::one(), T);
  if (is_constant(p)) {
    g = X::one();
    return X::one();
  }
  List_DG Tv = from_main_variable(T, main_variable(p));
  if (Tv == nullptr) no_inverse(p, T);
  Poly_DG B = nullptr;
  Poly_DG V = inverse1(main_variable(p), p, Tv, B);
  g = X::hMonic(B);
  Poly_DG r = Nf(V, Tv);
  X::kill_all(V);
  return r;
}

// The extended Euclidean algorithm of q = Tv's first polynomial and p,
// modulo the rest R of Tv: B = V p modulo Tv up to a constant.  A zero
// divisor met while inverting a leading coefficient modulo R ends it with
// that divisor as B, so that the caller splits on it.
Poly_DG inverse1(int v, Poly_DG p, List_DG Tv, Poly_DG& B) {
  List_DG R = Tv->_rest;
  Poly_DG A = X::copy_poly(Tv->_first);
  B = X::copy_poly(p);
  Poly_DG U = nullptr, V = X::one();
  for (;;) {
    List_DG L = cons(B, R);
    GFC c;
    Poly_DG Q = nullptr;
    Poly_DG r = creduire(A, L, c, Q);
    if (r == nullptr) {
      kill_List_DMP__DRLDRL__GFC(L);
      X::kill_all(Q);
      break;
    }
    Poly_DG h = coeff2(r, v);
    Poly_DG gi = nullptr;
    Poly_DG i = inverse_decomp_step1_DMP__DRLDRL__GFC(h, R, gi);
    X::kill_all(h);
    if (!is_constant(gi)) {
      kill_List_DMP__DRLDRL__GFC(L);
      X::kill_all(r);
      X::kill_all(Q);
      X::kill_all(i);
      X::kill_all(B);
      B = gi;
      return V;
    }
    X::kill_all(gi);
    Poly_DG newV;
    if (!is_constant(i)) {
      X::kill_all(r);
      X::kill_all(Q);
      Poly_DG iA = X::mul(i, A);
      r = creduire(iA, L, c, Q);
      X::kill_all(iA);
      i = X::scal(c, i);
      newV = X::add_dd(X::mul(i, U), X::neg_d(X::mul(Q, V)));
    } else {
      newV = combination(c, U, Q, V);
    }
    kill_List_DMP__DRLDRL__GFC(L);
    X::kill_all(i);
    X::kill_all(Q);
    X::kill_all(A);
    X::kill_all(U);
    A = B;
    B = r;
    U = V;
    V = newV;
    if (r == nullptr || is_constant(r)) break;
  }
  X::kill_all(A);
  X::kill_all(U);
  return V;
}

Poly_DG Triangular_Inverse<ALGO__DMP__DRLDRL__GFC_Instance>::inverse(Poly_DG p, List_DG T, Poly_DG& g) {
  return inverse_decomp_step1_DMP__DRLDRL__GFC(p, T, g);
}

// ---------------------------------------------------------------------------
// Factors of a polynomial of a triangular set.

Poly_DG exact_quotient(Poly_DG t, Poly_DG d, List_DG below) {
  List_DG L = cons(d, below);
  GFC c;
  Poly_DG Q = nullptr;
  Poly_DG r = creduire(t, L, c, Q);
  kill_List_DMP__DRLDRL__GFC(L);
  if (r != nullptr) Fatal("Cas impossible !\n");
  Poly_DG q = Nf(Q, below);
  X::kill_all(Q);
  return q;
}

Poly_DG coprime_part(Poly_DG q, Poly_DG g, List_DG below) {
  const int v = main_variable(q);
  q = X::copy_poly(q);
  while (main_variable(q) == v) {
    List_DG L = cons(q, below);
    Poly_DG d = nullptr;
    X::kill_all(inverse_decomp_step1_DMP__DRLDRL__GFC(g, L, d));
    kill_List_DMP__DRLDRL__GFC(L);
    if (is_constant(d)) {
      X::kill_all(d);
      break;
    }
    if (main_variable(d) != v) {
      X::kill_all(d);
      X::kill_all(q);
      return nullptr;
    }
    Poly_DG next = exact_quotient(q, d, below);
    X::kill_all(d);
    X::kill_all(q);
    q = next;
  }
  return q;
}

// ---------------------------------------------------------------------------
// Triangular sets.

List_List_DG split_polynomial(Poly_DG p) { return cons_List_List_DMP__DRLDRL__GFC(cons(p, nullptr), nullptr); }

int index_of_split(Poly_DG g, List_DG T) {
  const int v = main_variable(g);
  int k = 1;
  for (; T != nullptr; T = T->_rest, ++k)
    if (main_variable(T->_first) == v) return k;
  Fatal("index_of_split pas possible !\n");
}

List_DG insert(int k, Poly_DG q, List_DG T) {
  if (k == 1) return cons(q, T != nullptr ? T->_rest : nullptr);
  Poly_DG above[TOV_NB_NAMES];
  int count = 0;
  for (; count < k - 1 && count < TOV_NB_NAMES && T != nullptr; T = T->_rest) above[count++] = T->_first;
  if (T == nullptr) Fatal("index_of_split pas possible !\n");
  List_DG r = cons(q, T->_rest);
  while (count > 0) r = cons(Nf(above[--count], r), r);
  return r;
}

List_DG minimalTriang(List_DG T) {
  Poly_DG all[TOV_NB_NAMES];
  int count = 0;
  for (; T != nullptr && count < TOV_NB_NAMES; T = T->_rest) all[count++] = T->_first;
  if (T != nullptr) Fatal("A triangular set of more than %d polynomials\n", TOV_NB_NAMES);
  List_DG r = nullptr;
  while (count > 0) {
    Poly_DG p = Nf(all[--count], r);
    if (p != nullptr) r = cons(p, r);
  }
  return r;
}

bool is_triang(List_DG T) {
  for (; T != nullptr; T = T->_rest) {
    unsigned d = 0;
    if (T->_first == nullptr || slow_is_power_DRLDRL(lm(T->_first), d) < 0) return false;
  }
  return true;
}

bool powers_of_distinct_variables(List_DG T) {
  std::vector<bool> seen(static_cast<size_t>(Ord::n()), false);
  for (; T != nullptr; T = T->_rest) {
    unsigned d = 0;
    const int v = T->_first == nullptr ? -1 : slow_is_power_DRLDRL(lm(T->_first), d);
    if (v < 0 || seen[static_cast<size_t>(v)]) return false;
    seen[static_cast<size_t>(v)] = true;
  }
  return true;
}

bool has_unit(List_DG L) {
  for (; L != nullptr; L = L->_rest)
    if (L->_first != nullptr && X::constante(L->_first)) return true;
  return false;
}
