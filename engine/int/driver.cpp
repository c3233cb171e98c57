// The multi-modular driver of the integer build.
//
// Each pass takes a batch of primes, reduces the inputs modulo each of them,
// runs the computation for the whole batch and combines the residues of the
// results with those of the earlier passes.  The first pass records which
// matrix rows vanish; the second pass replays that record and checks it with
// primes of its own (the rows it says vanish are tested all at once, per
// matrix), and later passes replay it.  A result that has
// lifted is kept only once the residues of a further pass agree with it.
#include "driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "api.h"
#include "chinese.h"
#include "crit.h"
#include "groebner_call.h"
#include "platform/primes32.h"
#include "f4.h"
#include "lifting.h"
#include "linalg_settings.h"
#include "messages.h"
#include "residues.h"
#include "symbolic.h"
#include "trace.h"
#include "universal.h"
#include "word_reduce.h"
#include "zones.h"

namespace quarn {
inline namespace QUARN_NS {

UI32 offset_primes = 0;
int debug_quarn = 0;
void (*pass_results_hook)(Dpol* results, UI32* count, UI32 rel) = nullptr;

namespace {

UI32* Primes_ori = nullptr;
UI32* modulo6 = nullptr;
UI32* modulo32 = nullptr;
void* batch_block = nullptr;
UI32 batch_consumed = 0;  // table entries the current batch walked over
std::vector<UI32>* bad_primes = new std::vector<UI32>;
char random_state[128];

// Lift states of a result (header word 4).
enum LiftState : UI32 { kNotLifted = 0, kLiftedPending = 1, kConfirmed = 2 };

bool is_bad_prime(UI32 p) { return std::find(bad_primes->begin(), bad_primes->end(), p) != bad_primes->end(); }

}  // namespace

// Selects a batch of k primes from the top of the table down, past the
// entries used by the earlier passes, skipping the primes known to divide a
// coefficient of an input.
void internal_reset_coeffs(UI32 k) {
  swap_zone3();
  QUARN(vectorize) = QUARN(maxi_vectorize) = k;
  I32 s = (I32)kQuarnPrimes32Count - (I32)k - (I32)offset_primes;
  if (s < 0)
    QUARN(Fatal)("Offset is not valid ! %u %u %u %d\n"
                 "This build lifts with the %u primes of its table (a modulus of about %u bits): the coefficients "
                 "of this basis need more.\n",
                 (UI32)kQuarnPrimes32Count, k, offset_primes, s, (UI32)kQuarnPrimes32Count,
                 32 * (UI32)kQuarnPrimes32Count);
  if (batch_block && !zone_big_mode()) std::free(batch_block);
  batch_block = QUARN(xmalloc_spec)(4 * sizeof(UI32) * (k ? k : 1), 5);
  if (!batch_block) QUARN(Fatal)("Pas assez de memoire pour %u nombres premiers\n", k);
  QUARN(Primes) = static_cast<UI32*>(batch_block);
  Primes_ori = QUARN(Primes) + k;
  modulo6 = Primes_ori + k;
  modulo32 = modulo6 + k;
  I32 idx = (I32)kQuarnPrimes32Count - 1 - (I32)offset_primes;
  UI32 got = 0;
  batch_consumed = 0;
  while (got < k) {
    if (idx < 0)
      QUARN(Fatal)("Offset is not valid ! %u %u %u %d\n"
                   "This build lifts with the %u primes of its table (a modulus of about %u bits): the "
                   "coefficients of this basis need more.\n",
                   (UI32)kQuarnPrimes32Count, k, offset_primes + batch_consumed,
                   (I32)kQuarnPrimes32Count - (I32)k - (I32)(offset_primes + batch_consumed),
                   (UI32)kQuarnPrimes32Count, 32 * (UI32)kQuarnPrimes32Count);
    UI32 p = quarn_primes32_table[idx--];
    batch_consumed++;
    if (!is_bad_prime(p)) QUARN(Primes)[k - 1 - got++] = p;
  }
  for (UI32 i = 0; i < k; i++) {
    UI32 p = QUARN(Primes)[i];
    if (p < (UI32(1) << 31))
      QUARN(Fatal)("Valid prime p[%d]=%lu should >= 2^%u (in reset_Dom)\n", (int)i, (unsigned long)p, 31u);
    Primes_ori[i] = p;
    modulo6[i] = (UI32)(1000000ull % p);
    modulo32[i] = (UI32)((1ull << 32) % p);
  }
  QUARN(init_INT)();
  initstate(1, random_state, sizeof random_state);
  setstate(random_state);
  QUARN(re_init_Chineese_INT)();
  swap_zone3();
}

namespace {

// A copy of an input modulo every prime of the batch, in the current zone.
// Returns null, after noting the prime, when some prime divides one of the
// input's coefficients.
Dpol reduce_input(Dpol_INT f) {
  UI32 n = f->nb_terms, np = QUARN(vectorize);
  Dpol c = new_Dpol_raw(n);
  for (UI32 w = 0; w < 4; w++) c->w[w] = f->w[w];
  for (UI32 t = 0; t < n; t++) {
    Expos o = Quarn_new_Expos();
    std::memcpy(o, f->monos[t], sz_Expos);
    c->monos[t] = o;
  }
  for (UI32 k = 0; k < np; k++) {
    UI32 p = QUARN(Primes)[k];
    Dom* r = coefs(c)[k];
    for (UI32 t = 0; t < n; t++) {
      r[t] = QUARN(INT_to_Dom)(cells(f)[t], p);
      if (r[t] == 0 && mpz_sgn(&cells(f)[t]) != 0) {
        bad_primes->push_back(p);
        return nullptr;
      }
    }
  }
  return c;
}

// Whether c_t = scale r_t modulo every prime of the batch (see confirm;
// a null scale is 1).
int confirm_values(Dpol_INT R, Dpol r, const INT* scale) {
  for (UI32 k = 0; k < QUARN(vectorize); k++) {
    WordReducer red = word_reducer(QUARN(Primes)[k]);
    const Dom* res = coefs(r)[k];
    UI64 d = scale ? int_residue(*scale, red) : 1;
    for (UI32 t = 0; t < R->nb_terms; t++)
      if (int_residue(cells(R)[t], red) != red.reduce(d * res[t])) return -1;
  }
  return 1;
}

// 1 when every prime of the batch that can judge agrees with the lifted
// integer coefficients of R, -1 when one contradicts them, 0 when none can
// judge.  Both sides are defined up to a constant factor (the residues are
// monic, the integers primitive), so they are compared as proportional
// vectors: c_t r_0 = c_0 r_t modulo p.  The inputs of kind 10 and the
// normal forms of kind 6 are no such thing (`values`): their residues are
// their values, and their integers those values times their common
// denominator (`scale`, kept for the normal forms; 1 for the inputs), so
// that c_t = scale r_t modulo every prime.  (Proportion alone would take
// any multiple of a polynomial of one term.)
int confirm(Dpol_INT R, Dpol r, bool values, const INT* scale) {
  // The zero polynomial (a normal form in the ideal) has no coefficient to
  // judge by; the pass agrees with it when it has no terms either.
  if (R->nb_terms == 0) return r->nb_terms == 0 ? 1 : -1;
  if (values) return confirm_values(R, r, scale);
  bool judged = false;
  for (UI32 k = 0; k < QUARN(vectorize); k++) {
    WordReducer red = word_reducer(QUARN(Primes)[k]);
    const Dom* res = coefs(r)[k];
    UI64 c0 = int_residue(cells(R)[0], red);
    if (c0 == 0 || res[0] == 0) continue;
    judged = true;
    for (UI32 t = 0; t < R->nb_terms; t++)
      if (red.reduce((UI64)int_residue(cells(R)[t], red) * res[0]) != red.reduce(c0 * res[t])) return -1;
  }
  return judged ? 1 : 0;
}

bool same_shape(Dpol_INT R, Dpol r) {
  if (R->nb_terms != r->nb_terms) return false;
  for (UI32 t = 0; t < r->nb_terms; t++)
    if (!eq_Expos(R->monos[t] + 1, r->monos[t] + 1)) return false;
  return true;
}

// Keeps the outcome of a lift: integers go to zone 3 for good, combined
// values are slid down in zone 1 for the next pass.  Zone 1 has just been
// released to the mark taken before the lift.
void keep_lift(Dpol_INT R, bool lifted) {
  UI32 n = R->nb_terms;
  if (lifted) {
    swap_zone3();
    glisser_INTs(cells(R), n);
    swap_zone3();
    glisser_INTs(R->pending, n);
    R->w[kLifted] = kLiftedPending;
  } else {
    glisser_INTs(cells(R), n);
    R->w[kLifted] = kNotLifted;
  }
}

// One pass: its results and whether it disagrees with the first pass.
struct Pass {
  UI32 nres;
  bool bad;        // the pass contradicts the first one
  const char* why;
  UI32 a, b;       // the numbers quoted in that message
  UI32 alloc0, alloc1;  // total_allocated around the computation
};

// The state of one call across its passes.
struct Computation {
  Dpol_INT* F;
  UI32 n;
  Dpol_INT* R;
  int strong;
  UI32 e;
  QUARN_Comp_Desc D;
  double* t;
  UI32 c0;               // creation counter at the start: every pass numbers alike
  GC_State mark1, mark2, mark3, base[3];
  I32 zone1_id;
  Dpol* results;         // this pass's results (zone 2)
  INT M;                 // product of the primes of the passes combined so far
  UI32 b0, b;            // first and current batch sizes
  UI32 pass, rel;        // passes run, and passes since the last first pass
  UI32 restarts, first_count, confirmed;
  UI32 pending;          // results lifted this pass, waiting for the next to confirm them
  bool done, have_results;
  bool dropped;          // the last pass met an unlucky prime: it runs again without it
  bool doubted;          // that prime was only doubtful: another doubt is the error
  char unlucky[160];     // what that prime met, the error when no prime is left
};

// Marks zones 1 and 2 for the passes and takes the result array.
void start_computation(Computation& c) {
  c.c0 = get_new_symb(0);
  QUARN(save_GC_state)(&c.mark1);
  save_tov_state2(&c.mark1, &c.mark2);
  c.zone1_id = zone_slots[0].cur_id_garbage;
  c.base[zone_slots[0].cur_id_garbage - 1] = c.mark1;
  c.base[zone_slots[1].cur_id_garbage - 1] = c.mark2;
  *c.t = 0;
  offset_primes = 0;
  bad_primes->clear();
  QUARN(Stderr)("Lin Bk ignored [NEW lib]");
  c.results = static_cast<Dpol*>(alloc_in_zone3(sizeof(Dpol) * kMaxiBase));
  c.b = c.b0;
  c.pass = c.rel = c.restarts = c.confirmed = c.pending = 0;
  c.first_count = c.n;
  c.done = c.have_results = c.dropped = c.doubted = false;
}

// Whether the table still holds k primes past the entries used by the
// earlier passes, the primes known to be bad left out.
bool batch_available(UI32 k) {
  UI32 left = 0;
  for (I32 idx = (I32)kQuarnPrimes32Count - 1 - (I32)offset_primes; idx >= 0 && left < k; idx--)
    left += !is_bad_prime(quarn_primes32_table[idx]);
  return left >= k;
}

// Chooses the batch of the pass and reduces the inputs modulo its primes
// (in zone 2, with the results); a prime that divides a coefficient of an
// input is noted and the batch is chosen again without it.
Dpol* choose_batch(Computation& c) {
  if (debug_quarn) attendre();
  set_new_symb(c.c0);
  restore_memory_obj();
  pool_empty(pool_Crit);
  init_Crit();
  save_tov_state_z3(&c.mark3);
  for (;;) {
    if (c.dropped && !batch_available(c.b)) QUARN(Fatal)("%s", c.unlucky);
    internal_reset_coeffs(c.b);
    QUARN(swap_zone)();
    Dpol* conv = zalloc<Dpol>(c.n ? c.n : 1);
    bool ok = true;
    for (UI32 i = 0; i < c.n && ok; i++) ok = (conv[i] = reduce_input(c.F[i])) != nullptr;
    QUARN(swap_zone)();
    if (ok) {
      QUARN(Stderr)("/S:%d -> %u/", (int)c.pass, c.b + offset_primes);
      c.dropped = false;
      return conv;
    }
    restore_tov_state_z2(&c.mark2);
    restore_tov_state_z3(&c.mark3);
    restore_memory_obj();
  }
}

// The engine settings of a pass: the first records the reduction trace, the
// second checks it, later ones replay it quietly.
void set_pass_mode(const Computation& c) {
  want_mingbasis_strong = c.strong;
  nb_of_renormed = 0;
  want_automatique = 0;
  simul_write = c.rel == 0 ? kTraceRecord : (c.rel == 1 ? kTraceCheck : kTraceReplay);
  want_pipe2 = c.rel == 0;
  QUARN(want_very_quiet) = c.rel != 0;
  want_state_percent = c.rel == 0;
  reset_simulation();
  trace_mismatch = 0;
  clear_unlucky_prime();
  // Set back here too: a fatal error inside a traced basis leaves it clear.
  lower_rows_show_the_prime = 1;
}

// Runs the computation for every prime of the batch, then releases zone 1.
Pass run_pass(Computation& c, Dpol* conv) {
  Pass ps{0, false, nullptr, 0, 0, total_allocated, total_allocated};
  if (!QUARN(stop_immediately)) {
    double ts = 0;
    int raw = QUARN(want_raw_output);
    QUARN(want_raw_output) = 1;
    set_pass_mode(c);
    ps.alloc0 = total_allocated;
    if (c.D->_compute == QUARN_COMPUTE_GBASIS) {
      want_eliminated = c.D->_force_elim != 0;
      ps.nres = gbasis(conv, c.n, c.results, &ts);
      want_eliminated = 0;
    } else if (c.D->_compute == QUARN_COMPUTE_NOP) {
      for (UI32 i = 0; i < c.n; i++) c.results[i] = conv[i];
      ps.nres = c.n;
    } else {
      ps.nres = compute_library_kind(c.D, conv, c.n, c.results, &ts);
    }
    ps.alloc1 = total_allocated;
    *c.t += ts;
    QUARN(want_raw_output) = raw;
    if (!QUARN(stop_immediately) && c.e) {
      UI32 keep = var_second_block;
      var_second_block = c.e;
      ps.nres = restriction(c.results, ps.nres);
      var_second_block = keep;
    }
    if (pass_results_hook) pass_results_hook(c.results, &ps.nres, c.rel);
  }
  QUARN(restore_GC_state)(&c.mark1);
  QUARN(Stderr)("restore Z1 ");
  QUARN(re_init_Chineese_INT)();
  return ps;
}

// Whether a later pass agrees with the first one: the reduction trace, the
// number of results and the terms of each.
void check_agreement(const Computation& c, Pass& ps) {
  if (trace_mismatch) {
    ps = Pass{ps.nres, true, "Inconsistent reduction trace in pass %u (%u)\n", c.pass, c.rel, ps.alloc0, ps.alloc1};
    return;
  }
  if (ps.nres != c.first_count) {
    ps = Pass{ps.nres, true, "pas le meme nombre de polynomes %u %u\n", c.first_count, ps.nres, ps.alloc0, ps.alloc1};
    return;
  }
  for (UI32 i = 0; i < ps.nres; i++)
    if (!same_shape(c.R[i], c.results[i])) {
      ps = Pass{ps.nres, true, "Tailles incompatibles: %u %u\n", c.R[i]->nb_terms, c.results[i]->nb_terms,
                ps.alloc0, ps.alloc1};
      return;
    }
}

// A prime of the disagreeing pass or of the first one is unlucky: the
// computation starts again from a new first pass with new primes, until
// the restarts run out.
void restart(Computation& c, const Pass& ps) {
  if (c.restarts >= kMaxRestarts) QUARN(Fatal)(ps.why, ps.a, ps.b);
  c.restarts++;
  QUARN(Stderr)("\n#C pass %u disagrees with the first pass: starting again with new primes\n", c.pass);
  c.rel = 0;
  c.have_results = false;
}

// A prime of the batch was unlucky for a row of the pass: it is dropped
// and the pass runs again with the same primes but that one (the next
// prime of the table takes its place).  Its results and inputs go, from
// zone 2 and zone 3, as when a batch is chosen again; what the earlier
// passes left in zone 2 for the next one stays, and the zones are not
// exchanged.
void drop_unlucky_prime(Computation& c) {
  // A lone prime that the computation failed for, and then its successor
  // too: the failure is the input's.
  if (unlucky_prime_doubtful && c.doubted) QUARN(Fatal)("%s", unlucky_prime_message());
  c.doubted = unlucky_prime_doubtful;
  bad_primes->push_back(unlucky_prime);
  std::snprintf(c.unlucky, sizeof c.unlucky, "%s", unlucky_prime_message());
  c.dropped = true;
  QUARN(Stderr)("\n#C prime %u is unlucky: pass %u runs again without it\n", unlucky_prime, c.pass);
  restore_tov_state_z2(&c.mark2);
  restore_tov_state_z3(&c.mark3);
  restore_memory_obj();
}

// First pass: the results become integer polynomials in zone 3, lifted
// from this batch alone where they can be.
void first_lift(Computation& c, const Pass& ps) {
  restore_tov_state_z3(&c.mark3);
  swap_zone3();
  glisser_expos_Dpols(reinterpret_cast<DpolHead* const*>(c.results), ps.nres);
  for (UI32 i = 0; i < ps.nres; i++) {
    Dpol r = c.results[i];
    Dpol_INT x = new_Dpol_INT(r->nb_terms);
    for (UI32 w = 0; w < 4; w++) x->w[w] = r->w[w];
    for (UI32 tt = 0; tt < r->nb_terms; tt++) x->monos[tt] = r->monos[tt];
    x->pending = zalloc<INT>(r->nb_terms ? r->nb_terms : 1);
    c.R[i] = x;
  }
  c.M = QUARN(copy_INT)(QUARN(product_of_primes));
  swap_zone3();
  c.confirmed = 0;
  c.pending = 0;
  start_denominators(c.D, ps.nres);
  for (UI32 i = 0; i < ps.nres; i++) {
    GC_State m;
    QUARN(save_GC_state)(&m);
    INT den;
    int ok = primpart_keep(denominator_slot(c.D, i, &den), cells(c.R[i]), c.R[i]->pending, coefs(c.results[i]),
                           c.results[i]->nb_terms, true);
    QUARN(restore_GC_state)(&m);
    keep_denominator(c.D, i, &den, ok);
    keep_lift(c.R[i], ok);
    c.pending += ok != 0;
  }
  c.first_count = ps.nres;
  c.have_results = true;
  c.rel = 1;
  c.done = c.first_count == 0;
}

// The constants that combine residues modulo M with those modulo the
// batch product P: c1 = P (P^-1 mod M), c2 = M (M^-1 mod P); M becomes M P.
// All three are slid into zone 3.
void combine_constants(Computation& c, INT* c1, INT* c2) {
  GC_State m3;
  QUARN(save_GC_state)(&m3);
  const INT& P = QUARN(product_of_primes);
  INT PM = QUARN(mod_INT)(P, c.M);
  INT Pinv = QUARN(inv_mod_INT)(PM, c.M);
  INT MP = QUARN(mod_INT)(c.M, P);
  INT Minv = QUARN(inv_mod_INT)(MP, P);
  INT lift[3] = {QUARN(mult_INT)(P, Pinv), QUARN(mult_INT)(c.M, Minv), QUARN(mult_INT)(c.M, P)};
  QUARN(restore_GC_state)(&m3);
  glisser_INTs(lift, 3);
  *c1 = lift[0];
  *c2 = lift[1];
  c.M = lift[2];
}

// Later passes: a result that has lifted is confirmed when this pass
// agrees with it, and goes back to its combined values when it does not;
// the others are combined with this pass's residues and lifted again.
void later_lifts(Computation& c, const Pass& ps) {
  restore_tov_state_z3(&c.mark3);
  swap_zone3();
  QUARN(Stderr)("\nAvant calc\n");
  INT c1, c2;
  combine_constants(c, &c1, &c2);
  swap_zone3();
  UpgradeBound bound = upgrade_bound(c.M);
  QUARN(Stderr)("apres borne compute_bound_size %u\n", bound.limbs);
  c.confirmed = 0;
  c.pending = 0;
  for (UI32 i = 0; i < ps.nres; i++) {
    Dpol_INT x = c.R[i];
    if (x->w[kLifted] == kConfirmed) {
      c.confirmed++;
      continue;
    }
    if (x->w[kLifted] == kLiftedPending) {
      const INT* den = lifted_denominator(c.D, i);
      if (confirm(x, c.results[i], den || c.D->_compute == QUARN_COMPUTE_NOP, den) > 0) {
        x->w[kLifted] = kConfirmed;
        c.confirmed++;
        continue;
      }
      for (UI32 tt = 0; tt < x->nb_terms; tt++) cells(x)[tt] = x->pending[tt];
      x->w[kLifted] = kNotLifted;
    }
    GC_State m;
    QUARN(save_GC_state)(&m);
    INT den;
    int ok = primpart_upgrade_keep(denominator_slot(c.D, i, &den), cells(x), x->pending, coefs(c.results[i]),
                                   x->nb_terms, c.M, bound, c1, c2);
    QUARN(restore_GC_state)(&m);
    keep_denominator(c.D, i, &den, ok);
    keep_lift(x, ok);
    c.pending += ok != 0;
  }
  c.rel++;
  c.done = c.confirmed == ps.nres;
}

// The pass's report, and the exchange of zones 1 and 2: zone 2, with this
// pass's results, is released one pass later.
void end_pass(Computation& c, const Pass& ps) {
  if (QUARN(stop_immediately) || (c.done && c.confirmed == c.first_count))
    QUARN(Stderr)(" {done}\n");
  else
    QUARN(Stderr)("{%.2f per completed}\n", c.first_count ? 100.0 * c.confirmed / c.first_count : 100.0);
  restore_tov_state_z2(&c.base[zone_slots[1].cur_id_garbage - 1]);
  QUARN(swap_zone)();
  save_tov_state2(&c.mark1, &c.mark2);
  // What lies above the two zones' bump pointers is dead once the results
  // are lifted and the combined values slid down, and nothing slides out
  // of it again: its pages go back, so that the next pass's steps do not
  // keep the pages of this pass's polynomials resident as well as their own.
  zone_give_back_unused_in(0);
  zone_give_back_unused_in(1);
  QUARN(Stderr)("SWAP Z1/2 ");
  QUARN(Stderr)("Estimation memoire utilisation:  %.3f\n", (double)(ps.alloc1 - ps.alloc0) / 1024.0);
}

// Batches double (the next one takes as many primes as all the earlier
// ones) until memory use passes the limit; once everything has lifted, the
// next pass only confirms and a first batch is enough for that.
void next_batch_size(Computation& c) {
  offset_primes += batch_consumed;
  if (total_allocated > 512000)
    QUARN(Stderr)("pas=%d\n", (int)c.b);
  else if (c.confirmed + c.pending == c.first_count)
    c.b = c.b0;
  else
    c.b = offset_primes;
}

// The results of the call: after an interrupt only those that have lifted;
// with the restriction flag only those free of the first block.
UI32 collect_results(const Computation& c, int restrict_) {
  UI32 count = c.have_results ? c.first_count : 0;
  Dpol_INT* R = c.R;
  if (QUARN(stop_immediately)) {
    count = 0;
    for (UI32 i = 0; c.have_results && i < c.first_count; i++)
      if (R[i]->w[kLifted] != kNotLifted) R[count++] = R[i];
  } else {
    apply_denominators(c.D, R, count);
  }
  if (restrict_) {
    UI32 kept = 0;
    for (UI32 i = 0; i < count; i++) {
      bool ok = true;
      for (UI32 tt = 0; ok && tt < R[i]->nb_terms; tt++) ok = is_eliminated_Expos(R[i]->monos[tt], 1, var_second_block);
      if (ok) R[kept++] = R[i];
    }
    count = kept;
    if (!QUARN(want_quiet)) QUARN(Output)("\nRestriction a %u pols\n", count);
  }
  return count;
}

// Kinds outside the table compute nothing.
bool computes_in_driver(I32 kind) { return kind >= QUARN_COMPUTE_GBASIS && kind <= QUARN_COMPUTE_NOP; }

}  // namespace

}  // namespace QUARN_NS
}  // namespace quarn

using namespace quarn;

unsigned QUARN(groebner)(Dpol_INT* F, unsigned n, Dpol_INT* R, int strong, unsigned e, double* t, int /*bk*/, int k,
                         int restrict_, QUARN_Comp_Desc D) {
  double t0 = QUARN(cpu)();
  if (libmode_record) record_groebner_call(D, n, strong, e, restrict_);
  if (!computes_in_driver(D->_compute)) {
    *t = QUARN(cpu)() - t0;
    return 0;
  }
  Computation c;
  c.F = F;
  c.n = n;
  c.R = R;
  c.strong = strong;
  c.e = e;
  c.D = D;
  c.t = t;
  c.b0 = k > 0 ? (UI32)k : 1;
  start_computation(c);
  while (!c.done) {
    Dpol* conv = choose_batch(c);
    Pass ps = run_pass(c, conv);
    // (A record found wrong is the first pass's fault: the computation
    // starts again, whatever prime of this pass was unlucky too.)
    if (!QUARN(stop_immediately) && unlucky_prime && !trace_mismatch) {
      drop_unlucky_prime(c);
    } else {
      c.doubted = false;
      if (QUARN(stop_immediately)) {
        c.done = true;
      } else {
        if (c.rel > 0) check_agreement(c, ps);
        if (ps.bad)
          restart(c, ps);
        else if (c.rel == 0)
          first_lift(c, ps);
        else
          later_lifts(c, ps);
      }
      end_pass(c, ps);
      next_batch_size(c);
    }
    c.pass++;
    if (!c.done && c.pass >= kMaxPasses) break;
  }
  UI32 count = collect_results(c, restrict_);
  *t = QUARN(cpu)() - t0;
  if (zone_slots[0].cur_id_garbage != c.zone1_id) QUARN(swap_zone)();
  if (!c.done && !QUARN(stop_immediately)) QUARN(Fatal)("Pas fait max_step !\n");
  return count;
}

void QUARN(reset_coeffs)(unsigned k) {
  if (libmode_record) record("  QUARN(reset_coeffs)(%u);\n", k);
  internal_reset_coeffs(k);
}

void QUARN(convert_from_ntl_int)(const UI32* d, int c, UI32* out, unsigned radix) {
  if (radix < 1) QUARN(Fatal)("radix=%u\n", radix);
  UI32 nd = (UI32)(c < 0 ? -c : c);
  for (UI32 k = 0; k < QUARN(vectorize); k++) {
    UI64 p = QUARN(Primes)[k];
    UI64 rho = radix >= p ? radix - p : radix;
    UI64 x = 0;
    for (UI32 j = nd; j-- > 0;) {
      UI64 dj = d[j] >= p ? d[j] - p : d[j];
      x = (x * rho % p + dj) % p;
    }
    if (c < 0 && x) x = p - x;
    out[k] = (UI32)x;
  }
}
