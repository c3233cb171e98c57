// The word-coefficient operations of the polynomials in the two-block order
// over the prime-field coefficients: the shifted copy, the reduction step
// f - c x^d g and the top reduction built on it.
#include "admin/report.h"
#include "src/modp/DMP__DRLDRL__GFC.h"

Order_Word optim_delta_DMP__DRLDRL__GFC[TOV_MONOMIAL_WORDS];
Order_Word optim_e_DMP__DRLDRL__GFC[TOV_MONOMIAL_WORDS];

namespace {

using X = DMP__DRLDRL__GFC_Ops;
using Poly = DMP__DRLDRL__GFC;
using Ord = DRLDRL_Order;

// A new cell with coefficient c and the exponent words e.
Poly cell_of(const GFC& c, const Order_Word* e) {
  Poly t = X::new_term();
  t->_lc = c;
  Ord::copy(X::deg(t), e);
  return t;
}

// The terms c * lc(t) x^(d + exp t) of G, as new cells after *tail.
Poly* append_shifted(Poly* tail, Poly G, const GFC& c, const Order_Word* d) {
  for (; G != nullptr; G = G->_rest) {
    Ord::add(d, X::deg(G), optim_e_DMP__DRLDRL__GFC);
    Poly t = cell_of(mult(c, G->_lc), optim_e_DMP__DRLDRL__GFC);
    *tail = t;
    tail = &t->_rest;
  }
  *tail = nullptr;
  return tail;
}

// F + c x^d G, the cells of F reused and G left intact.
Poly merge(Poly F, Poly G, const GFC& c, const Order_Word* d) {
  Poly r = nullptr;
  Poly* tail = &r;
  while (F != nullptr && G != nullptr) {
    Ord::add(d, X::deg(G), optim_e_DMP__DRLDRL__GFC);
    const int g = Ord::greater(optim_e_DMP__DRLDRL__GFC, X::deg(F));
    if (g > 0) {
      Poly t = cell_of(mult(c, G->_lc), optim_e_DMP__DRLDRL__GFC);
      *tail = t;
      tail = &t->_rest;
      G = G->_rest;
      continue;
    }
    if (g == 0) {
      lin_d(F->_lc, c, G->_lc);
      G = G->_rest;
      if (is_zero(F->_lc)) {
        F = X::kill_term(F);
        continue;
      }
    }
    *tail = F;
    tail = &F->_rest;
    F = F->_rest;
  }
  if (G == nullptr)
    *tail = F;
  else
    append_shifted(tail, G, c, d);
  return r;
}

}  // namespace

template <>
auto Dmp<DMP__DRLDRL__GFC_Instance>::copy_dec(const GFC& c, const Word* m, Poly p) -> Poly {
  Poly r = nullptr;
  Poly* tail = &r;
  const bool unit = is_one(c);
  for (; p != nullptr; p = p->_rest) {
    Poly t = new_term();
    t->_lc = unit ? p->_lc : ::mult(c, p->_lc);
    Ord::add(m, deg(p), deg(t));  // internal_copy_dec: degree bytes included
    *tail = t;
    tail = &t->_rest;
  }
  *tail = nullptr;
  return r;
}

// f - (lc f / lc g) x^d g with d = lm f / lm g.  A g that is not monic is
// taken as its monic form (one inverse), so that the head terms cancel.
template <>
auto Dmp<DMP__DRLDRL__GFC_Instance>::reduire(Poly f, Poly g) -> Poly {
  if (f == nullptr) return nullptr;
  if (g == nullptr) Fatal("Reduce by the zero polynomial !\n");
  if (!Ord::is_sub(deg(f), deg(g))) Fatal("Reduce by a polynomial whose leading monomial does not divide !\n");
  Ord::sub(deg(f), deg(g), optim_delta_DMP__DRLDRL__GFC);
  const GFC c = is_one(g->_lc) ? minus(f->_lc) : minus(quot(f->_lc, g->_lc));
  Poly F = kill_term(f);
  return merge(F, g->_rest, c, optim_delta_DMP__DRLDRL__GFC);
}

// No content step: over a field the reducers are used as they are.
template <>
auto Dmp<DMP__DRLDRL__GFC_Instance>::redPo(Poly p, List F) -> Poly {
  List f = F;
  while (p != nullptr && f != nullptr) {
    Poly q = f->_first;
    if (q != nullptr && Ord::is_sub(deg(p), deg(q))) {
      p = reduire(p, q);
      f = F;
    } else {
      f = f->_rest;
    }
  }
  return p;
}
