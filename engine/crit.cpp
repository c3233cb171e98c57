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

namespace {
// comp_Expos of the two lcms, from what the pairs keep beside them: the
// first block's degree, then its slots from the last word where either lcm
// has one that is nonzero (above it both are zero), then the second block.
int comp_lcms(const Crit* a, const Crit* b) {
  UI32 k = var_second_block, h = nb_of_variables - 1;
  if (k > 0) {
    if (a->head_degree != b->head_degree) return a->head_degree > b->head_degree ? 1 : -1;
    UI32 top = a->head_top > b->head_top ? a->head_top : b->head_top;
    if (top) {
      UI32 hi = top * kSlotsPerWord - 1;
      int c = revlex_Expos(a->lcm, b->lcm, hi < k - 1 ? hi : k - 1, 0);
      if (c) return c;
    }
  }
  return h >= k ? revlex_Expos(a->lcm, b->lcm, h, k) : 0;
}

// eq_Expos of the two lcms, most often told by what the pairs keep.
bool same_lcm(const Crit* a, const Crit* b) {
  return a->degree == b->degree && a->mask == b->mask && a->head_degree == b->head_degree &&
         a->head_top == b->head_top && eq_masked_Expos(a->lcm, b->lcm, a->mask);
}
}  // namespace

int comp_Crit(const Crit* a, const Crit* b) {
  if (a->degree != b->degree) return a->degree < b->degree ? -1 : 1;
  int c = comp_lcms(a, b);
  if (c) return -c;
  // Equal lcms L: the order of the cofactors L / lm(f) is the reverse of
  // that of the lm(f) (the order compares differences of exponents).
  if (!a->f_is_lcm && !b->f_is_lcm) return comp_Expos(lm(a->f), lm(b->f));
  if (!a->f_is_lcm) return -1;
  if (!b->f_is_lcm) {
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

namespace {
// The pair (f, g) without its cofactors (null), or null for degree 0.
Crit* bare_pair(Dpol f, Dpol g) {
  Expos L = Quarn_new_Expos();
  LcmShape shape = lcm_into_Expos(L, lm(f), lm(g));
  if (shape.degree == 0) {
    kill_Expos(L);
    return nullptr;
  }
  Crit* c = new_Crit();
  c->lcm = L;
  c->cofactor_f = c->cofactor_g = nullptr;
  c->f = f;
  c->g = g;
  c->degree = shape.degree;
  c->next = nullptr;
  c->mask = shape.mask;
  c->head_degree = shape.head_degree;
  c->head_top = head_top_Expos(L, c->mask);
  c->coprime = shape.coprime;
  c->f_is_lcm = shape.a_is_lcm;
  return c;
}

void add_cofactors(Crit* c) {
  c->cofactor_f = c->f_is_lcm ? nullptr : nil_or_sub_Expos(c->lcm, lm(c->f));
  c->cofactor_g = nil_or_sub_Expos(c->lcm, lm(c->g));
}

Crit* bare_pairs(Dpol h, Dpol* G, UI32 n) {
  Crit* l = nullptr;
  for (UI32 i = 0; i < n; i++) {
    Dpol e = G[i];
    Crit* c = number(e) < number(h) ? bare_pair(e, h) : bare_pair(h, e);
    if (c) {
      c->next = l;
      l = c;
    }
  }
  return l;
}
}  // namespace

Crit* make_Crit1(Dpol f, Dpol g) {
  Crit* c = bare_pair(f, g);
  if (c) add_cofactors(c);
  return c;
}

Crit* generate_Crit(Dpol h, Dpol* G, UI32 n) {
  Crit* l = bare_pairs(h, G, n);
  for (Crit* c = l; c; c = c->next) add_cofactors(c);
  return l;
}

int crit2(const UI32* m, const UI32* L, const UI32* a, const UI32* b) {
  return is_sub_Expos1(L, m) && !lcm_equals_Expos(m, a, L) && !lcm_equals_Expos(m, b, L);
}

Crit* crit2onLPC(const UI32* m, Crit* l) {
  ExposMask mm = mask_Expos(m);
  Crit* head = nullptr;
  Crit** tail = &head;
  while (l) {
    if (mask_may_divide(l->mask, mm) && is_sub_masked_Expos(l->lcm, m, mm) && !lcm_equals_Expos(m, lm(l->f), l->lcm) &&
        !lcm_equals_Expos(m, lm(l->g), l->lcm)) {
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

int Disjoint(Crit* c) { return (int)c->coprime; }

Crit* critBackonD1(UI32 d, const UI32* L, Crit* l) {
  ExposMask mL = mask_Expos(L);
  Crit* head = nullptr;
  Crit** tail = &head;
  while (l) {
    if (l->degree >= d && mask_may_divide(l->mask, mL) && is_sub_masked_Expos(l->lcm, L, mL)) {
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

namespace {
// The new pairs of one polynomial while they are filtered, in their order,
// with their lcm masks side by side (a removed pair: null, mask 0), so that
// the backward chain test of each pair against those after it scans a
// short array.  Kept for the next polynomial: a fatal error leaves through
// longjmp, so no frame owns it.
struct FilterScratch {
  Crit** pair = nullptr;
  ExposMask* mask = nullptr;
  UI32 room = 0;
};
FilterScratch& filter_scratch(UI32 n) {
  static FilterScratch s;
  if (n > s.room) {
    void* p = std::realloc(s.pair, (std::size_t)n * sizeof(Crit*));
    if (p) s.pair = static_cast<Crit**>(p);
    void* m = std::realloc(s.mask, (std::size_t)n * sizeof(ExposMask));
    if (m) s.mask = static_cast<ExposMask*>(m);
    if (!p || !m) QUARN(Fatal)("Pas assez de memoire pour %u paires\n", n);
    s.room = n;
  }
  return s;
}
}  // namespace

// The walk over the pairs in their order, as a walk over the array: pairs
// removed on the way are skipped, and the backward chain test of a pair
// removes, in order, the pairs after it whose lcm its lcm divides.  The
// pairs are removed in the order of the walk over the list.
Crit* critBackEtrangeronLPC(Crit* l) {
  UI32 n = 0;
  for (Crit* c = l; c; c = c->next) n++;
  if (!n) return nullptr;
  FilterScratch& s = filter_scratch(n);
  UI32 i = 0;
  for (Crit* c = l; c; c = c->next, i++) {
    s.pair[i] = c;
    s.mask[i] = c->mask;
  }
  auto next_alive = [&](UI32 j) {
    while (j < n && !s.pair[j]) j++;
    return j;
  };
  auto remove = [&](UI32 j) {
    kill_deep_Crit(s.pair[j]);
    s.pair[j] = nullptr;
    s.mask[j] = 0;
  };
  Crit* head = nullptr;
  Crit** tail = &head;
  auto keep = [&](Crit* c) {
    *tail = c;
    tail = &c->next;
  };
  for (i = 0; i < n;) {
    Crit* c = s.pair[i];
    bool D = c->coprime != 0;
    UI32 j = next_alive(i + 1);
    if (j == n) {
      if (D)
        kill_deep_Crit(c);
      else
        keep(c);
      break;
    }
    if (same_lcm(s.pair[j], c)) {
      if (!D) {
        kill_deep_Crit(c);
        i = j;
      } else {
        remove(j);
        keep(c);
        i = next_alive(j + 1);
      }
      continue;
    }
    ExposMask cm = c->mask;
    for (UI32 t = j; t < n; t++)
      if (mask_may_divide(s.mask[t], cm) && s.pair[t] && s.pair[t]->degree >= c->degree &&
          is_sub_masked_Expos(s.pair[t]->lcm, c->lcm, cm))
        remove(t);
    if (D)
      kill_deep_Crit(c);
    else
      keep(c);
    i = next_alive(j);
  }
  *tail = nullptr;
  return head;
}

UI32 updatF(const UI32* m, Dpol h, Dpol* G, UI32 n, UI32 cap) {
  UI32 kept = 0;
  ExposMask mm = n ? mask_Expos(m) : 0;
  for (UI32 i = 0; i < n; i++)
    if (!is_sub_masked_Expos(lm(G[i]), m, mm)) G[kept++] = G[i];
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

ExposMask lead_mask_dehomogenised(Dpol q) {
  UI32 h = nb_of_affine_variables;
  UI32* e = lm(q);
  UI32 saved = extraire_Expos(e, h);
  ranger_Expos(e, 0, h);
  ExposMask m = mask_Expos(e);
  ranger_Expos(e, saved, h);
  return m;
}

int is_reducible_masked(Dpol p, ExposMask mp, Dpol* Q, const ExposMask* mq, UI32 k) {
  UI32 h = nb_of_affine_variables;
  for (UI32 i = 0; i < k; i++) {
    if (!mask_may_divide(mp, mq[i])) continue;
    UI32* q = lm(Q[i]);
    UI32 saved = extraire_Expos(q, h);
    ranger_Expos(q, 0, h);
    int r = is_sub_masked_Expos(lm(p), q, mq[i]);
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
  Crit* N = trier_Crit(bare_pairs(h, G, *n), comp_Crit);
  Crit* P1 = crit2onLPC(m, *P);
  Crit* kept = critBackEtrangeronLPC(N);
  for (Crit* c = kept; c; c = c->next) add_cofactors(c);
  *P = updatD(kept, P1);
  *n = updatF(*n ? m : nullptr, h, G, *n, 100000);
}

}  // namespace QUARN_NS
}  // namespace quarn
