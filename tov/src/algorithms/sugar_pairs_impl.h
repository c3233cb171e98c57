// Critical pairs: making them, their order, and the criteria of Buchberger
// and of Gebauer and Moeller that discard the useless ones.
#pragma once

#include "admin/options.h"
#include "admin/report.h"
#include "src/algorithms/sugar.h"

template <class A>
void Sugar<A>::set_sugar(Poly f, unsigned s) {
  if (s > 65536 && !deja_depasse_capacite) {
    deja_depasse_capacite = TRUE;
    Warning("Depassement du sucre %d !", static_cast<int>(s));
  }
  X::stats(f)->sucre = s;
}

template <class A>
auto Sugar<A>::strip(Poly f) -> Poly {
  if (f == nullptr) return nullptr;
  Poly p = f->_rest;
  X::Stats_Pool::give_back(X::stats(f), false);
  f->_lc = C{};
  f->_rest = nullptr;
  X::Pool::give_back(f, false);
  return p;
}

template <class A>
auto Sugar<A>::make_SCrit(Poly g, Poly f, unsigned s) -> Pair {
  Pair c = Pair_Pool::take();
  c->poli = g;
  c->polj = f;
  c->result = nullptr;
  c->_rest = nullptr;
  Word* l = lcm(c);
  const Word* mg = X::deg(pol(g));
  const Word* mf = X::deg(pol(f));
  Ord::zsup_verif(mg, mf, l);
  const unsigned dl = Ord::totalDegree(l);
  if (want_sugar_strag) {
    const unsigned sg = sugar(g) + dl - Ord::totalDegree(mg);
    const unsigned sf = s + dl - Ord::totalDegree(mf);
    c->totdeg = sg > sf ? sg : sf;
  } else {
    c->totdeg = dl;
  }
  return c;
}

template <class A>
auto Sugar<A>::make_pairs(List G, Poly f, unsigned s) -> Pair {
  Pair head = nullptr;
  Pair* tail = &head;
  for (; G != nullptr; G = G->_rest) {
    *tail = make_SCrit(G->_first, f, s);
    tail = &(*tail)->_rest;
  }
  return head;
}

template <class A>
int Sugar<A>::comp_SCrit(Pair a, Pair b) {
  if (a->totdeg != b->totdeg) return a->totdeg < b->totdeg ? -1 : 1;
  return Ord::greater(lcm(a), lcm(b));
}

// Merges two sorted lists; on equal keys the old pair comes first.
template <class A>
auto Sugar<A>::updatD(Pair fresh, Pair old) -> Pair {
  Pair head = nullptr;
  Pair* tail = &head;
  while (fresh != nullptr && old != nullptr) {
    Pair& from = comp_SCrit(fresh, old) < 0 ? fresh : old;
    *tail = from;
    tail = &from->_rest;
    from = from->_rest;
  }
  *tail = fresh != nullptr ? fresh : old;
  return head;
}

template <class A>
bool Sugar<A>::critT(Pair c) {
  return Ord::eq(lcm(c), X::deg(pol(c->poli)), X::deg(pol(c->polj)));
}

template <class A>
auto Sugar<A>::critMonD1(const Word* m, Pair list) -> Pair {
  return unlink_if(
      list, [m](Pair c) { return critM(m, lcm(c)); }, [](Pair c) { Pair_Pool::give_back(c, false); });
}

template <class A>
auto Sugar<A>::critBonD(const Word* m, Pair D) -> Pair {
  Word w[TOV_MONOMIAL_WORDS];
  const auto useless = [&](Pair c) {
    if (!critM(m, lcm(c))) return false;
    Ord::zsup(m, X::deg(pol(c->poli)), w);
    if (Ord::eq(w, lcm(c))) return false;
    Ord::zsup(m, X::deg(pol(c->polj)), w);
    return !Ord::eq(w, lcm(c));
  };
  return unlink_if(D, useless, [](Pair c) { Pair_Pool::give_back(c, false); });
}

// The criteria M and F on the new pairs, sorted.  Of the pairs with one
// lcm only one survives, and none when one of them has coprime leading
// monomials: a pair that satisfies T and meets a successor with its lcm
// drops that successor and is examined again with the next one.
template <class A>
auto Sugar<A>::critMTonD1(Pair N) -> Pair {
  Pair head = nullptr;
  Pair* tail = &head;
  const auto keep_or_drop = [&](Pair c) {
    if (critT(c)) {
      Pair_Pool::give_back(c, false);
      return;
    }
    c->_rest = nullptr;
    *tail = c;
    tail = &c->_rest;
  };
  Pair c = N;
  while (c != nullptr) {
    Pair next = c->_rest;
    if (next == nullptr) {
      keep_or_drop(c);
      break;
    }
    if (!Ord::eq(lcm(c), lcm(next))) {
      next = critMonD1(lcm(c), next);
      keep_or_drop(c);
      c = next;
      continue;
    }
    if (!critT(c)) {
      Pair_Pool::give_back(c, false);
      c = next;
      continue;
    }
    c->_rest = Pair_Pool::give_back(next, false);
  }
  return head;
}

template <class A>
auto Sugar<A>::updatF(Poly f, unsigned s, List G) -> List {
  set_sugar(f, s);
  const Word* m = X::deg(pol(f));
  G = unlink_if(
      G, [m](List c) { return Ord::is_sub(X::deg(pol(c->_first)), m); },
      [](List c) { Lists::Pool::give_back(c, false); });
  return Lists::Pool::append(G, Lists::cons(f, nullptr));
}

// The first pair of D within the degree window; pairs before it go back to
// the pool.  The window only applies when want_dGroebner is non-negative.
template <class A>
auto Sugar<A>::select_a_Critpair(Pair& D) -> Pair {
  while (D != nullptr) {
    Pair c = D;
    D = c->_rest;
    c->_rest = nullptr;
    if (want_dGroebner < 0) return c;
    const unsigned d = want_qhomogene ? c->totdeg : Ord::totalDegree(lcm(c));
    const bool above = d > static_cast<unsigned>(want_dGroebner);
    const bool below = want_dGroebner_min >= 0 && d < static_cast<unsigned>(want_dGroebner_min);
    if (!above && !below) return c;
    Pair_Pool::give_back(c, false);
    window_dropped = true;
  }
  return nullptr;
}

template <class A>
template <class P>
P Sugar<A>::print_pair(P pr, Pair c) {
  if (c == nullptr) return pr << "[]";
  pr = pr << "[lcmfij= ";
  Ord::zprint(lcm(c));
  pr = pr << ",totdeg= " << static_cast<int>(c->totdeg) << ",poli= " << pol(c->poli) << ",polj= " << pol(c->polj);
  return pr << "]";
}

template <class A>
template <class P>
P Sugar<A>::pseudo_list(P pr, Pair c) {
  pr = pr << "[";
  for (Pair p = c; p != nullptr; p = p->_rest) {
    if (p != c) pr = pr << " , ";
    pr = print_pair(pr, p);
  }
  return pr << "]";
}
