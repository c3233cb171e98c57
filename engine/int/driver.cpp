// The multi-modular driver of the integer build.
//
// Each pass takes a batch of primes, reduces the inputs modulo each of them,
// runs the computation for the whole batch and combines the residues of the
// results with those of the earlier passes.  The first pass records which
// matrix rows vanish; the second pass checks that record with a prime of
// its own while it computes, and later passes replay it.  A result that has
// lifted is kept only once the residues of a further pass agree with it.
#include "driver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "api.h"
#include "chinese.h"
#include "crit.h"
#include "platform/primes32.h"
#include "f4.h"
#include "lifting.h"
#include "linalg_settings.h"
#include "messages.h"
#include "residues.h"
#include "symbolic.h"
#include "trace.h"
#include "universal.h"
#include "zones.h"

namespace quarn {
inline namespace QUARN_NS {

UI32 offset_primes = 0;
int debug_quarn = 0;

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

const char* compute_kind_name(I32 kind) {
  static const char* names[] = {"QUARN_COMPUTE_GBASIS",
                                "QUARN_COMPUTE_RRFORM",
                                "QUARN_COMPUTE_RRFORM_SQFR",
                                "QUARN_COMPUTE_MINPOLY",
                                "QUARN_COMPUTE_MINPOLY_SQFR",
                                "QUARN_COMPUTE_GBASIS_NF",
                                "QUARN_COMPUTE_GBASIS_NF_RECOMPUTE",
                                "QUARN_COMPUTE_RADICAL_STRATEG1",
                                "QUARN_COMPUTE_RADICAL_STRATEG2",
                                "QUARN_COMPUTE_NOP"};
  return kind >= 1 && kind <= 10 ? names[kind - 1] : "QUARN_???";
}

// Selects a batch of k primes from the top of the table down, past the
// entries used by the earlier passes, skipping the primes known to divide a
// coefficient of an input.
void internal_reset_coeffs(UI32 k) {
  swap_zone3();
  QUARN(vectorize) = QUARN(maxi_vectorize) = k;
  I32 s = (I32)kQuarnPrimes32Count - (I32)k - (I32)offset_primes;
  if (s < 0) QUARN(Fatal)("Offset is not valid ! %u %u %u %d\n", (UI32)kQuarnPrimes32Count, k, offset_primes, s);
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
      QUARN(Fatal)("Offset is not valid ! %u %u %u %d\n", (UI32)kQuarnPrimes32Count, k, offset_primes + batch_consumed,
                   (I32)kQuarnPrimes32Count - (I32)k - (I32)(offset_primes + batch_consumed));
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

// 1 when every prime of the batch that can judge agrees with the lifted
// integer coefficients of R, -1 when one contradicts them, 0 when none can
// judge.  Both sides are defined up to a constant factor (the residues are
// monic, the integers primitive), so they are compared as proportional
// vectors: c_t r_0 = c_0 r_t modulo p.
int confirm(Dpol_INT R, Dpol r) {
  bool judged = false;
  for (UI32 k = 0; k < QUARN(vectorize); k++) {
    UI64 p = QUARN(Primes)[k];
    const Dom* res = coefs(r)[k];
    UI64 c0 = mpz_fdiv_ui(&cells(R)[0], (unsigned long)p);
    if (c0 == 0 || res[0] == 0) continue;
    judged = true;
    for (UI32 t = 0; t < R->nb_terms; t++)
      if (mpz_fdiv_ui(&cells(R)[t], (unsigned long)p) * res[0] % p != c0 * res[t] % p) return -1;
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

struct Pass {
  Dpol* res;      // this pass's results (zone 2)
  UI32 nres;
  bool bad;       // the pass contradicts the earlier ones
  const char* why;
  UI32 a, b;      // the numbers quoted in that message
};

}  // namespace

}  // namespace QUARN_NS
}  // namespace quarn

using namespace quarn;

unsigned QUARN(groebner)(Dpol_INT* F, unsigned n, Dpol_INT* R, int strong, unsigned e, double* t, int /*bk*/, int k,
                         int restrict_, QUARN_Comp_Desc D) {
  double t0 = QUARN(cpu)();
  if (libmode_record) {
    record("  {\n    int nb;\tstruct sQUARN_Comp_Desc Env;\n    QUARN_Comp_Desc env=&Env;\n    env->_compute=%s;\n"
           "    env->_nb=%d;\n    env->_force_elim=%d;\n    nb=QUARN(groebner)(base,%u,resultat,%d,%d,&t0,bk0,pas0,%d,env);\n",
           compute_kind_name(D->_compute), D->_nb, D->_force_elim, n, strong, e, restrict_);
    record1(
        "    if (want_display)\n      {\n\tint i;\n\tfprintf(stderr,\"[\\n\");\n\tfor(i=0;i<nb;i++)\n\t  {\n\t    "
        "see_Dpol_INT(resultat[i]);\n\t    if (i<(nb-1))\n\t      fprintf(stderr,\",\");\n\t  }\n\tfprintf(stderr,"
        "\"]\\n\");\n      }\n");
    record("  }\n  global_nb=0;\n");
    record("flush");
  }
  I32 kind = D->_compute;
  if (kind < QUARN_COMPUTE_GBASIS || kind > QUARN_COMPUTE_NOP) {
    *t = QUARN(cpu)() - t0;
    return 0;
  }
  UI32 b0 = k > 0 ? (UI32)k : 1;
  UI32 c0 = get_new_symb(0);
  GC_State mark1, mark2, base[3];
  QUARN(save_GC_state)(&mark1);
  save_tov_state2(&mark1, &mark2);
  const I32 zone1_id = zone_slots[0].cur_id_garbage;
  base[zone_slots[0].cur_id_garbage - 1] = mark1;
  base[zone_slots[1].cur_id_garbage - 1] = mark2;
  *t = 0;
  offset_primes = 0;
  bad_primes->clear();
  QUARN(Stderr)("Lin Bk ignored [NEW lib]");

  Dpol* results = static_cast<Dpol*>(alloc_in_zone3(sizeof(Dpol) * kMaxiBase));
  INT M;  // product of the primes of the passes combined so far
  UI32 b = b0, pass = 0, rel = 0, restarts = 0, first_count = n, confirmed = 0;
  bool done = false, have_results = false;
  UI32 pending = 0;  // results lifted this pass, waiting for the next to confirm them
  while (!done) {
    if (debug_quarn) attendre();
    set_new_symb(c0);
    restore_memory_obj();
    pool_empty(pool_Crit);
    init_Crit();
    GC_State mark3;
    save_tov_state_z3(&mark3);
    // The batch, and the inputs modulo its primes (in zone 2, with the results).
    Dpol* conv;
    for (;;) {
      internal_reset_coeffs(b);
      QUARN(swap_zone)();
      conv = zalloc<Dpol>(n ? n : 1);
      bool ok = true;
      for (UI32 i = 0; i < n && ok; i++) ok = (conv[i] = reduce_input(F[i])) != nullptr;
      QUARN(swap_zone)();
      if (ok) break;
      restore_tov_state_z2(&mark2);
      restore_tov_state_z3(&mark3);
      restore_memory_obj();
    }
    QUARN(Stderr)("/S:%d -> %u/", (int)pass, b + offset_primes);

    Pass ps{results, 0, false, nullptr, 0, 0};
    UI32 alloc0 = total_allocated, alloc1 = alloc0;
    if (!QUARN(stop_immediately)) {
      double ts = 0;
      want_mingbasis_strong = strong;
      int raw = QUARN(want_raw_output);
      QUARN(want_raw_output) = 1;
      nb_of_renormed = 0;
      want_automatique = 0;
      simul_write = rel == 0 ? kTraceRecord : (rel == 1 ? kTraceCheck : kTraceReplay);
      want_pipe2 = rel == 0;
      QUARN(want_very_quiet) = rel != 0;
      want_state_percent = rel == 0;
      reset_simulation();
      trace_mismatch = 0;
      alloc0 = total_allocated;
      if (kind == QUARN_COMPUTE_GBASIS) {
        want_eliminated = D->_force_elim != 0;
        ps.nres = gbasis(conv, n, results, &ts);
        want_eliminated = 0;
      } else if (kind == QUARN_COMPUTE_NOP) {
        for (UI32 i = 0; i < n; i++) results[i] = conv[i];
        ps.nres = n;
      } else {
        ps.nres = compute_library_kind(D, conv, n, results, &ts);
      }
      alloc1 = total_allocated;
      *t += ts;
      QUARN(want_raw_output) = raw;
      if (!QUARN(stop_immediately) && e) {
        UI32 keep = var_second_block;
        var_second_block = e;
        ps.nres = restriction(results, ps.nres);
        var_second_block = keep;
      }
    }
    QUARN(restore_GC_state)(&mark1);
    QUARN(Stderr)("restore Z1 ");
    QUARN(re_init_Chineese_INT)();

    if (QUARN(stop_immediately)) {
      done = true;
    } else if (rel > 0) {
      // Does this pass agree with the first one?
      if (trace_mismatch) {
        ps.bad = true;
        ps.why = "Inconsistent reduction trace in pass %u (%u)\n";
        ps.a = pass;
        ps.b = rel;
      } else if (ps.nres != first_count) {
        ps.bad = true;
        ps.why = "pas le meme nombre de polynomes %u %u\n";
        ps.a = first_count;
        ps.b = ps.nres;
      } else {
        for (UI32 i = 0; i < ps.nres && !ps.bad; i++)
          if (!same_shape(R[i], results[i])) {
            ps.bad = true;
            ps.why = "Tailles incompatibles: %u %u\n";
            ps.a = R[i]->nb_terms;
            ps.b = results[i]->nb_terms;
          }
      }
    }

    if (!done && ps.bad) {
      // A prime of this pass or of the first one is unlucky: start again
      // from a new first pass with new primes.
      if (restarts >= kMaxRestarts) QUARN(Fatal)(ps.why, ps.a, ps.b);
      restarts++;
      QUARN(Stderr)("\n#C pass %u disagrees with the first pass: starting again with new primes\n", pass);
      rel = 0;
      have_results = false;
    } else if (!done && rel == 0) {
      // First pass: the results are lifted from this batch alone.
      restore_tov_state_z3(&mark3);
      swap_zone3();
      glisser_expos_Dpols(reinterpret_cast<DpolHead* const*>(results), ps.nres);
      for (UI32 i = 0; i < ps.nres; i++) {
        Dpol r = results[i];
        Dpol_INT x = new_Dpol_INT(r->nb_terms);
        for (UI32 w = 0; w < 4; w++) x->w[w] = r->w[w];
        for (UI32 tt = 0; tt < r->nb_terms; tt++) x->monos[tt] = r->monos[tt];
        x->pending = zalloc<INT>(r->nb_terms ? r->nb_terms : 1);
        R[i] = x;
      }
      M = QUARN(copy_INT)(QUARN(product_of_primes));
      swap_zone3();
      confirmed = 0;
      pending = 0;
      start_denominators(D, ps.nres);
      for (UI32 i = 0; i < ps.nres; i++) {
        GC_State m;
        QUARN(save_GC_state)(&m);
        INT den;
        int ok = primpart_keep(denominator_slot(D, i, &den), cells(R[i]), R[i]->pending, coefs(results[i]),
                               results[i]->nb_terms, true);
        QUARN(restore_GC_state)(&m);
        keep_denominator(D, i, &den, ok);
        keep_lift(R[i], ok);
        pending += ok != 0;
      }
      first_count = ps.nres;
      have_results = true;
      rel = 1;
      done = first_count == 0;
    } else if (!done) {
      // Later passes: confirm what has lifted, combine and lift the rest.
      restore_tov_state_z3(&mark3);
      swap_zone3();
      QUARN(Stderr)("\nAvant calc\n");
      GC_State m3;
      QUARN(save_GC_state)(&m3);
      const INT& P = QUARN(product_of_primes);
      INT PM = QUARN(mod_INT)(P, M);
      INT Pinv = QUARN(inv_mod_INT)(PM, M);
      INT MP = QUARN(mod_INT)(M, P);
      INT Minv = QUARN(inv_mod_INT)(MP, P);
      INT lift[3] = {QUARN(mult_INT)(P, Pinv), QUARN(mult_INT)(M, Minv), QUARN(mult_INT)(M, P)};
      QUARN(restore_GC_state)(&m3);
      glisser_INTs(lift, 3);
      const INT& c1 = lift[0];
      const INT& c2 = lift[1];
      M = lift[2];
      swap_zone3();
      UpgradeBound bound = upgrade_bound(M);
      QUARN(Stderr)("apres borne compute_bound_size %u\n", bound.limbs);
      confirmed = 0;
      pending = 0;
      for (UI32 i = 0; i < ps.nres; i++) {
        Dpol_INT x = R[i];
        if (x->w[kLifted] == kConfirmed) {
          confirmed++;
          continue;
        }
        if (x->w[kLifted] == kLiftedPending) {
          if (confirm(x, results[i]) > 0) {
            x->w[kLifted] = kConfirmed;
            confirmed++;
            continue;
          }
          // Contradicted: go back to the combined values.
          for (UI32 tt = 0; tt < x->nb_terms; tt++) cells(x)[tt] = x->pending[tt];
          x->w[kLifted] = kNotLifted;
        }
        GC_State m;
        QUARN(save_GC_state)(&m);
        INT den;
        int ok = primpart_upgrade_keep(denominator_slot(D, i, &den), cells(x), x->pending, coefs(results[i]),
                                       x->nb_terms, M, bound, c1, c2);
        QUARN(restore_GC_state)(&m);
        keep_denominator(D, i, &den, ok);
        keep_lift(x, ok);
        pending += ok != 0;
      }
      rel++;
      done = confirmed == ps.nres;
    }

    if (done && !QUARN(stop_immediately) && confirmed == first_count)
      QUARN(Stderr)(" {done}\n");
    else if (QUARN(stop_immediately))
      QUARN(Stderr)(" {done}\n");
    else
      QUARN(Stderr)("{%.2f per completed}\n", first_count ? 100.0 * confirmed / first_count : 100.0);

    restore_tov_state_z2(&base[zone_slots[1].cur_id_garbage - 1]);
    QUARN(swap_zone)();
    save_tov_state2(&mark1, &mark2);
    QUARN(Stderr)("SWAP Z1/2 ");
    QUARN(Stderr)("Estimation memoire utilisation:  %.3f\n", (double)(alloc1 - alloc0) / 1024.0);

    offset_primes += batch_consumed;
    if (total_allocated > 512000) {
      QUARN(Stderr)("pas=%d\n", (int)b);
    } else if (confirmed + pending == first_count) {
      // Everything has lifted: the next pass only confirms, a first batch
      // is enough for that.
      b = b0;
    } else {
      b = offset_primes;
    }
    pass++;
    if (!done && pass >= kMaxPasses) break;
  }

  UI32 count = have_results ? first_count : 0;
  if (QUARN(stop_immediately)) {
    // What has lifted so far is reported; the rest is not.
    count = 0;
    for (UI32 i = 0; have_results && i < first_count; i++)
      if (R[i]->w[kLifted] != kNotLifted) R[count++] = R[i];
  }
  if (!QUARN(stop_immediately)) apply_denominators(D, R, count);
  if (restrict_) {
    UI32 kept = 0;
    for (UI32 i = 0; i < count; i++) {
      bool ok = true;
      for (UI32 tt = 0; ok && tt < R[i]->nb_terms; tt++)
        ok = is_eliminated_Expos(R[i]->monos[tt], 1, var_second_block);
      if (ok) R[kept++] = R[i];
    }
    count = kept;
    if (!QUARN(want_quiet)) QUARN(Output)("\nRestriction a %u pols\n", count);
  }
  *t = QUARN(cpu)() - t0;
  if (zone_slots[0].cur_id_garbage != zone1_id) QUARN(swap_zone)();
  if (!done && !QUARN(stop_immediately)) QUARN(Fatal)("Pas fait max_step !\n");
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
