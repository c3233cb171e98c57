// The F4 main loop (normal strategy): all pairs of the lowest degree at once,
// grouped by lcm, one matrix per degree.
#include "f4.h"

#include <algorithm>
#include <cstdlib>

#include "api.h"
#include "crit.h"
#include "display.h"
#include "lead_bound.h"
#include "linalg_settings.h"
#include "messages.h"
#include "residues.h"
#include "symbolic.h"
#include "trace_control.h"
#include "zones.h"

namespace quarn {
inline namespace QUARN_NS {

int want_eliminated = 0;
int want_mingbasis_strong = 0;
int want_mingbasis = 0;
int want_rr = 0;
int want_hilbert = 1;

void monic_d(Dpol p) {
  if (!p->nb_terms) return;
  for (UI32 k = 0; k < QUARN(vectorize); k++) {
    Dom* c = coefs(p)[k];
    UI32 pk = QUARN(Primes)[k];
    if (c[0] == 1) continue;
    UI32 inv = inv_Dom(c[0], pk);
    if (inv == pk - 1) {
      for (UI32 i = 0; i < p->nb_terms; i++)
        if (c[i]) c[i] = (Dom)(pk - c[i]);
    } else {
      for (UI32 i = 0; i < p->nb_terms; i++) c[i] = (Dom)((UI64)c[i] * inv % pk);
    }
  }
}

namespace {

constexpr UI32 kGroupRoom = 100000;

struct Selection {
  Dpol* rows;  // the free tail of the reducer table
  UI32* A;
  Expos* B;
  UI32 r;
  UI32* group_numbers;
  UI32 group_start;
  Crit** taken;
  UI32 ntaken;
};

void add_row(Selection& s, Dpol p, Expos cofactor, const char* which) {
  if (s.r > kGroupRoom - 1) QUARN(Fatal)("Pas assez de place pour les indexes [%s!%s", which, "\n");
  s.rows[s.r] = p;
  s.A[s.r] = 1;
  s.B[s.r] = cofactor;
  s.group_numbers[s.r - s.group_start] = number(p);
  s.r++;
}

bool in_group(const Selection& s, Dpol p) {
  for (UI32 i = s.group_start; i < s.r; i++)
    if (s.group_numbers[i - s.group_start] == number(p)) return true;
  return false;
}

// Rows with cofactor 1 first, each kind by increasing creation number; the
// first row is the reducer of the group's column.
void close_group(Selection& s) {
  UI32 n = s.r - s.group_start;
  if (!n) return;
  struct Item {
    Dpol p;
    Expos c;
  };
  Item* items = zalloc<Item>(n);
  for (UI32 i = 0; i < n; i++) items[i] = {s.rows[s.group_start + i], s.B[s.group_start + i]};
  std::stable_sort(items, items + n, [](const Item& a, const Item& b) {
    if ((a.c == nullptr) != (b.c == nullptr)) return a.c == nullptr;
    return number(a.p) < number(b.p);
  });
  for (UI32 i = 0; i < n; i++) {
    s.rows[s.group_start + i] = items[i].p;
    s.B[s.group_start + i] = items[i].c;
    s.A[s.group_start + i] = i == 0 ? 0 : 1;
  }
  s.group_start = s.r;
}

void take_pair(Selection& s, Crit* c) {
  if (s.ntaken > kGroupRoom - 1) QUARN(Fatal)("Pas assez de place pour les paires a effacer !%s", "\n");
  s.taken[s.ntaken++] = c;
}

// Takes every pair of the lowest degree off P and turns them into rows.
void select_pairs(Selection& s, Crit** P) {
  Crit* c = *P;
  UI32 d = c->degree;
  const UI32* group_lcm = nullptr;
  while (c && c->degree == d) {
    Crit* next = c->next;
    if (group_lcm && eq_Expos(c->lcm, group_lcm)) {
      take_pair(s, c);
      if (in_group(s, c->f))
        kill_Expos(c->cofactor_f);
      else
        add_row(s, c->f, c->cofactor_f, "critp l] ");
      if (in_group(s, c->g))
        kill_Expos(c->cofactor_g);
      else
        add_row(s, c->g, c->cofactor_g, "critp r] ");
    } else {
      if (group_lcm) close_group(s);
      take_pair(s, c);
      group_lcm = c->lcm;
      add_row(s, c->f, c->cofactor_f, "critp 3]");
      add_row(s, c->g, c->cofactor_g, "critp 3]");
    }
    c = next;
  }
  close_group(s);
  *P = c;
  for (UI32 i = 0; i < s.ntaken; i++) pool_push(pool_Crit, s.taken[i]);
}

int verbose_degree() {
  const char* v = std::getenv("VERBOSE");
  return v ? std::atoi(v) : 0;
}

// Minimisation: drop the elements whose leading monomial another element's
// divides (homogenising exponent ignored).
UI32 minimise(Dpol* G, UI32 n) {
  UI32 room = n ? n : 1;
  Dpol* kept = zalloc<Dpol>(room);
  UI8* keep = zalloc<UI8>(room);
  // The masks of the leading monomials: mp as they are, mq without the
  // homogenising exponent; those of the kept ones follow them.
  ExposMask* mp = zalloc<ExposMask>(room);
  ExposMask* mq = zalloc<ExposMask>(room);
  ExposMask* kept_mq = zalloc<ExposMask>(room);
  for (UI32 i = 0; i < n; i++) {
    mp[i] = mask_Expos(lm(G[i]));
    mq[i] = lead_mask_dehomogenised(G[i]);
  }
  UI32 nk = 0;
  for (UI32 i = n; i-- > 0;) {
    keep[i] = !is_reducible_masked(G[i], mp[i], kept, kept_mq, nk);
    if (keep[i]) {
      kept_mq[nk] = mq[i];
      kept[nk++] = G[i];
    }
  }
  UI32 m = 0;
  for (UI32 i = 0; i < n; i++)
    if (keep[i] && !is_reducible_masked(G[i], mp[i], G, mq, m)) {
      mq[m] = mq[i];
      G[m++] = G[i];
    }
  return m;
}

}  // namespace

namespace {

// The inputs with terms, marked as inputs, in the order in which they
// join the basis: by decreasing degree, then increasing leading monomial,
// then the newest first; hashed for the steps.
UI32 prepare_inputs(Dpol* F, UI32 n) {
  UI32 m = 0;
  for (UI32 i = 0; i < n; i++)
    if (F[i]->nb_terms) F[m++] = F[i];
  for (UI32 i = 0; i < m; i++) F[i]->w[kInputMark] = 1;
  std::stable_sort(F, F + m, [](Dpol a, Dpol b) {
    UI32 da = TotalDegree(lm(a)), db = TotalDegree(lm(b));
    if (da != db) return da > db;
    int c = comp_Expos(lm(a), lm(b));
    if (c) return c < 0;
    return number(a) > number(b);
  });
  for (UI32 i = 0; i < m; i++) set_hash(F[i]);
  return m;
}

// The loop's state: the pairs, the basis, the reducer table and the rows
// of the current step.
struct Loop {
  Crit* P;
  Dpol* G;
  UI32 nG;
  Dpol* R;
  UI32 nR;
  Selection s;
};

void start_loop(Loop& L, Dpol* F, UI32 n, Dpol* G) {
  L.P = nullptr;
  L.G = G;
  monic_d(F[0]);
  L.nG = updatF(nullptr, F[0], G, 0, kMaxiBase);
  for (UI32 i = 1; i < n; i++) {
    monic_d(F[i]);
    update_pairs_and_basis(F[i], &L.P, G, &L.nG);
  }
  L.R = zalloc<Dpol>(kMaxRows);
  L.nR = 0;
  L.s.A = zalloc<UI32>(kMaxRows);
  L.s.B = zalloc<Expos>(kMaxRows);
  L.s.group_numbers = zalloc<UI32>(kGroupRoom);
  L.s.taken = zalloc<Crit*>(kGroupRoom);
  reductors(L.R, &L.nR, G, L.nG, kMaxRows);
}

// Symbolic preprocessing and reduction of the rows selected into the free
// tail of the reducer table (`count` rows, against the first `nreducers`
// entries of `reducers`); the new polynomials replace the rows there.
UI32 reduce_rows(Loop& L, UI32 count, Dpol* reducers, UI32 nreducers, const GC_State* outputs_at = nullptr) {
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  I32 room_signed = (I32)kMaxRows - (I32)L.nR - (I32)count;
  if (room_signed <= 0) QUARN(Fatal)("Limite de to_do est a %u !%s", 0u, "\n");
  UI32 room = (UI32)room_signed;
  symbolic_reduction(L.s.A, L.s.B, count, reducers, nreducers, L.s.rows, &room, outputs_at);
  QUARN(restore_GC_state)(&mark);
  return room;
}

void show_step(const Dpol* fresh, UI32 count) {
  QUARN(Output)("\n");
  for (UI32 i = 0; i < count; i++) {
    if (fresh[i]->w[kNewMark]) QUARN(Output)("Base ");
    see_Dpol(fresh[i]);
    QUARN(Output)("\n");
  }
}

// One step of degree d.  Returns false when a new polynomial is a
// constant: the basis is then that constant (or, with want_ignore_cste,
// the basis so far and the constant) in G[0..nG).
bool run_step(Loop& L, UI32 d, int verbose) {
  if (d > kMaxDegree)
    QUARN(Fatal)("You should recompile with BIGNNI=1 (degree =%u)\n"
                 "This build computes up to degree %u; this step has degree %u.\n",
                 d, kMaxDegree, d);
  if (!(QUARN(want_very_quiet) && !want_pipe2)) QUARN(Infos)("[%u]", d);
  L.s.rows = L.R + L.nR;
  L.s.r = 0;
  L.s.group_start = 0;
  L.s.ntaken = 0;
  select_pairs(L.s, &L.P);
  want_aggressive2 = (want_aggressive && d <= 999) ? 0 : 500000;
  UI32 room = reduce_rows(L, L.s.r, L.R, L.nR);
  Dpol* fresh = L.s.rows;
  if ((UI32)verbose == d && verbose) show_step(fresh, room);
  for (UI32 i = 0; i < room; i++) {
    Dpol h = fresh[i];
    if (!h->w[kNewMark]) continue;
    if (is_null_Expos(lm(h))) {
      if (want_ignore_cste) {
        L.G[L.nG++] = h;
        QUARN(Stderr)("!");
      } else {
        L.G[0] = h;
        L.nG = 1;
        if (want_hilbert) QUARN(Infos)("\n#C Dimension: -1, Degree: -1\n");
      }
      return false;
    }
    update_pairs_and_basis(h, &L.P, L.G, &L.nG);
  }
  reductors(L.R, &L.nR, fresh, room, kMaxRows);
  after_step_report(L.G, L.nG);
  return true;
}

// The basis when no pair is left: restricted to the second block when
// asked, then minimised.
void collect_basis(Loop& L) {
  if (want_eliminated) L.nG = restriction(L.G, L.nG);
  QUARN(Infos)("\n");
  L.nG = minimise(L.G, L.nG);
  if (!QUARN(want_very_quiet)) info_Tesk("\n");
  if (!QUARN(want_quiet)) QUARN(Output)("Collect %u pols\n", L.nG);
}

// The basis polynomials this call made, slid down in zone 2 over the
// polynomials of the loop that are dead once the basis is minimal (all of
// zone 2 above `mark`), so that the inter-reduced basis reuses their
// memory.  Those below the mark (inputs) or outside the chunks stay put.
void slide_basis_down(Dpol* G, UI32 nG, const GC_State* mark) {
  SlideKey* keys = zalloc<SlideKey>(nG);
  UI32* order = zalloc<UI32>(nG);
  QUARN(swap_zone)();
  QUARN(restore_GC_state)(mark);
  UI32 m = 0;
  for (UI32 i = 0; i < nG; i++) {
    keys[i] = slide_key(G[i]);
    if (keys[i].released) order[m++] = i;
  }
  std::sort(order, order + m, [keys](UI32 a, UI32 b) { return slide_before(keys[a], keys[b]); });
  for (UI32 j = 0; j < m; j++) {
    Dpol p = G[order[j]];
    G[order[j]] = move_Dpol(p, QUARN(alloc)(dpol_bytes(p->nb_terms)));
  }
  QUARN(swap_zone)();
}

// Inter-reduction of the minimal basis: one more matrix whose rows to be
// reduced are the basis elements themselves, with the basis as reducers
// and the strong order on columns, outside the reduction trace.  The basis
// polynomials above `slid` in zone 2 are dead once the matrix is reduced,
// and the inter-reduced basis is made over them.
void inter_reduce(Loop& L, const GC_State* slid) {
  Dpol* G = L.G;
  UI32 nG = L.nG, h = nb_of_affine_variables;
  for (UI32 i = 0; i < nG; i++)
    for (UI32 k = 0; k < G[i]->nb_terms; k++) ranger_Expos(G[i]->monos[k] + 1, 0, h);
  for (UI32 i = 0; i < nG; i++) set_hash(G[i]);
  L.s.rows = L.R + L.nR;
  if (L.nR + nG > kMaxRows) QUARN(Fatal)("Pas assez de place dans la table des reducteurs!\n");
  for (UI32 i = 0; i < nG; i++) {
    L.s.rows[i] = G[i];
    L.s.A[i] = 1;
    L.s.B[i] = nullptr;
  }
  if (!QUARN(want_quiet)) QUARN(Output)("[<-]");
  QUARN(Stderr)("Mingbasis2\n");
  // The reducer search needs its table sorted as the step's reducer table
  // is (decreasing leading exponents); the basis is in no such order.
  Dpol* reducers = zalloc<Dpol>(nG + 1);
  UI32 nreducers = 0;
  reductors(reducers, &nreducers, G, nG, nG + 1);
  use_strong_order = 1;
  TraceIgnore ignore;
  UI32 room = reduce_rows(L, nG, reducers, nreducers, slid);
  ignore.end();
  for (UI32 i = 0; i < room; i++) G[i] = L.s.rows[i];
  L.nG = room;
}

}  // namespace

UI32 gbasis(Dpol* F, UI32 n, Dpol* G, double* t) {
  int verbose = verbose_degree();
  double t0 = QUARN(cpu)();
  n = prepare_inputs(F, n);
  if (n == 0) return 0;
  lead_bound_begin(F, n);
  GC_State poly_mark;
  save_tov_state_z2(&poly_mark);
  Loop L;
  start_loop(L, F, n, G);
  while (L.P && !QUARN(stop_immediately))
    if (!run_step(L, L.P->degree, verbose)) {
      if (!want_ignore_cste) *t = QUARN(cpu)() - t0;
      return L.nG;
    }
  collect_basis(L);
  if (want_mingbasis_strong && !QUARN(stop_immediately) && L.nG) {
    slide_basis_down(L.G, L.nG, &poly_mark);
    inter_reduce(L, &poly_mark);
    // The loop's polynomials above the basis and every step's matrix are
    // dead now, and nothing slides out of them: their pages go back, so
    // that what follows (the lifting of a pass) does not add its pages to
    // theirs.
    zone_give_back_unused_in(0);
    zone_give_back_unused_in(1);
  }
  final_rr_step(L.G, L.nG);
  *t = QUARN(cpu)() - t0;
  return QUARN(stop_immediately) ? 0 : L.nG;
}

}  // namespace QUARN_NS
}  // namespace quarn
