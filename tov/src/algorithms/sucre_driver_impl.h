// The Groebner driver: zero polynomials dropped, the basis by the sugar
// algorithm (or only the minimal generators), the option passes, the
// inter-reduction, and the status chain.
#pragma once

#include <cstring>
#include <vector>

#include "admin/options.h"
#include "admin/report.h"
#include "src/algorithms/sucre.h"

template <class A>
void Sucre<A>::inter_info() {
  Output("Groebner package ok\n");
  if (S::handler != nullptr) S::handler();
}

template <class A>
void Sucre<A>::inter_info_FGLM() {
  Output("Algebre lineaire rapide\n");
  if (X::handler != nullptr) X::handler();
  Output("Pas d'infos pour le moment !\n");
}

template <class A>
auto Sucre<A>::FGLM(List l) -> List {
  Warning("FGLM pas fait !\n");
  return l;
}

template <class A>
auto Sucre<A>::drop_zeros(List l) -> List {
  return Lists::remove(nullptr, l);
}

// Keeps, of the polynomials sorted by leading monomial (largest first),
// those whose leading monomial no later kept one divides; of two with the
// same leading monomial the later one stays.  The kept ones get header
// cells, as the sugar algorithm's results have.
template <class A>
auto Sucre<A>::pass1(List l) -> List {
  l = Lists::Pool::sort(l, &X::comp_List);
  std::vector<List> cells;
  for (List c = l; c != nullptr; c = c->_rest) cells.push_back(c);
  List kept = nullptr;
  for (size_t i = cells.size(); i-- > 0;) {  // from the end towards the head (pass1_1)
    List c = cells[i];
    bool divisible = false;
    for (List k = kept; k != nullptr && !divisible; k = k->_rest)
      divisible = Ord::is_sub(X::deg(c->_first), X::deg(k->_first));
    if (divisible) {
      X::kill_all(c->_first);
      Lists::Pool::give_back(c, false);
      continue;
    }
    c->_rest = kept;
    kept = c;
  }
  for (List c = kept; c != nullptr; c = c->_rest) c->_first = X::link_one(c->_first);
  return kept;
}

template <class A>
auto Sucre<A>::with_derivatives(List r) -> List {
  List l = r;
  for (List c = r; c != nullptr; c = c->_rest) l = Lists::cons(X::differentiate_d(X::copy_poly(c->_first), 0), l);
  return l;
}

template <class A>
auto Sucre<A>::Groebner_d(List l, int redcrit, int info, BUS* bus) -> List {
  l = drop_zeros(l);  // an empty list, or one of zeros only, gives the empty list
  if (l == nullptr) return nullptr;
  List r = nullptr;
  if (want_mingbasis_only) {
    r = pass1(l);
  } else {
    r = S::gbasis(l, redcrit, info, bus);
    Lists::kill_all(l);
  }
  if (want_fake) {
    for (List c = r; c != nullptr; c = c->_rest) c->_first = S::strip(c->_first);
    r = pass1(Lists::Pool::sort(r, &X::comp_List));
  }
  if (want_reduct) {
    S::minGbasis(r);
  } else {
    for (List c = r; c != nullptr; c = c->_rest) c->_first = S::strip(c->_first);
  }
  want_interupt = FALSE;
  if (want_differentiate_output) r = with_derivatives(r);
  return r;
}

template <class A>
auto Sucre<A>::NRGroebner_d(List l, int redcrit, int info, BUS* bus) -> List {
  l = drop_zeros(l);  // an empty list, or one of zeros only, gives the empty list
  if (l == nullptr) return nullptr;
  List r = S::Gbasis(l, redcrit, info, bus);
  Lists::kill_all(l);
  want_interupt = FALSE;
  return r;
}

template <class A>
auto Sucre<A>::call_Groeb_d(List l, const char* w1, const char* w2) -> List {
  const auto count = [&](const char* word) {
    int n = 0;
    for (const char* w : {w1, w2})
      if (w != nullptr && std::strcmp(w, word) == 0) ++n;
    return n;
  };
  return Groebner_d(l, count("redcrit"), count("info"), nullptr);
}
