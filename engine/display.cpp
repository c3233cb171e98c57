// Text display of engine polynomials: the forms common to both builds.
#include "display.h"

#include "api.h"
#include "expos.h"
#include "messages.h"
#include "residues.h"
#include "zones.h"

namespace quarn {
inline namespace QUARN_NS {

int want_alternate_vars = 0;
int want_reynolds = 0;
int want_true_display = 1;
int want_leading = 0;
int want_last_coeff_only = 0;
I32 want_trunc_display_min = -1;
I32 want_trunc_display_max = -1;
int want_collect = 0;
int want_binary = 0;
UI32 want_output_float = 0;
int want_raw_strict = 0;
I32 want_raw_explicit = -1;
I32 want_raw_explicit_start = -1;
int want_raw_reverse_order = 0;
int want_raw_param = 0;
int want_output_is_bad = 0;
const char* pending_display = nullptr;
int offset_is_on = 1;

namespace {

// Variables a monomial shows: the homogenising one too with want_true_display.
UI32 shown_variables() { return nb_of_affine_variables + (want_true_display ? 1 : 0); }

// An index past the name table, or an entry without a name, shows as "?", so a factor is still
// printed for it.
const char* variable_name(UI32 j) {
  const char* name = j < kMaxVariables ? Liste_variables[j] : nullptr;
  return name ? name : "?";
}

// One factor x_j^x (x > 0), by name or by index.
void see_factor(UI32 j, UI32 x, bool tex) {
  if (want_alternate_vars) {
    if (x == 1)
      QUARN(Output)("e%u", j);
    else
      QUARN(Output)(tex ? "e%u^{%u}" : "e%u^%u", j, x);
  } else {
    const char* name = variable_name(j);
    if (x == 1)
      QUARN(Output)("%s", name);
    else
      QUARN(Output)(tex ? "%s^{%u}" : "%s^%u", name, x);
  }
}

// The exponents of a polynomial's monomial entry: one word past the object
// when entries carry their header word.
const UI32* entry_object(const UI32* m) { return offset_is_on ? m : m - 1; }

// The second-block part of a monomial (collected display).
void see_second_block(const UI32* m) {
  // entry_object gives the address of the header word in both layouts, so adding one lands on the
  // exponents whether or not offset_is_on is set.
  const UI32* e = entry_object(m) + 1;
  UI32 n = shown_variables();
  bool any = false;
  for (UI32 j = var_second_block; j < n; j++) {
    UI32 x = extraire_Expos(e, j);
    if (!x) continue;
    if (any) QUARN(Output)("*");
    see_factor(j, x, false);
    any = true;
  }
  // The "1" stands for a monomial with no variable in the second block, so that the product sign
  // after a coefficient still has a right-hand factor.
  if (!any) QUARN(Output)("1");
}

// The stream the raw words of the binary form go to: the engine's output
// stream, or standard output when none is set (on the host path the
// engine's stream is unset and its text goes through the host).
FILE* binary_stream() { return QUARN(output) ? QUARN(output) : stdout; }

// Writes one 4-byte word per prime in the machine's byte order, after a "{" and with no separator,
// closing brace or product sign. A reader must therefore know the number of primes to find where
// the monomial begins.
void see_binary_coeff(Dpol p, UI32 i, int first) {
  if (!first) display_plus();
  QUARN(Output)("{");
  FILE* f = binary_stream();
  for (UI32 k = 0; k < QUARN(vectorize); k++) {
    UI32 w = coefs(p)[k][i];
    std::fwrite(&w, sizeof w, 1, f);
  }
}

// The residues of a raw coefficient: want_raw_explicit of them from
// want_raw_explicit_start, or all of them, kept inside the batch.
void raw_span(UI32* start, UI32* count) {
  UI32 np = QUARN(vectorize);
  *start = 0;
  *count = np;
  // Start is clamped before count, so the subtraction cannot wrap. With 5 primes, a start of 3 and
  // 4 residues wanted, count becomes 2; a start of 7 becomes 5 and leaves count 0.
  if (want_raw_explicit >= 1) {
    *start = want_raw_explicit_start > 0 ? (UI32)want_raw_explicit_start : 0;
    if (*start > np) *start = np;
    *count = (UI32)want_raw_explicit;
    if (*count > np - *start) *count = np - *start;
  }
}

void see_raw_coeff(Dpol p, UI32 i, int first) {
  UI32 start, count;
  raw_span(&start, &count);
  bool bracket = want_raw_strict || (QUARN(vectorize) > 1 && want_raw_explicit != 1);
  if (!first) display_plus();
  if (bracket) QUARN(Output)(want_tesk_syntax ? "[[" : "<");
  int shown = 1;
  for (UI32 t = 0; t < count; t++) {
    // Reversal stays inside the chosen span: with start 1 and count 3 the residues come out as 3,
    // 2, 1.
    UI32 k = want_raw_reverse_order ? start + count - 1 - t : start + t;
    if (t) QUARN(Output)(want_tesk_syntax ? "," : " ");
    // Keeps the answer for the last residue printed; when it is 0 the product sign below is left
    // out. An empty span leaves it at 1.
    shown = see_Dom(coefs(p)[k][i]);
  }
  if (bracket) QUARN(Output)(want_tesk_syntax ? "]]" : ">");
  if (shown) display_times();
}

}  // namespace

void display_plus() { QUARN(Output)(TeX ? " $+$ " : "+"); }
void display_times() { QUARN(Output)(TeX ? " $\\times$ " : "*"); }
void display_zero() { QUARN(Output)(TeX ? " $0$ " : "0"); }

void report_bad_output() {
  if (want_see_if_output_is_bad && want_see_if_output_is_bad_first) {
    want_see_if_output_is_bad_first = 0;
    QUARN(Stderr)("!\n");
  }
}

// For 10 terms with a maximum of 6 and a minimum of 2 the range is [2, 6). If want_last_coeff_only
// is set as well, last_wins gives [5, 6), while without it the minimum overrides and [2, 6) stays.
DisplayRange display_range(UI32 nb_terms, bool last_wins) {
  DisplayRange r;
  r.count = want_leading ? (nb_terms ? 1 : 0) : nb_terms;
  UI32 u = r.count;
  if (want_trunc_display_max >= 0 && (UI32)want_trunc_display_max < u) u = (UI32)want_trunc_display_max;
  // Signed and wider than UI32, so that u - 1 with u = 0 gives -1, which is caught below, instead
  // of a huge index.
  long long first = 0;
  if (last_wins) {
    if (want_last_coeff_only)
      first = (long long)u - 1;
    else if (want_trunc_display_min >= 0)
      first = want_trunc_display_min;
  } else {
    if (want_last_coeff_only) first = (long long)u - 1;
    if (want_trunc_display_min >= 0) first = want_trunc_display_min;
  }
  r.end = u;
  // A start outside the range gives first == end, an empty range, while count stays nonzero.
  // see_Dpol relies on this to tell a zero polynomial from a window that shows no term.
  r.first = first < 0 || first >= (long long)u ? u : (UI32)first;
  return r;
}

void see_Expos2(const UI32* e, int header) {
  if (!e) {
    QUARN(Output)(TeX ? " $1$ " : want_reynolds ? "R(1)" : "1");
    return;
  }
  if (header) e++;
  if (TeX) QUARN(Output)("$");
  UI32 n = shown_variables();
  bool any = false;
  for (UI32 j = 0; j < n; j++) {
    UI32 x = extraire_Expos(e, j);
    if (!x) continue;
    if (!any) {
      if (want_reynolds) QUARN(Output)("R(");
    } else {
      QUARN(Output)(TeX ? "\\," : "*");
    }
    see_factor(j, x, TeX != 0);
    any = true;
  }
  if (any) {
    if (want_reynolds) QUARN(Output)(")");
  } else {
    QUARN(Output)("1");
  }
  if (TeX) QUARN(Output)("$");
}

void see_Expos(const UI32* e) { see_Expos2(e, 0); }

// The code c is first turned into a slot, and the slot then gives the monomial. An index out of
// range at either step prints nothing.
void see_Expos_Table(UI32 c, const HashTable* T) {
  if (c >= T->size) return;
  UI32 slot = T->slot_of_code[c];
  if (slot >= T->size) return;
  see_Expos2(T->s[slot].mono, 0);
}

void see_local_Expos(UI32 b, const HashTable* T, UI32 c) {
  // c < b is tested first because the unsigned difference c - b would wrap.
  if (c < b || c - b >= T->size) return;
  UI32 slot = T->slot_of_code[c - b];
  if (slot >= T->size) return;
  const UI32* m = T->s[slot].mono;
  // Stepping back one word and asking for a header reaches the same exponents as m itself. Null is
  // passed on as null, since it must print as 1.
  see_Expos2(m ? m - 1 : nullptr, 1);
}

void see_Dpol(Dpol p) {
  QUARN(Output)("f%u = ", (unsigned)p->w[kNumber]);
  DisplayRange r = display_range(p->nb_terms, false);
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  Expos block = want_collect ? Quarn_new_Expos() : nullptr;
  QUARN(want_small) = 0;
  if (!r.count) {
    display_zero();
  } else if (!want_binary && !QUARN(want_raw_output) && want_secure) {
    secure_see_Dpol_1(p);
  } else {
    for (UI32 i = r.first; i < r.end; i++) {
      int first = i == r.first;
      const UI32* m = p->monos[i];
      if (want_collect) {
        if (first) {
          QUARN(Output)("(");
          // block holds the first-block monomial of the open group, which is printed only when the
          // group closes. First blocks A, A, B give "(..)*A+(..)*B". Only neighbouring terms are
          // compared, so a first block that comes back later opens a new group.
          copy_block1_Expos(block, entry_object(m));
        } else if (!equal_block1_Expos(entry_object(m), block)) {
          QUARN(Output)(")*");
          see_Expos(block);
          QUARN(Output)("+(");
          copy_block1_Expos(block, entry_object(m));
        }
      }
      if (!TeX) {
        if (want_binary)
          see_binary_coeff(p, i, first);
        else if (!QUARN(want_raw_output))
          see_lifted_coeff(p, i, first);
        else
          see_raw_coeff(p, i, first);
      }
      if (want_collect)
        see_second_block(m);
      else
        see_Expos2(m, offset_is_on);
    }
    // Closes the last group, which no later term closes. An empty range never opened a
    // parenthesis, hence the test.
    if (want_collect && r.first < r.end) {
      QUARN(Output)(")*");
      see_Expos(block);
    }
  }
  kill_Expos(block);
  QUARN(restore_GC_state)(&mark);
}

void display_univ(const UI32* A, UI32 d, UI32 s, UI32 np, const char* name, const UI32* m) {
  if (!name) name = "?";
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  // Scratch space for the residues of one coefficient, refilled for each term; it has at least one
  // word even when np is 0.
  UI32* r = zalloc<UI32>(np ? np : 1);
  int first = 1;
  // The decrement sits in the test, so the unsigned k runs from d down to 0 and stops without
  // passing below it.
  for (UI32 k = d + 1; k-- > 0;) {
    if (A[k] == 0) continue;
    // The cast makes the product j * s in std::size_t, so it does not wrap at 32 bits. With s = 3
    // and np = 2, the residues of degree 1 are A[1] and A[4].
    for (UI32 j = 0; j < np; j++) r[j] = A[k + (std::size_t)j * s];
    if (want_raw_param) {
      if (!first) QUARN(Output)("+");
      if (want_tesk_syntax) {
        QUARN(Output)("[");
        for (UI32 j = 0; j < np; j++) QUARN(Output)(j + 1 < np ? "%u," : "%u", r[j]);
        QUARN(Output)("]");
      } else {
        QUARN(Output)("<");
        for (UI32 j = 0; j < np; j++) QUARN(Output)("%u ", r[j]);
        QUARN(Output)(">");
      }
      if (k > 0) QUARN(Output)("*");
    } else {
      see_lifted_univ_coeff(r, np, k, first);
    }
    // The coefficient brings its own product sign only when k > 0. With m given, k = 2 therefore
    // prints "x^2*" and k = 1 prints "x*", while k = 0 has to add the "*" between coefficient and
    // monomial here.
    if (k > 1) {
      QUARN(Output)(m ? "%s^%u*" : "%s^%u", name, k);
    } else if (k == 1) {
      QUARN(Output)(m ? "%s*" : "%s", name);
    } else if (m) {
      QUARN(Output)("*");
    }
    if (m) see_Expos2(m, 1);
    first = 0;
  }
  // A polynomial without terms still shows its value.
  if (first) QUARN(Output)("0");
  QUARN(restore_GC_state)(&mark);
}

}  // namespace QUARN_NS
}  // namespace quarn
