// A plain reduced Groebner basis computation for the decomposition tests,
// written from the definitions (all pairs, full reduction, interreduction)
// on the two-block instance, so that the inputs of the decomposition are
// bases whatever the algorithms of the library do.
#pragma once

#include <vector>

#include "modp_support.h"

namespace small_gb {

// p fully reduced by the polynomials of G (all nonzero); p is consumed.
inline Poly reduce(Poly p, const std::vector<Poly>& G) {
  Poly r = nullptr;
  Poly* tail = &r;
  while (p != nullptr) {
    Poly by = nullptr;
    for (Poly g : G)
      if (is_sub_DRLDRL(X::deg(p), X::deg(g))) {
        by = g;
        break;
      }
    if (by != nullptr) {
      p = reduire_DMP__DRLDRL__GFC(p, by);
      continue;
    }
    Poly next = p->_rest;
    p->_rest = nullptr;
    *tail = p;
    tail = &p->_rest;
    p = next;
  }
  return r;
}

inline Poly spoly(Poly f, Poly g) {
  std::vector<Order_Word> l(TOV_MONOMIAL_WORDS, 0), mf(TOV_MONOMIAL_WORDS, 0), mg(TOV_MONOMIAL_WORDS, 0);
  zsup_DRLDRL(X::deg(f), X::deg(g), l.data());
  sub_DRLDRL(l.data(), X::deg(f), mf.data());
  sub_DRLDRL(l.data(), X::deg(g), mg.data());
  Poly a = copy_dec_DMP__DRLDRL__GFC(g->_lc, mf.data(), f);
  Poly b = copy_dec_DMP__DRLDRL__GFC(minus(f->_lc), mg.data(), g);
  return add_DMP__DRLDRL__GFC_dd(a, b);
}

// The reduced basis of F, as a list.
inline List basis(const std::vector<Poly>& F) {
  std::vector<Poly> G;
  for (Poly f : F) {
    Poly r = reduce(copy_DMP__DRLDRL__GFC(f), G);
    if (r != nullptr) G.push_back(hMonic_DMP__DRLDRL__GFC(r));
  }
  // Pairs with the degree of their lcm, the smallest taken first; pairs of
  // coprime leading monomials reduce to zero and are never made.
  struct Pair {
    size_t i, j;
    unsigned degree;
  };
  std::vector<Pair> pairs;
  const auto add_pairs = [&G, &pairs](size_t j) {
    for (size_t i = 0; i < j; ++i) {
      bool coprime = true;
      for (int v = 0; v < Ord::n() && coprime; ++v)
        coprime = Ord::extraire(X::deg(G[i]), v) == 0 || Ord::extraire(X::deg(G[j]), v) == 0;
      if (coprime) continue;
      Order_Word l[TOV_MONOMIAL_WORDS];
      zsup_DRLDRL(X::deg(G[i]), X::deg(G[j]), l);
      pairs.push_back({i, j, totalDegree_DRLDRL(l)});
    }
  };
  for (size_t j = 1; j < G.size(); ++j) add_pairs(j);
  while (!pairs.empty()) {
    size_t best = 0;
    for (size_t k = 1; k < pairs.size(); ++k)
      if (pairs[k].degree < pairs[best].degree) best = k;
    const Pair pr = pairs[best];
    pairs[best] = pairs.back();
    pairs.pop_back();
    Poly r = reduce(spoly(G[pr.i], G[pr.j]), G);
    if (r == nullptr) continue;
    G.push_back(hMonic_DMP__DRLDRL__GFC(r));
    add_pairs(G.size() - 1);
  }
  // Minimal, then reduced.
  std::vector<Poly> M;
  for (size_t i = 0; i < G.size(); ++i) {
    bool redundant = false;
    for (size_t j = 0; j < G.size() && !redundant; ++j)
      redundant =
          j != i && is_sub_DRLDRL(X::deg(G[i]), X::deg(G[j])) && (!eq_DRLDRL(X::deg(G[i]), X::deg(G[j])) || j < i);
    if (!redundant) M.push_back(G[i]);
  }
  List l = nullptr;
  for (size_t i = 0; i < M.size(); ++i) {
    std::vector<Poly> others;
    for (size_t j = 0; j < M.size(); ++j)
      if (j != i) others.push_back(M[j]);
    Poly head = X::monom(X::deg(M[i]), M[i]->_lc);
    head->_rest = reduce(copy_DMP__DRLDRL__GFC(M[i]->_rest), others);
    l = cons_List_DMP__DRLDRL__GFC(hMonic_DMP__DRLDRL__GFC(head), l);
  }
  return l;
}

}  // namespace small_gb
