// The update of the pair set and the basis, against the rules read
// straight on unpacked exponent vectors: the same pairs, in the same
// order, with the same lcms and cofactors, and the same basis, for narrow
// layouts and for layouts of more slots than a support mask has bits.
// Compiled for each build, so both slot widths are covered.
#include <algorithm>
#include <random>

#include "crit.h"
#include "harness.h"

using namespace quarn_test;

namespace {

Vec lead_of(Dpol p) { return unpack(lm(p)); }
Vec vlcm(const Vec& a, const Vec& b) {
  Vec l(a.size());
  for (std::size_t i = 0; i < a.size(); i++) l[i] = std::max(a[i], b[i]);
  return l;
}
bool divides(const Vec& b, const Vec& a) {  // b | a
  for (std::size_t i = 0; i < a.size(); i++)
    if (b[i] > a[i]) return false;
  return true;
}
UI32 degree(const Vec& a) {
  UI32 d = 0;
  for (UI32 x : a) d += x;
  return d;
}

struct RefPair {
  Dpol f, g;
  Vec lcm;
  bool cf_one, cg_one;
  Vec cf, cg;  // lcm - lm(f), lcm - lm(g)
  UI32 degree;
  bool operator==(const RefPair& o) const {
    return f == o.f && g == o.g && lcm == o.lcm && cf_one == o.cf_one && cg_one == o.cg_one &&
           (cf_one || cf == o.cf) && (cg_one || cg == o.cg) && degree == o.degree;
  }
};

RefPair ref_pair(Dpol f, Dpol g) {
  RefPair r{f, g, vlcm(lead_of(f), lead_of(g)), false, false, {}, {}, 0};
  r.degree = degree(r.lcm);
  Vec a = lead_of(f), b = lead_of(g);
  for (std::size_t i = 0; i < a.size(); i++) {
    r.cf.push_back(r.lcm[i] - a[i]);
    r.cg.push_back(r.lcm[i] - b[i]);
  }
  r.cf_one = degree(r.cf) == 0;
  r.cg_one = degree(r.cg) == 0;
  return r;
}

// The order of pairs: lower degree, then greater lcm, then greater cofactor
// of f, a cofactor before none.
int ref_comp(const RefPair& a, const RefPair& b) {
  if (a.degree != b.degree) return a.degree < b.degree ? -1 : 1;
  int c = reference_compare(a.lcm, b.lcm, var_second_block, false);
  if (c) return -c;
  if (!a.cf_one && !b.cf_one) return -reference_compare(a.cf, b.cf, var_second_block, false);
  if (!a.cf_one) return -1;
  return b.cf_one ? 0 : 1;
}

bool coprime(const RefPair& p) {
  Vec a = lead_of(p.f), b = lead_of(p.g);
  for (UI32 i = 0; i < nb_of_affine_variables; i++)
    if (a[i] && b[i]) return false;
  return true;
}

// The reference state: the pair list and the basis.
struct Ref {
  std::vector<RefPair> P;
  std::vector<Dpol> G;

  void add(Dpol h) {
    if (G.empty()) {
      G.push_back(h);
      return;
    }
    Vec m = lead_of(h);
    // The new pairs, in the reverse order of the basis, sorted with equal
    // pairs in the reverse of that order (the merge sort takes the later
    // run first among equals).
    std::vector<RefPair> N;
    for (Dpol e : G) {
      RefPair r = number(e) < number(h) ? ref_pair(e, h) : ref_pair(h, e);
      if (r.degree) N.insert(N.begin(), r);
    }
    std::reverse(N.begin(), N.end());
    std::stable_sort(N.begin(), N.end(), [](const RefPair& a, const RefPair& b) { return ref_comp(a, b) < 0; });
    // Chain criterion on the old pairs.
    std::vector<RefPair> old;
    for (const RefPair& p : P) {
      bool gone = divides(m, p.lcm) && vlcm(m, lead_of(p.f)) != p.lcm && vlcm(m, lead_of(p.g)) != p.lcm;
      if (!gone) old.push_back(p);
    }
    // The filter of the new pairs, walked as the rules say.
    std::vector<RefPair> kept;
    std::size_t i = 0;
    while (i < N.size()) {
      RefPair c = N[i];
      bool D = coprime(c);
      if (i + 1 == N.size()) {
        if (!D) kept.push_back(c);
        break;
      }
      if (N[i + 1].lcm == c.lcm) {
        if (!D) {
          i++;
        } else {
          N.erase(N.begin() + (long)i + 1);
          kept.push_back(c);
          i++;
        }
        continue;
      }
      std::vector<RefPair> rest(N.begin(), N.begin() + (long)i + 1);
      for (std::size_t t = i + 1; t < N.size(); t++)
        if (!(N[t].degree >= c.degree && divides(c.lcm, N[t].lcm))) rest.push_back(N[t]);
      N = rest;
      if (!D) kept.push_back(c);
      i++;
    }
    // Merge, the old pairs first among equals.
    std::vector<RefPair> merged;
    std::size_t a = 0, b = 0;
    while (a < kept.size() && b < old.size())
      merged.push_back(ref_comp(kept[a], old[b]) < 0 ? kept[a++] : old[b++]);
    while (a < kept.size()) merged.push_back(kept[a++]);
    while (b < old.size()) merged.push_back(old[b++]);
    P = merged;
    std::vector<Dpol> basis;
    for (Dpol e : G)
      if (!divides(m, lead_of(e))) basis.push_back(e);
    basis.push_back(h);
    G = basis;
  }
};

std::vector<RefPair> engine_pairs(Crit* P) {
  std::vector<RefPair> out;
  for (Crit* c = P; c; c = c->next) {
    RefPair r{c->f, c->g, unpack(c->lcm), c->cofactor_f == nullptr, c->cofactor_g == nullptr, {}, {}, c->degree};
    if (c->cofactor_f) r.cf = unpack(c->cofactor_f);
    if (c->cofactor_g) r.cg = unpack(c->cofactor_g);
    out.push_back(r);
  }
  return out;
}

// A polynomial whose leading monomial is e (homogenising exponent last).
Dpol mono(const Vec& e) {
  Dpol p = new_Dpol(1);
  std::vector<I32> x(e.begin(), e.end() - 1);
  QUARN(set_expos2)(p, 0, x.data(), (unsigned)x.size());
  ranger_Expos(p->monos[0], e.back(), nb_of_affine_variables);
  p->monos[0] -= 1;
  coefs(p)[0][0] = 1;
  return p;
}

TEST(PairUpdates, FollowTheRulesReadStraight) {
  std::mt19937 rng(11);
  struct Layout {
    unsigned n1, n2;
  };
  for (Layout L : std::vector<Layout>{{3, 0}, {5, 3}, {0, 6}, {70, 0}, {150, 0}, {100, 200}}) {
    for (int trial = 0; trial < 6; trial++) {
      setup_engine(L.n1, L.n2, {4294967291u});
      UI32 n = L.n1 + L.n2;
      // Supports drawn from a few variables spread over the layout, so that
      // leading monomials share variables, lcms repeat and divide each other.
      std::vector<UI32> vars;
      for (int i = 0; i < 8; i++) vars.push_back((UI32)(rng() % n));
      std::vector<Dpol> polys;
      for (int i = 0; i < 40; i++) {
        Vec e(n + 1, 0);
        for (int t = 1 + (int)(rng() % 3); t-- > 0;) e[vars[rng() % vars.size()]] += 1 + (UI32)(rng() % 2);
        if (rng() % 4 == 0) e[n] = 1 + (UI32)(rng() % 2);
        polys.push_back(mono(e));
      }
      std::shuffle(polys.begin(), polys.end(), rng);  // creation numbers out of the order of arrival
      Ref ref;
      std::vector<Dpol> G(polys.size() + 1);
      UI32 nG = 0;
      Crit* P = nullptr;
      for (Dpol h : polys) {
        if (nG == 0)
          nG = updatF(nullptr, h, G.data(), 0, 100000);
        else
          update_pairs_and_basis(h, &P, G.data(), &nG);
        ref.add(h);
        ASSERT_EQ(engine_pairs(P), ref.P) << L.n1 << "+" << L.n2 << " trial " << trial;
        ASSERT_EQ(std::vector<Dpol>(G.begin(), G.begin() + nG), ref.G);
      }
      kill_all_Crit(P);
    }
  }
}

}  // namespace
