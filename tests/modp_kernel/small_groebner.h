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
  std::vector<std::pair<size_t, size_t>> pairs;
  for (size_t j = 1; j < G.size(); ++j)
    for (size_t i = 0; i < j; ++i) pairs.push_back({i, j});
  while (!pairs.empty()) {
    const auto [i, j] = pairs.back();
    pairs.pop_back();
    Poly r = reduce(spoly(G[i], G[j]), G);
    if (r == nullptr) continue;
    G.push_back(hMonic_DMP__DRLDRL__GFC(r));
    for (size_t k = 0; k + 1 < G.size(); ++k) pairs.push_back({k, G.size() - 1});
  }
  // Minimal, then reduced.
  std::vector<Poly> M;
  for (size_t i = 0; i < G.size(); ++i) {
    bool redundant = false;
    for (size_t j = 0; j < G.size() && !redundant; ++j)
      redundant = j != i && is_sub_DRLDRL(X::deg(G[i]), X::deg(G[j])) &&
                  (!eq_DRLDRL(X::deg(G[i]), X::deg(G[j])) || j < i);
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
