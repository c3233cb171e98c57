// The computation kinds that go through the server library, for one pass
// of the multi-modular driver: the basis, then the lex basis (rational
// representation, minimal polynomials, radical strategies) or normal forms.
//
// Temporaries stay in the current zone under a mark; the results end in
// the other zone, where the results of the plain basis come to rest, so
// that the driver's release of the current zone keeps them.
#include "universal.h"

#include <cstring>

#include "api.h"
#include "bridge.h"
#include "driver.h"
#include "residues.h"
#include "f4.h"
#include "linalg_settings.h"
#include "messages.h"
#include "rr.h"
#include "symbolic.h"
#include "trace.h"
#include "zones.h"

namespace quarn {
inline namespace QUARN_NS {

int want_radical_strategy = 0;
int want_add_equations = 0;

namespace {

constexpr UI32 kWork = 100000;

// Where each basis computation of the pass starts in the reduction trace.
// The first pass records them; later passes start each computation's
// replay there, as a computation may leave records of its own unread (the
// final inter-reduction is not replayed).
constexpr UI32 kTracedCalls = 4;
std::size_t trace_start[kTracedCalls];
UI32 traced_call = 0;

UI32 traced_gbasis(Dpol* F, UI32 n, Dpol* out, double* t) {
  if (traced_call < kTracedCalls) {
    if (simul_write == kTraceRecord)
      trace_start[traced_call] = simul_string ? std::strlen(simul_string) : 0;
    else
      simul_string_index = trace_start[traced_call];
  }
  // Only the first basis is one of the inputs alone (see trace.h).
  lower_rows_show_the_prime = traced_call == 0;
  traced_call++;
  UI32 k = gbasis(F, n, out, t);
  lower_rows_show_the_prime = 1;
  return k;
}

// Terms in decreasing order for the current order: polynomials made under
// the host's two blocks are out of order once the first block is dropped.
void sort_terms(Dpol* P, UI32 n) {
  for (UI32 i = 0; i < n; i++) sort_terms_desc(P[i]->monos, P[i]->nb_terms, swap_residues, P[i]);
}

// The basis of F in the degree order on all variables (no first block).
UI32 drl_basis(Dpol* F, UI32 n, Dpol* out, double* t) {
  want_automatique = 0;
  nb_of_renormed = 0;
  want_mingbasis_strong = 1;
  var_second_block = 0;
  set_Expos(real_nb_of_affine_variables);
  sort_terms(F, n);
  want_rr = 0;
  double t1 = 0;
  UI32 k = traced_gbasis(F, n, out, &t1);
  *t += t1;
  return k;
}

// A copy of p (header, residues, monomial entries) in the other zone.
Dpol to_other_zone(Dpol p) {
  QUARN(swap_zone)();
  Dpol q = new_Dpol_raw(p->nb_terms);
  for (UI32 w = 0; w < 7; w++) q->w[w] = p->w[w];
  for (UI32 t = 0; t < p->nb_terms; t++) q->monos[t] = p->monos[t];
  // A zero polynomial (a normal form in the ideal) has no residue arrays.
  for (UI32 k = 0; k < QUARN(vectorize) && p->nb_terms; k++)
    std::memcpy(coefs(q)[k], coefs(p)[k], sizeof(Dom) * p->nb_terms);
  QUARN(swap_zone)();
  return q;
}

void settle(Dpol* out, UI32 r) {
  for (UI32 i = 0; i < r; i++) out[i] = to_other_zone(out[i]);
}

// Whether a normal form that joins the basis has a nonzero leading residue
// modulo every prime.  The residues of one prime are that prime's normal
// form, and the terms those of any prime: a leading residue 0 means that
// the normal form leads lower modulo that prime than modulo another.
// When the basis has one shape for every prime, the normal form modulo a
// prime is the rational one reduced, whose leading coefficient that prime
// then divides: the prime is unlucky, and it is noted for the driver,
// which runs the pass again without it.
bool leads_for_every_prime(Dpol q) {
  for (UI32 k = 0; k < QUARN(vectorize) && q->nb_terms; k++)
    if (coefs(q)[k][0] == 0) {
      note_unlucky_prime(QUARN(Primes)[k], "non inversible pour p=%lu!\n", (unsigned long)QUARN(Primes)[k]);
      return false;
    }
  return true;
}

// The square-free minimal polynomial out[0] is reduced by the basis (with
// the localising polynomials T) and added to it; the lex basis of the
// ideal so enlarged replaces out.
UI32 radical_step(Dpol* W, UI32 k, Dpol* out, Dpol* T, UI32 nT, double* t) {
  QUARN(Stderr)("Compute NF minpoly\n");
  if (nT > 0) QUARN(Stderr)("Localilisation by %d polynomes\n", (int)nT);
  lib_normalForm(out, 1, W, k, T, nT, 1, W + k);
  if (unlucky_prime) return 0;  // (the pass runs again)
  W[k] = W[k + 1];
  if (!leads_for_every_prime(W[k])) return 0;  // (the pass runs again)
  UI32 m = k;
  if (W[k]->nb_terms > 0) {
    QUARN(Stderr)("Reduction a done <>0\n");
    m = k + 1;
  } else {
    QUARN(Stderr)("ne rajoute pas de polynome\n");
  }
  for (UI32 i = 0; i < m; i++) homogenous_Dpol(W[i]);
  QUARN(Stderr)("Recompute DRL avec %d pols ...\n", (int)m);
  UI32 k2 = drl_basis(W, m, W + m, t);
  if (unlucky_prime) return 0;  // (the pass runs again: see universal)
  QUARN(Stderr)("Recompute RR avec %d pols ...\n", (int)k2);
  double t1 = 0;
  return fast_chg_order(W + m, k2, out, &t1, 1, 0);
}

UI32 lex_path(Dpol* W, UI32 k, Dpol* out, Dpol* T, UI32 nT, double* t, int sqfr, int minpol, double t0) {
  want_state_percent = 0;
  QUARN(Stderr)("Compute RR avec %d pols ...\n", (int)k);
  double t1 = 0;
  UI32 r = fast_chg_order(W, k, out, &t1, sqfr, want_radical_strategy ? 1 : minpol);
  if (unlucky_prime) return 0;  // (the pass runs again)
  if (want_pipe2) QUARN(Stderr)("#C Second step time %.2f sec\n", t1);
  if (want_radical_strategy) r = radical_step(W, k, out, T, nT, t);
  if (unlucky_prime) return 0;  // (the pass runs again)
  QUARN(Stderr)("#C a faire: %d\n", (int)r);
  settle(out, r);
  if (!minpol) {
    QUARN(Stderr)("#C avant rr\n");
    apply_rr(out, r);
    QUARN(Stderr)("#C apres rr\n");
  }
  if (want_pipe2) QUARN(Stderr)("#C Third step time (total) %.2f sec\n", QUARN(cpu)() - t0);
  return r;
}

// Kind 6: the pairs (multiplier, normal form) of the targets T.  Kind 7:
// the basis of W together with the nonzero normal forms (the multipliers,
// constants, are not equations of the ideal).
UI32 normal_form_path(Dpol* W, UI32 k, Dpol* out, Dpol* T, UI32 nT, double* t) {
  double t0 = QUARN(cpu)();
  if (!want_add_equations) {
    UI32 r = normalForm(T, nT, W, k, out);
    if (want_pipe2) QUARN(Stderr)("#C Second step time %.2f sec\n", QUARN(cpu)() - t0);
    settle(out, r);
    return r;
  }
  Dpol* nf = W + k;
  UI32 pairs = normalForm(T, nT, W, k, nf);
  if (want_pipe2) QUARN(Stderr)("#C Second step time %.2f sec\n", QUARN(cpu)() - t0);
  UI32 r = k;
  for (UI32 j = 1; j < pairs; j += 2)
    if (nf[j]->nb_terms > 0) W[r++] = nf[j];
  for (UI32 i = k; i < r; i++)
    if (!leads_for_every_prime(W[i])) return 0;  // (the pass runs again)
  QUARN(Stderr)("Add:");
  for (UI32 i = 0; i < k; i++) homogenous_Dpol(W[i]);
  for (UI32 i = k; i < r; i++) QUARN(Stderr)(" %d", (int)homogenous_Dpol(W[i]));
  QUARN(Stderr)("\n");
  want_automatique = 1;
  double t1 = 0;
  r = traced_gbasis(W, r, out, &t1);
  *t += t1;
  want_automatique = 0;
  if (want_pipe2) QUARN(Stderr)("#C Second 3rt time %.2f sec\n", t1);
  return r;
}

UI32 universal(Dpol* F, UI32 n, Dpol* out, Dpol* T, UI32 nT, double* t, int sqfr, int minpol, bool nf) {
  double t0 = QUARN(cpu)();
  traced_call = 0;
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  Dpol* W = zalloc<Dpol>(kWork);
  int raw = QUARN(want_raw_output);
  QUARN(want_raw_output) = 1;
  QUARN(want_lift) = 0;
  want_state_percent = 1;
  UI32 k = drl_basis(F, n, W, t);
  sort_terms(T, nT);
  want_automatique = 0;
  if (want_pipe2) QUARN(Stderr)("\n#C First step time %.2f sec\n", QUARN(cpu)() - t0);
  if (2 * nT + k + 2 > kWork) QUARN(Fatal)("gbasis_universal_cmd: %u polynomials exceed the work table\n", k + 2 * nT);
  // A pass that met an unlucky prime runs again without it: the change of
  // ordering or the normal forms would work on residues that disagree.
  UI32 r = 0;
  if (!unlucky_prime) r = nf ? normal_form_path(W, k, out, T, nT, t) : lex_path(W, k, out, T, nT, t, sqfr, minpol, t0);
  QUARN(restore_GC_state)(&mark);
  QUARN(want_raw_output) = raw;
  QUARN(want_lift) = 1;
  return r;
}

// The count of a descriptor: between 0 and n.
UI32 checked_count(QUARN_Comp_Desc D, UI32 n) {
  if (D->_nb < 0 || (UI32)D->_nb > n)
    QUARN(Fatal)("%s: the count %d is not between 0 and the %u inputs\n", compute_kind_name(D->_compute), D->_nb, n);
  return (UI32)D->_nb;
}

}  // namespace

namespace {
INT* denominators = nullptr;  // zone 3, one per result of a kind-6 computation
UI32 denominator_count = 0;

bool wants_denominator(QUARN_Comp_Desc D, UI32 i) {
  return D->_compute == QUARN_COMPUTE_GBASIS_NF && (i & 1) && i < denominator_count;
}
}  // namespace

void start_denominators(QUARN_Comp_Desc D, UI32 count) {
  denominator_count = 0;
  if (D->_compute != QUARN_COMPUTE_GBASIS_NF) return;
  denominators = static_cast<INT*>(alloc_in_zone3(sizeof(INT) * (count ? count : 1)));
  swap_zone3();
  for (UI32 i = 0; i < count; i++) denominators[i] = QUARN(cINT_I32)(1);
  swap_zone3();
  denominator_count = count;
}

INT* denominator_slot(QUARN_Comp_Desc D, UI32 i, INT* den) { return wants_denominator(D, i) ? den : nullptr; }

void keep_denominator(QUARN_Comp_Desc D, UI32 i, INT* den, int lifted) {
  if (!lifted || !wants_denominator(D, i)) return;
  swap_zone3();
  glisser_INTs(den, 1);
  swap_zone3();
  denominators[i] = *den;
}

const INT* lifted_denominator(QUARN_Comp_Desc D, UI32 i) { return wants_denominator(D, i) ? &denominators[i] : nullptr; }

void apply_denominators(QUARN_Comp_Desc D, Dpol_INT* R, UI32 count) {
  for (UI32 i = 1; i < count; i += 2) {
    if (!wants_denominator(D, i) || R[i - 1]->nb_terms == 0) continue;
    QUARN(see_INT)(denominators[i]);
    QUARN(Output)("\n");
    cells(R[i - 1])[0] = denominators[i];
  }
}

UI32 gbasis_universal_cmd(Dpol* F, UI32 n, Dpol* out, Dpol* T, UI32 nT, double* t, int sqfr, int minpol) {
  return universal(F, n, out, T, nT, t, sqfr, minpol, nT > 0 && !want_radical_strategy);
}

UI32 compute_library_kind(QUARN_Comp_Desc D, Dpol* F, UI32 n, Dpol* out, double* t) {
  // The radical strategy belongs to kinds 8 and 9 only.
  want_radical_strategy = 0;
  switch (D->_compute) {
    case QUARN_COMPUTE_RRFORM:
      return universal(F, n, out, nullptr, 0, t, 0, 0, false);
    case QUARN_COMPUTE_RRFORM_SQFR:
      return universal(F, n, out, nullptr, 0, t, 1, 0, false);
    case QUARN_COMPUTE_MINPOLY:
      return universal(F, n, out, nullptr, 0, t, 0, 1, false);
    case QUARN_COMPUTE_MINPOLY_SQFR:
      return universal(F, n, out, nullptr, 0, t, 1, 1, false);
    case QUARN_COMPUTE_GBASIS_NF:
    case QUARN_COMPUTE_GBASIS_NF_RECOMPUTE: {
      UI32 nb = checked_count(D, n);
      want_add_equations = D->_compute == QUARN_COMPUTE_GBASIS_NF_RECOMPUTE;
      return universal(F + nb, n - nb, out, F, nb, t, 0, 0, true);
    }
    case QUARN_COMPUTE_RADICAL_STRATEG1:
      want_radical_strategy = 1;
      return universal(F, n, out, nullptr, 0, t, 1, 1, false);
    case QUARN_COMPUTE_RADICAL_STRATEG2: {
      want_radical_strategy = 1;
      QUARN(Stderr)("call gbasis_universal_cmd\n");
      UI32 nb = checked_count(D, n);
      return universal(F, n - nb, out, F + n - nb, nb, t, 1, 0, false);
    }
    default:
      return 0;
  }
}

}  // namespace QUARN_NS
}  // namespace quarn
