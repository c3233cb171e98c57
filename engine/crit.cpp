// Critical pairs and criteria.
#include "crit.h"

#include <cstddef>
#include <cstdlib>

#include "list_sort.h"
#include "messages.h"
#include "platform/stable_sort.h"

namespace quarn {
// Keeps the critical pairs, the basis and the reducer table up to date as new polynomials arrive.
// For a new polynomial, update_pairs_and_basis builds its pairs with the basis, sorts them, thins
// out old and new pairs by Buchberger's criteria, merges the two lists and then updates the basis.
// The filters preserve the sorted order that the merge relies on. Pairs come from pool_Crit and
// own their three exponent vectors, but not their polynomials. is_sub_Expos1(a, b) is used
// throughout as the test that b divides a.
inline namespace QUARN_NS {

Pool pool_Crit = {nullptr, sizeof(Crit), "Crit", nullptr, nullptr};
Crit* z_Crit = nullptr;

Crit* new_Crit() { return static_cast<Crit*>(pool_pop(pool_Crit)); }

// Returns the next pair, read before the cell goes back to the pool, so that a loop can drop a
// pair and move on.
Crit* kill_deep_Crit(Crit* c) {
  Crit* next = c->next;
  kill_Expos(c->lcm);
  kill_Expos(c->cofactor_f);
  kill_Expos(c->cofactor_g);
  pool_push(pool_Crit, c);
  return next;
}

void kill_all_Crit(Crit* l) {
  while (l) l = kill_deep_Crit(l);
}

Crit* init_Crit() {
  z_Crit = new_Crit();
  // The sentinel points to itself, so stepping past the end of a list that it closes stays on it.
  z_Crit->next = z_Crit;
  z_Crit->lcm = z_Crit->cofactor_f = z_Crit->cofactor_g = nullptr;
  return z_Crit;
}

// Lower degree comes first, then the larger lcm, then the larger cofactor_f; a pair without
// cofactor_f comes after one that has it.
int comp_Crit(const Crit* a, const Crit* b) {
  if (a->degree != b->degree) return a->degree < b->degree ? -1 : 1;
  int c = comp_Expos(a->lcm, b->lcm);
  if (c) return -c;
  if (a->cofactor_f && b->cofactor_f) return -comp_Expos(a->cofactor_f, b->cofactor_f);
  if (a->cofactor_f) return -1;
  if (b->cofactor_f) {
    if (!QUARN(want_quiet)) QUARN(Output)("#");
    return 1;
  }
  return 0;
}

Crit* trier_Crit(Crit* l, Crit_cmp cmp) {
  if (!l || !l->next) return l;
  Crit* head = new_Crit();
  // The first run's pair goes first while it compares strictly smaller, so
  // among equal pairs those of the second run come first.
  Crit* first = bottom_up_sort(l, z_Crit, head, [&](const Crit* a, const Crit* b) { return cmp(a, b) >= 0; });
  head->lcm = head->cofactor_f = head->cofactor_g = nullptr;
  pool_push(pool_Crit, head);
  return first;
}

// Merges two sorted lists by relinking their cells. On a tie the pair of b goes first, so in
// update_pairs_and_basis an old pair precedes an equal new one.
Crit* updatD(Crit* a, Crit* b) {
  Crit* head = nullptr;
  Crit** tail = &head;
  while (a && b) {
    if (comp_Crit(a, b) < 0) {
      *tail = a;
      a = a->next;
    } else {
      *tail = b;
      b = b->next;
    }
    tail = &(*tail)->next;
  }
  *tail = a ? a : b;
  return head;
}

// Returns null when the lcm is constant, as there is then no pair to treat; otherwise the pair
// takes over L.
Crit* make_Crit1(Dpol f, Dpol g) {
  Expos L = lcm_Expos(lm(f), lm(g));
  UI32 d = TotalDegree(L);
  if (d == 0) {
    kill_Expos(L);
    return nullptr;
  }
  Crit* c = new_Crit();
  c->lcm = L;
  c->cofactor_f = nil_or_sub_Expos(L, lm(f));
  c->cofactor_g = nil_or_sub_Expos(L, lm(g));
  c->f = f;
  c->g = g;
  c->degree = d;
  c->next = nullptr;
  return c;
}

Crit* generate_Crit(Dpol h, Dpol* G, UI32 n) {
  Crit* l = nullptr;
  for (UI32 i = 0; i < n; i++) {
    Dpol e = G[i];
    // The polynomial with the smaller number becomes f, which fixes the side whose cofactor
    // comp_Crit compares.
    Crit* c = number(e) < number(h) ? make_Crit1(e, h) : make_Crit1(h, e);
    if (c) {
      c->next = l;
      l = c;
    }
  }
  return l;
}

// Chain criterion: the old pair (a, b) can go when m divides its lcm L and neither lcm(m, a) nor
// lcm(m, b) equals L. For a = x^2, b = y^2 and m = xy, L is x^2y^2 while the other two are x^2y
// and xy^2, so the answer is 1.
int crit2(const UI32* m, const UI32* L, const UI32* a, const UI32* b) {
  if (!is_sub_Expos1(L, m)) return 0;
  Expos la = lcm_Expos(m, a);
  int r = !eq_Expos(la, L);
  kill_Expos(la);
  if (!r) return 0;
  Expos lb = lcm_Expos(m, b);
  r = !eq_Expos(lb, L);
  kill_Expos(lb);
  return r;
}

Crit* crit2onLPC(const UI32* m, Crit* l) {
  Crit* head = nullptr;
  Crit** tail = &head;
  while (l) {
    if (crit2(m, l->lcm, lm(l->f), lm(l->g))) {
      l = kill_deep_Crit(l);
    } else {
      *tail = l;
      tail = &l->next;
      l = l->next;
    }
  }
  *tail = nullptr;
  return head;
}

// Tells whether the leading monomials are coprime, that is, whether their product divides their
// lcm. The homogenising slot is zeroed in both for the test, so that a shared power of it does not
// count, and then restored in the lcm.
int Disjoint(Crit* c) {
  UI32 tmp[(10000 + kSlotsPerWord) / kSlotsPerWord + 1];
  add_Expos(tmp, lm(c->f), lm(c->g));
  UI32 h = nb_of_affine_variables;
  UI32 saved = extraire_Expos(c->lcm, h);
  ranger_Expos(tmp, 0, h);
  ranger_Expos(c->lcm, 0, h);
  int r = is_sub_Expos1(c->lcm, tmp);
  ranger_Expos(c->lcm, saved, h);
  return r;
}

Crit* critBackonD1(UI32 d, const UI32* L, Crit* l) {
  Crit* head = nullptr;
  Crit** tail = &head;
  while (l) {
    if (l->degree >= d && is_sub_Expos1(l->lcm, L)) {
      l = kill_deep_Crit(l);
    } else {
      *tail = l;
      tail = &l->next;
      l = l->next;
    }
  }
  *tail = nullptr;
  return head;
}

// Expects the sorted list of new pairs, where equal lcms are neighbours and a divisor comes before
// its multiples of higher degree.
Crit* critBackEtrangeronLPC(Crit* l) {
  Crit* head = nullptr;
  Crit** tail = &head;
  auto keep = [&](Crit* c) {
    *tail = c;
    tail = &c->next;
  };
  Crit* c = l;
  while (c) {
    int D = Disjoint(c);
    Crit* n = c->next;
    if (!n) {
      if (D)
        kill_deep_Crit(c);
      else
        keep(c);
      break;
    }
    if (eq_Expos(n->lcm, c->lcm)) {
      if (!D) {
        kill_deep_Crit(c);
        c = n;
      } else {
        Crit* after = kill_deep_Crit(n);
        keep(c);
        c = after;
      }
      continue;
    }
    // The multiples of this lcm are removed before the pair itself may be dropped as coprime: a
    // coprime pair still makes them superfluous, and its lcm is read during the pass.
    Crit* rest = critBackonD1(c->degree, c->lcm, n);
    if (D)
      kill_deep_Crit(c);
    else
      keep(c);
    c = rest;
  }
  *tail = nullptr;
  return head;
}

// Packs the table in place, dropping the polynomials whose leading monomial m divides, and appends
// h. m may be null when n is 0, as the loop then never reads it.
UI32 updatF(const UI32* m, Dpol h, Dpol* G, UI32 n, UI32 cap) {
  UI32 kept = 0;
  for (UI32 i = 0; i < n; i++)
    if (!is_sub_Expos1(lm(G[i]), m)) G[kept++] = G[i];
  if (kept >= cap) QUARN(Fatal)("Pas assez de place dans base !%s", "\n");
  G[kept] = h;
  return kept + 1;
}

namespace {
// Lexicographic comparison of leading exponents, slot 0 first.
int lex_lead(const Dpol a, const Dpol b) {
  const UI32* x = lm(a);
  const UI32* y = lm(b);
  for (UI32 i = 0; i < nb_of_variables; i++) {
    UI32 u = extraire_Expos(x, i), v = extraire_Expos(y, i);
    if (u != v) return u > v ? 1 : -1;
  }
  return 0;
}
// Room for the new entries of the reducer table while they are merged in,
// kept for the next step: a fatal error leaves through longjmp, so no frame
// owns it.
Dpol* reducer_scratch(UI32 k) {
  // The buffer only grows, and its old contents do not matter because reductors refills it at each
  // call.
  static Dpol* buffer = nullptr;
  static UI32 room = 0;
  if (k > room) {
    void* grown = std::realloc(buffer, (std::size_t)k * sizeof(Dpol));
    if (!grown) QUARN(Fatal)("Pas assez de memoire pour %u reducteurs\n", k);
    buffer = static_cast<Dpol*>(grown);
    room = k;
  }
  return buffer;
}

}  // namespace

// The table stays sorted by decreasing leading exponents, equal ones in the
// order they came in: the k new polynomials are sorted among themselves and
// merged in from the end, so that a step costs its own rows and the old
// entries below the largest new one, not a sort of the whole table.
void reductors(Dpol* R, UI32* n, Dpol* A, UI32 k, UI32 cap) {
  if (*n + k >= cap) QUARN(Fatal)("Pas assez de place dans la table des reducteurs!\n");
  Dpol* fresh = reducer_scratch(k);
  for (UI32 i = 0; i < k; i++) fresh[i] = A[i];
  stable_sort_array(fresh, k, [](Dpol a, Dpol b) { return lex_lead(a, b) > 0; });
  // out equals i + j throughout, so no old entry is overwritten before it has moved. With leads 5,
  // 3 in R and a new 4, 3 moves to place 2, 4 goes to place 1 and 5 is not touched.
  UI32 i = *n, j = k, out = *n + k;
  while (j > 0) {
    // The strict comparison leaves an equal old entry in front of the new one.
    if (i > 0 && lex_lead(R[i - 1], fresh[j - 1]) < 0)
      R[--out] = R[--i];
    else
      R[--out] = fresh[--j];
  }
  *n += k;
}

int is_reducible(Dpol p, Dpol* Q, UI32 k) {
  UI32 h = nb_of_affine_variables;
  for (UI32 i = 0; i < k; i++) {
    UI32* q = lm(Q[i]);
    UI32 saved = extraire_Expos(q, h);
    // The divisor's homogenising slot is cleared so that only the true variables decide, and put
    // back before returning, since Q shares these vectors with the rest of the engine.
    ranger_Expos(q, 0, h);
    int r = is_sub_Expos1(lm(p), q);
    ranger_Expos(q, saved, h);
    if (r) return 1;
  }
  return 0;
}

// skip steps over the word in front of the exponents of a closed polynomial. A null monomial or an
// empty block counts as eliminated.
int is_eliminated_Expos(const UI32* t, int skip, UI32 k) {
  if (!t || k == 0) return 1;
  const UI32* e = skip ? t + 1 : t;
  for (UI32 i = 0; i < k; i++)
    if (extraire_Expos(e, i)) return 0;
  return 1;
}

// Keeps, in place and in order, the polynomials in which no term contains a variable of the first
// block.
UI32 restriction(Dpol* G, UI32 n) {
  UI32 k = var_second_block, kept = 0;
  for (UI32 i = 0; i < n; i++) {
    bool ok = true;
    for (UI32 t = 0; ok && t < G[i]->nb_terms; t++) ok = is_eliminated_Expos(G[i]->monos[t], 1, k);
    if (ok) G[kept++] = G[i];
  }
  if (!QUARN(want_quiet)) QUARN(Output)("\nRestriction a %u pols\n", kept);
  return kept;
}

void update_pairs_and_basis(Dpol h, Crit** P, Dpol* G, UI32* n) {
  const UI32* m = lm(h);
  // The pairs are made before updatF runs, so h is also paired with the basis elements that it is
  // about to remove.
  Crit* N = trier_Crit(generate_Crit(h, G, *n), comp_Crit);
  Crit* P1 = crit2onLPC(m, *P);
  *P = updatD(critBackEtrangeronLPC(N), P1);
  *n = updatF(*n ? m : nullptr, h, G, *n, 100000);
}

}  // namespace QUARN_NS
}  // namespace quarn
