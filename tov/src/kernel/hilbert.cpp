// Hilbert series of monomial ideals: the recursive splitting, the numerator
// arithmetic, the reduction, the text and channel forms.
#include "src/kernel/hilbert.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "admin/options.h"
#include "admin/report.h"

// Computes the numerator of the Hilbert series of a monomial ideal, given as a chain of exponent
// vectors, and divides it by 1 - T to find dimension and degree. finish_Hilbert makes the
// generators minimal, runs the recursion Hilbert and hands the result to Hilb_reduc. Hilbert
// consumes its chain: it solves simple ideals directly, multiplies the results of parts without
// common variables, and otherwise splits on a pivot monomial and adds. Numerators are chains of
// terms in increasing degree behind a head cell, with null for zero. Counters and scratch arrays
// are global, so two computations cannot overlap.
I32 count = 0;
// Number of pivot splits; pourf_v counts the product splits. finish_Hilbert resets both before the
// recursion.
I32 pourf_h = 0;
I32 pourf_v = 0;
I32 verboselevel = 1;
int hilbert_nb_var = 0;

namespace {

int nvars() { return hilbert_nb_var; }

// Two 16-bit exponents share a word, the odd-numbered variable in the upper half. For i = 3 the
// word is e[1] and the shift 16. The mask keeps the neighbouring exponent unchanged.
void set_exp(cogen* g, int i, unsigned v) {
  Order_Word* e = g->val();
  const int shift = (i & 1) * 16;
  const std::uint32_t w = static_cast<std::uint32_t>(e[i >> 1]);
  e[i >> 1] = static_cast<Order_Word>((w & ~(0xFFFFu << shift)) | ((v & 0xFFFFu) << shift));
}

// b divides a: no halfword of the difference borrowed.
bool divides(const cogen* b, const cogen* a) {
  // Whole words are subtracted, two exponents at a time. With exponents below 0x8000, bit 15 of a
  // halfword is set exactly when its difference is negative: 3 - 5 gives 0xFFFE. A borrow can
  // disturb the upper half, but then the lower half has already shown the failure.
  for (int k = staircase_words() - 1; k >= 0; --k)
    if (((static_cast<std::uint32_t>(a->val()[k]) - static_cast<std::uint32_t>(b->val()[k])) & 0x80008000u) != 0)
      return false;
  return true;
}

constexpr long long MAX_DEGREE = 0xFFFF;

// A value that does not fit its field ends the computation.  Inside a
// driver its message goes up to the driver, which reports it (the cells in
// use are left to the pools, which start afresh with the next
// computation); elsewhere it is a fatal error at once.
struct Overflow {
  char text[96];
};

bool driver_running = false;

struct Driver_Running {
  Driver_Running() { driver_running = true; }
  ~Driver_Running() { driver_running = false; }
  Driver_Running(const Driver_Running&) = delete;
  Driver_Running& operator=(const Driver_Running&) = delete;
};

[[noreturn]] void overflow(const char* what, long long v, int bits) {
  Overflow o;
  std::snprintf(o.text, sizeof o.text, "Hilbert series: %s %lld does not fit in %d bits", what, v, bits);
  if (!driver_running) Fatal("%s\n", o.text);
  throw o;
}

// Degrees and coefficients are checked where they are stored.
UI16 checked_degree(long long d) {
  if (d < 0 || d > MAX_DEGREE) overflow("degree", d, 16);
  return static_cast<UI16>(d);
}

I32 checked_coef(long long c) {
  if (c < INT32_MIN || c > INT32_MAX) overflow("coefficient", c, 32);
  return static_cast<I32>(c);
}

// The two scratch arrays of the recursion (the exponents of the pure
// powers, the variable counts).  Each level uses them only before it
// recurses, so one pair serves the whole recursion.
std::vector<int> pure_exp;
std::vector<int> var_count;

// --- numerators ------------------------------------------------------------

Hilb_Poly new_term(UI16 degre, I32 coef) {
  Hilb_Poly t = new_Hilb_Poly();
  t->degre = degre;
  t->coef = coef;
  t->_rest = nullptr;
  return t;
}

// The head cell carries no term, and the arithmetic starts at its _rest. It gives insertion before
// the first term a predecessor to link from. The numerator 1 is a head followed by the term (0,
// 1).
Hilb_Poly head() { return new_term(0, 0); }

// c T^e as a numerator.
Hilb_Poly monomial(UI16 e, I32 c) {
  Hilb_Poly h = head();
  h->_rest = new_term(e, c);
  return h;
}

// The zero numerator for a head cell without terms.
Hilb_Poly normalize(Hilb_Poly p) {
  if (p != nullptr && p->_rest == nullptr) {
    free_Hilb_Poly(p);
    return nullptr;
  }
  return p;
}

// a (T^lo - T^hi); consumes a.
Hilb_Poly times_binomial(Hilb_Poly a, long long lo, long long hi) {
  // The copy must be taken first, because simple_mul_Hilb_Poly_d changes its argument in place.
  // With a = 1, lo = 1 and hi = 3 the result is T - T^3.
  Hilb_Poly b = simple_mul_Hilb_Poly_d(duplicate_Hilb_Poly(a), checked_degree(hi), -1);
  return add_Hilb_Poly_dd(simple_mul_Hilb_Poly_d(a, checked_degree(lo), 1), b);
}

// --- generators ------------------------------------------------------------

bool is_unit(const cogen* g) {
  const Order_Word* e = g->val();
  for (int k = 0; k < staircase_words(); ++k)
    if (e[k] != 0) return false;
  return true;
}

bool shares_variable(const cogen* a, const cogen* b) {
  const int n = nvars();
  for (int i = 0; i < n; ++i)
    if (extraire_exp(a, i) != 0 && extraire_exp(b, i) != 0) return true;
  return false;
}

// The copy is a chain of one, whatever followed g, and belongs to the caller.
cogen* copy_generator(const cogen* g) {
  cogen* r = copy_one_staircase(const_cast<cogen*>(g));
  r->_rest = nullptr;
  return r;
}

// Appends g to the chain ended by *tail.
void push_back(cogen**& tail, cogen* g) {
  *tail = g;
  // The tail moves on to the link inside g, which still holds its old value. Callers therefore
  // have to close the chain themselves after the last append.
  tail = &g->_rest;
}

// Moves each generator of s into a or b, keeping their order; `to_a` picks.
template <class F>
void partition(staircase s, staircase& a, staircase& b, F to_a) {
  cogen** ta = &a;
  cogen** tb = &b;
  while (s != nullptr) {
    cogen* next = s->_rest;
    push_back(to_a(s) ? ta : tb, s);
    s = next;
  }
  *ta = nullptr;
  *tb = nullptr;
}

// N(B) N(A) for a product split into A and B; res is no longer needed.
Hilb_Poly product_split(staircase a, staircase b, Hilb_Poly res) {
  // Neither part may be empty: Hilbert returns null for an empty chain, and the product would then
  // be zero. The callers choose their conditions so that both parts receive a generator.
  free_all_Hilb_Poly(res);
  ++pourf_v;
  Hilb_Poly hb = Hilbert(b);
  return mul_Hilb_Poly_dd(hb, Hilbert(a));
}

template <class F>
Hilb_Poly split_product(staircase s, Hilb_Poly res, F to_a) {
  staircase a = nullptr, b = nullptr;
  partition(s, a, b, to_a);
  return product_split(a, b, res);
}

// The variable groups of s: chains of merged supports.  Null when a group
// holds every variable (no split is possible); otherwise the groups, the
// last formed first.
staircase variable_groups(staircase s) {
  staircase groups = nullptr;
  // The groups found so far have pairwise disjoint supports. A new generator absorbs those it
  // touches, and one pass is enough, since an absorbed group shares nothing with the groups
  // already passed. With groups {x} and {y}, the generator xy leaves the single group {x, y}.
  for (cogen* g = s; g != nullptr; g = g->_rest) {
    cogen* m = copy_generator(g);
    for (cogen** at = &groups; *at != nullptr;) {
      cogen* grp = *at;
      if (shares_variable(grp, m)) {
        // Writing the result over m works because sup_exp reads both exponents of a variable
        // before storing the maximum.
        sup_exp(m, grp, m);
        *at = free_staircase(grp);
      } else {
        at = &grp->_rest;
      }
    }
    if (all_variables_are_here(m->val())) {
      free_staircase(m);
      free_all_staircase(groups);
      return nullptr;
    }
    m->_rest = groups;
    groups = m;
  }
  return groups;
}

// The pivot split with p = x, the variable `x`: J gets the generators
// without x, K the others divided by x, and the generators of J that no
// element of K free of x divides.
void split_on_variable(staircase s, int x, staircase& j, staircase& k) {
  // Cells of s are reused, with the exponent of x lowered in place. For s = x^2, xy, y^3 this
  // gives J = y^3 and K = x, y; y^3 is not copied into K because y divides it.
  cogen** tj = &j;
  cogen** tk = &k;
  while (s != nullptr) {
    cogen* next = s->_rest;
    const unsigned e = extraire_exp(s, x);
    if (e == 0) {
      push_back(tj, s);
    } else {
      set_exp(s, x, e - 1);
      push_back(tk, s);
    }
    s = next;
  }
  *tj = nullptr;
  *tk = nullptr;
  // With J empty there is nothing to add to K.
  if (j == nullptr) return;
  staircase kept = nullptr;
  cogen** tail = &kept;
  for (cogen* h = j; h != nullptr; h = h->_rest) {
    bool divisible = false;
    // A quotient that still contains x cannot divide a generator without x. Nor can a generator of
    // J divide a quotient, because it would then divide the original generator. K thus stays
    // minimal without sorting, provided s was minimal.
    for (cogen* q = k; q != nullptr && !divisible; q = q->_rest) divisible = extraire_exp(q, x) == 0 && divides(q, h);
    if (!divisible) push_back(tail, copy_generator(h));
  }
  *tail = k;
  k = kept;
}

// The pivot split for a pivot of degree 2 or more: J gets the generators
// that p does not divide, K the quotients g / gcd(g, p), sorted and
// minimised.
void split_on_pivot(staircase s, const cogen* p, staircase& j, staircase& k) {
  cogen** tj = &j;
  cogen** tk = &k;
  while (s != nullptr) {
    cogen* next = s->_rest;
    // soustract returns its own argument when s and p have no common variable. The quotient is
    // then s itself, and K needs a separate copy because the cell goes to J.
    cogen* q = soustract(s, p);
    if (q == s) {
      push_back(tj, s);
      push_back(tk, copy_generator(s));
    } else if (divides(p, s)) {
      // A multiple of p adds nothing to J, which Hilbert later completes with p itself. Just its
      // quotient is kept.
      free_staircase(s);
      push_back(tk, q);
    } else {
      push_back(tj, s);
      push_back(tk, q);
    }
    s = next;
  }
  *tj = nullptr;
  *tk = nullptr;
  // Different generators can have equal or dividing quotients, so K must be made minimal again,
  // and minimiser needs the order by degree.
  trier_escalier(k);
  k = minimiser(k);
}

bool is_minimal(staircase s) {
  // Compares all pairs in both directions, so the chain may be in any order. A repeated generator
  // counts as not minimal.
  for (cogen* a = s; a != nullptr; a = a->_rest)
    for (cogen* b = a->_rest; b != nullptr; b = b->_rest)
      if (divides(b, a) || divides(a, b)) return false;
  return true;
}

// The merge of the sorted runs [lo, mid - 1] and [mid, hi], the right one
// reversed into the scratch array so that its two ends meet.
void interclasser(tab_poly t, std::vector<cogen*>& aux, int lo, int mid, int hi) {
  for (int i = lo; i < mid; ++i) aux[i] = t[i];
  for (int i = mid; i <= hi; ++i) aux[i] = t[hi + mid - i];
  int i = lo, j = hi;
  // No test for an exhausted run is needed. When one index crosses into the other run it meets
  // that run's largest element, and the comparison keeps taking from the correct end. On equal
  // degrees the right run goes first, so the sort is not stable.
  for (int k = lo; k <= hi; ++k) t[k] = degree_cogen(aux[i]) < degree_cogen(aux[j]) ? aux[i++] : aux[j--];
}

void tri_fusion(tab_poly t, std::vector<cogen*>& aux, int lo, int hi) {
  if (lo >= hi) return;
  // mid is the first index of the right half. For lo = 0 and hi = 1 it is 1, so both halves are
  // non-empty and shorter than the whole, and the recursion ends.
  const int mid = lo + (hi - lo + 1) / 2;
  tri_fusion(t, aux, lo, mid - 1);
  tri_fusion(t, aux, mid, hi);
  interclasser(t, aux, lo, mid, hi);
}

}  // namespace

// ---------------------------------------------------------------------------
// Generators.

cogen* new_staircase_qmr() {
  cogen* g = new_staircase();
  g->degre = 0;
  // All words are cleared, including a half that no variable uses, because is_unit and divides
  // look at whole words. The link _rest is left for the caller to set.
  for (int k = 0; k < staircase_words(); ++k) g->val()[k] = 0;
  return g;
}

void ranger_exp(cogen* g, unsigned e, int i) {
  // The test must come before set_exp, which keeps just the low 16 bits of its value.
  if (e > TOV_MAX_EXPONENT) Fatal("Exponent %u of variable %d is too large (at most %u)\n", e, i + 1, TOV_MAX_EXPONENT);
  set_exp(g, i, e);
}

int degree_cogen(const cogen* g) {
  const int n = nvars();
  int d = 0;
  for (int i = 0; i < n; ++i) d += static_cast<int>(extraire_exp(g, i));
  return d;
}

// Returns the index of the single variable present and stores its exponent in e. Both a mixed
// monomial and the monomial 1 give -1 and leave e untouched, so e may be read only after a result
// of 0 or more.
int is_pure_power(const cogen* g, int& e) {
  const int n = nvars();
  int v = -1;
  for (int i = 0; i < n; ++i) {
    if (extraire_exp(g, i) == 0) continue;
    if (v >= 0) return -1;
    v = i;
  }
  if (v >= 0) e = static_cast<int>(extraire_exp(g, v));
  return v;
}

// Takes the exponent minimum for each variable, which is the gcd. r may be a or b itself, as
// gcd_esc uses it.
cogen* inf_exp(const cogen* a, const cogen* b, cogen* r) {
  const int n = nvars();
  for (int i = 0; i < n; ++i) {
    const unsigned x = extraire_exp(a, i), y = extraire_exp(b, i);
    set_exp(r, i, x < y ? x : y);
  }
  return r;
}

cogen* sup_exp(const cogen* a, const cogen* b, cogen* r) {
  const int n = nvars();
  for (int i = 0; i < n; ++i) {
    const unsigned x = extraire_exp(a, i), y = extraire_exp(b, i);
    set_exp(r, i, x > y ? x : y);
  }
  return r;
}

cogen* gcd_esc(staircase s) {
  // An empty chain yields the monomial 1. In all cases the result is a new cell that the caller
  // owns.
  if (s == nullptr) {
    cogen* r = new_staircase_qmr();
    r->_rest = nullptr;
    return r;
  }
  cogen* r = copy_generator(s);
  for (cogen* g = s->_rest; g != nullptr; g = g->_rest) inf_exp(r, g, r);
  return r;
}

// Computes g / gcd(g, p). For g = x^3 y and p = x^2 z the result is xy. If nothing can be divided
// out, g itself comes back, and split_on_pivot recognises the case by comparing pointers.
cogen* soustract(cogen* g, const cogen* p) {
  const int n = nvars();
  bool divided = false;
  for (int i = 0; i < n && !divided; ++i) divided = extraire_exp(g, i) != 0 && extraire_exp(p, i) != 0;
  if (!divided) return g;
  cogen* q = new_staircase_qmr();
  q->_rest = nullptr;
  for (int i = 0; i < n; ++i) {
    const unsigned x = extraire_exp(g, i), y = extraire_exp(p, i);
    set_exp(q, i, x > y ? x - y : 0);
  }
  return q;
}

// Counts, for each variable, the mixed generators that contain it. The result holds the first
// variable with the highest count in ind, that count in nb, and the number of variables tied for
// it in count.
VAR exam_var(staircase s, int* cnt) {
  const int n = nvars();
  for (int v = 0; v < n; ++v) cnt[v] = 0;
  int e;
  for (cogen* g = s; g != nullptr; g = g->_rest) {
    if (is_pure_power(g, e) >= 0) continue;
    for (int v = 0; v < n; ++v)
      if (extraire_exp(g, v) != 0) ++cnt[v];
  }
  VAR r;
  // Starting below zero lets the first variable win even when its count is 0, which fills in ind
  // and count.
  r.nb = -1;
  for (int v = 0; v < n; ++v) {
    if (cnt[v] > r.nb) {
      r.ind = v;
      r.nb = cnt[v];
      r.count = 1;
    } else if (cnt[v] == r.nb) {
      ++r.count;
    }
  }
  if (r.nb < 0) r.nb = 0;
  return r;
}

staircase choose_monomials(staircase s, const int* cnt, VAR* v) {
  if (v->count > 2) {
    // With more than two tied variables one from the middle is taken: a tie of four gives k = 3,
    // the third tied variable. The choice is written back to v because Hilbert passes v->ind on to
    // split_on_variable.
    const int k = v->count / 2 + 1;
    int seen = 0;
    for (int x = v->ind; x < nvars(); ++x)
      if (cnt[x] == v->nb && ++seen == k) {
        v->ind = x;
        break;
      }
  }
  staircase r = nullptr;
  cogen** tail = &r;
  int e;
  for (cogen* g = s; g != nullptr; g = g->_rest)
    if (is_pure_power(g, e) < 0 && extraire_exp(g, v->ind) != 0) push_back(tail, copy_generator(g));
  *tail = nullptr;
  return r;
}

int all_variables_are_here(const Order_Word* e) {
  const int n = nvars();
  for (int i = 0; i < n; ++i)
    if (((static_cast<std::uint32_t>(e[i >> 1]) >> ((i & 1) * 16)) & 0xFFFFu) == 0) return 0;
  return 1;
}

// The chain must be sorted by increasing degree. Each generator is compared just with those after
// it, and the unit is looked for just in front. Among equal generators the first one stays.
staircase minimiser(staircase s) {
  if (s != nullptr && is_unit(s)) {
    // The unit divides everything: the unit ideal.
    free_all_staircase(s->_rest);
    s->_rest = nullptr;
    return s;
  }
  for (cogen* g = s; g != nullptr; g = g->_rest)
    for (cogen** at = &g->_rest; *at != nullptr;) {
      if (divides(g, *at))
        *at = free_staircase(*at);
      else
        at = &(*at)->_rest;
    }
  return s;
}

void trier_escalier(staircase& s) {
  const int len = size_staircase(s);
  if (len < 2) return;
  std::vector<cogen*> tab(static_cast<size_t>(len));
  std::vector<cogen*> aux(static_cast<size_t>(len));
  int i = 0;
  for (cogen* g = s; g != nullptr; g = g->_rest) tab[i++] = g;  // liste_poly2tab_poly
  tri_fusion(tab.data(), aux, 0, len - 1);
  for (i = 0; i + 1 < len; ++i) tab[i]->_rest = tab[i + 1];  // tab_poly2liste_poly
  tab[len - 1]->_rest = nullptr;
  s = tab[0];
}

// ---------------------------------------------------------------------------
// The recursion.

Hilb_Poly Hilbert(staircase s) {
  // The zero ideal: R itself, whose series is 1 / (1 - T)^n.  (The
  // recursion never splits off an empty part.)
  if (s == nullptr) return monomial(0, 1);
  if (is_unit(s)) {
    free_all_staircase(s);
    return nullptr;
  }
  const int n = nvars();
  if (static_cast<int>(pure_exp.size()) < n) {
    pure_exp.resize(static_cast<size_t>(n));
    var_count.resize(static_cast<size_t>(n));
  }
  int* b = pure_exp.data();
  for (int v = 0; v < n; ++v) b[v] = 0;

  // The pure powers in front, and the pure powers after the first mixed
  // generator up to the second one.
  Hilb_Poly res = monomial(0, 1);
  cogen* g = s;
  cogen* mixed = nullptr;
  for (; g != nullptr; g = g->_rest) {
    int e = 0;
    const int v = is_pure_power(g, e);
    if (v < 0) {
      if (mixed != nullptr) break;
      mixed = g;
      continue;
    }
    b[v] = e;
    res = times_binomial(res, 0, e);
  }
  if (mixed == nullptr) {
    free_all_staircase(s);
    return res;
  }
  if (g == nullptr) {
    // Pure powers P and one mixed generator m: N(P) - T^deg(m) N(P : m).
    Hilb_Poly a = monomial(0, 1);
    long long d = 0;
    for (int v = 0; v < n; ++v) {
      const int av = static_cast<int>(extraire_exp(mixed, v));
      if (av < b[v])
        a = times_binomial(a, av, b[v]);
      else
        d += av;
    }
    free_all_staircase(s);
    return add_Hilb_Poly_dd(res, simple_mul_Hilb_Poly_d(a, checked_degree(d), -1));
  }

  int* cnt = var_count.data();
  VAR var = exam_var(s, cnt);
  if (var.nb <= 1) {
    // Pairwise disjoint mixed generators: the first one with the pure
    // powers of its variables against the rest.
    return split_product(s, res, [mixed](const cogen* h) {
      int e;
      const int v = is_pure_power(h, e);
      return h == mixed || (v >= 0 && extraire_exp(mixed, v) != 0);
    });
  }
  bool isolated = false;
  for (cogen* h = s; h != nullptr && !isolated; h = h->_rest) {
    int e;
    const int v = is_pure_power(h, e);
    isolated = v >= 0 && cnt[v] == 0;
  }
  if (isolated) {
    return split_product(s, res, [cnt](const cogen* h) {
      int e;
      const int v = is_pure_power(h, e);
      return v >= 0 && cnt[v] == 0;
    });
  }
  staircase groups = variable_groups(s);
  if (groups != nullptr && groups->_rest != nullptr) {
    staircase a = nullptr, rest = nullptr;
    partition(s, a, rest, [groups](const cogen* h) { return shares_variable(h, groups); });
    free_all_staircase(groups);
    return product_split(a, rest, res);
  }
  free_all_staircase(groups);

  // The pivot: the gcd of the mixed generators on the chosen variable.
  staircase chosen = choose_monomials(s, cnt, &var);
  cogen* p = gcd_esc(chosen);
  free_all_staircase(chosen);
  const UI16 dp = checked_degree(degree_cogen(p));
  staircase j = nullptr, k = nullptr;
  if (dp == 1)
    split_on_variable(s, var.ind, j, k);
  else
    split_on_pivot(s, p, j, k);
  p->_rest = j;
  j = p;
  free_all_Hilb_Poly(res);
  ++pourf_h;
  Hilb_Poly hk = simple_mul_Hilb_Poly_d(Hilbert(k), dp, 1);
  return add_Hilb_Poly_dd(hk, Hilbert(j));
}

// ---------------------------------------------------------------------------
// Drivers.

void begin_Hilbert(int n) {
  set_Hilbert_vars(n);
  init_Objet_staircase();
  init_Objet_Hilb_Poly();
}

namespace {

// The numerator, the reduced numerator, the dimension and the degree of
// the ideal of s; throws Overflow.
Hilb_Poly numerator_and_reduction(staircase s, Hilb_Poly& red, int& dim, int& deg) {
  Driver_Running running;
  count = 0;
  pourf_v = 0;
  pourf_h = 0;
  // The recursion needs a minimal generating set.
  if (!is_minimal(s)) {
    trier_escalier(s);
    s = minimiser(s);
  }
  const bool talk = verboselevel != 0 && !want_quiet;
  float t = verboselevel != 0 ? delay() : 0.0f;
  Hilb_Poly num = Hilbert(s);
  if (talk) {
    Output("\nComputation of the numerator took %.2f seconds\n", delay() - t);
    t = delay();
  }
  Hilb_Poly q = Hilb_reduc(num);
  if (talk) Output("\nDivision of the numerator took %.2f seconds\n", delay() - t);
  dim = q != nullptr ? nvars() - count : 0;
  long long sum = 0;
  for (Hilb_Poly c = q; c != nullptr; c = c->_rest) sum += c->coef;
  if (sum < INT32_MIN || sum > INT32_MAX) overflow("the ideal's degree", sum, 32);
  deg = static_cast<int>(sum);
  if (talk) {
    Output("\n%d horizontal splits of staircase were done\n", pourf_h);
    Output("\n%d vertical splits of staircase were done\n", pourf_v);
  }
  red = q;
  return num;
}

}  // namespace

Hilb_Poly finish_Hilbert(staircase s, Hilb_Poly& red, int& dim, int& deg) {
  Overflow o;
  try {
    return numerator_and_reduction(s, red, dim, deg);
  } catch (const Overflow& e) {
    o = e;
  }
  Fatal("%s\n", o.text);
}

bool finish_Hilbert_or_warn(staircase s, Hilb_Poly& num, Hilb_Poly& red, int& dim, int& deg) {
  Overflow o;
  try {
    num = numerator_and_reduction(s, red, dim, deg);
    return true;
  } catch (const Overflow& e) {
    o = e;
  }
  num = red = nullptr;
  dim = deg = 0;
  Warning("%s: no Hilbert data\n", o.text);
  return false;
}

// ---------------------------------------------------------------------------
// Numerator arithmetic.

Hilb_Poly add_Hilb_Poly_dd(Hilb_Poly a, Hilb_Poly b) {
  if (a == nullptr) return b;
  if (b == nullptr) return a;
  // The head of b is released and its first term taken. Both operands are consumed, and since both
  // are in increasing degree, one pass merges them.
  Hilb_Poly t = free_Hilb_Poly(b);
  Hilb_Poly prev = a;
  Hilb_Poly cur = a->_rest;
  while (t != nullptr) {
    Hilb_Poly next = t->_rest;
    while (cur != nullptr && cur->degre < t->degre) {
      prev = cur;
      cur = cur->_rest;
    }
    if (cur != nullptr && cur->degre == t->degre) {
      // The sum is formed in 64 bits, so an overflow is caught before it is stored. A sum of zero
      // removes the cell, which keeps zero coefficients out of the result.
      const I32 c = checked_coef(static_cast<long long>(cur->coef) + t->coef);
      free_Hilb_Poly(t);
      if (c == 0) {
        cur = free_Hilb_Poly(cur);
        prev->_rest = cur;
      } else {
        cur->coef = c;
      }
    } else {
      prev->_rest = t;
      t->_rest = cur;
      prev = t;
    }
    t = next;
  }
  return normalize(a);
}

// Multiplies by c T^e in place. The common shift keeps the terms in order, and as c is nonzero
// beyond the first tests, no coefficient turns into zero.
Hilb_Poly simple_mul_Hilb_Poly_d(Hilb_Poly a, UI16 e, int c) {
  if (a == nullptr) return nullptr;
  if (c == 0) {
    free_all_Hilb_Poly(a);
    return nullptr;
  }
  for (Hilb_Poly t = a->_rest; t != nullptr; t = t->_rest) {
    t->degre = checked_degree(static_cast<long long>(t->degre) + e);
    t->coef = checked_coef(static_cast<long long>(t->coef) * c);
  }
  return a;
}

// Adds up one shifted and scaled copy of a for each term of b, then releases both operands. A null
// operand gives null.
Hilb_Poly mul_Hilb_Poly_dd(Hilb_Poly a, Hilb_Poly b) {
  Hilb_Poly r = nullptr;
  if (a != nullptr && b != nullptr)
    for (Hilb_Poly t = b->_rest; t != nullptr; t = t->_rest)
      r = add_Hilb_Poly_dd(r, simple_mul_Hilb_Poly_d(duplicate_Hilb_Poly(a), t->degre, t->coef));
  free_all_Hilb_Poly(a);
  free_all_Hilb_Poly(b);
  return r;
}

Hilb_Poly duplicate_Hilb_Poly(Hilb_Poly a) { return copy_Hilb_Poly(a); }

Hilb_Poly eliminate_zeros(Hilb_Poly a) {
  if (a == nullptr) return nullptr;
  // After a removal prev stays where it is, so that several zero terms in a row are all dropped.
  for (Hilb_Poly prev = a; prev->_rest != nullptr;) {
    if (prev->_rest->coef == 0)
      prev->_rest = free_Hilb_Poly(prev->_rest);
    else
      prev = prev->_rest;
  }
  return normalize(a);
}

Hilb_Poly div_Hilb_Poly(Hilb_Poly p) {
  if (p == nullptr || p->_rest == nullptr) return nullptr;
  long long total = 0;
  int top = 0;
  for (Hilb_Poly t = p->_rest; t != nullptr; t = t->_rest) {
    total += t->coef;
    top = t->degre;
  }
  // The sum of the coefficients is the value at T = 1, so 1 - T divides p exactly when it is 0.
  // Null tells the caller that no division took place; p itself is left unchanged.
  if (total != 0) return nullptr;
  // The running sums of the coefficients, degree by degree up to the one
  // before the highest (where the sum is 0).
  Hilb_Poly q = head();
  Hilb_Poly tail = q;
  long long sum = 0;
  Hilb_Poly t = p->_rest;
  // Degrees missing from p still matter, because the running sum carries over them. For 1 - 3T^2 +
  // 2T^3 the sums at degrees 0, 1 and 2 are 1, 1 and -2, so the quotient is 1 + T - 2T^2.
  for (int k = t->degre; k < top; ++k) {
    if (t != nullptr && t->degre == k) {
      sum += t->coef;
      t = t->_rest;
    }
    if (sum != 0) {
      tail->_rest = new_term(static_cast<UI16>(k), checked_coef(sum));
      tail = tail->_rest;
    }
  }
  return normalize(q);
}

Hilb_Poly Hilb_reduc(Hilb_Poly p) {
  if (p == nullptr) return nullptr;
  Hilb_Poly q = p;
  const int n = nvars();
  for (int i = 0; i < n; ++i) {
    Hilb_Poly d = div_Hilb_Poly(q);
    if (d == nullptr) break;
    // Intermediate quotients are released, but the chain passed in is kept, since finish_Hilbert
    // returns it as the full numerator.
    if (q != p) free_all_Hilb_Poly(q);
    q = d;
    ++count;
  }
  return q;
}

int degre_Hilbert(Hilb_Poly p) {
  if (p == nullptr) return -1;
  int d = 0;
  for (; p != nullptr; p = p->_rest)
    if (p->degre > d) d = p->degre;
  return d;
}

int coerce_Hilbert(I32* out, unsigned cap, Hilb_Poly p) {
  const int d = degre_Hilbert(p);
  if (static_cast<unsigned>(d) >= cap) {
    Stderr("Array too small in coerce_Hilbert\n");
    return -1;
  }
  for (int k = 0; k <= d; ++k) out[k] = 0;
  // The walk starts at the head cell, which writes 0 into out[0]. A constant term comes after it
  // and overwrites that value.
  for (; p != nullptr; p = p->_rest) out[p->degre] = p->coef;
  return d;
}

void affiche_Hilbert(Hilb_Poly p) {
  if (p == nullptr || p->_rest == nullptr) {
    Output("\n0\n");
    return;
  }
  bool first = true;
  for (Hilb_Poly t = p->_rest; t != nullptr; t = t->_rest, first = false) {
    const int e = t->degre;
    const int c = t->coef;
    // A constant can only be the first term, as degrees increase. The example 1 - 3T^2 + 2T^3 is
    // printed as "1-3*T^2+2*T^3".
    if (first && e == 0) {
      Output("%d", c);
    } else if (c == 1) {
      Output(first ? "T" : "+T");
    } else if (c == -1) {
      Output("-T");
    } else if (first || c < 0) {
      Output("%d*T", c);
    } else {
      Output("+%d*T", c);
    }
    if (e != 1 && !(first && e == 0)) Output("^%d", e);
  }
}

void out_Hilb_Poly(BUS& b, Hilb_Poly p, int dim, int deg) {
  b << dim;
  b << deg;
  if (p == nullptr || p->_rest == nullptr) {
    b << MSG_TOV_NIL;
    return;
  }
  for (Hilb_Poly t = p->_rest; t != nullptr; t = t->_rest) {
    // The tag announces whether more terms follow, which is how in_Hilb_Poly knows where to stop.
    // The degree goes out as a four-byte word.
    b << (t->_rest != nullptr ? MSG_TOV_SUP : MSG_TOV_LAST_SUP);
    const UI32 w = t->degre;
    b.ecrirei(&w, 4);
    b << static_cast<int>(t->coef);
  }
}

Hilb_Poly in_Hilb_Poly(BUS& b) {
  int dim = 0, deg = 0;
  b >> dim;
  b >> deg;
  const int n = nvars();
  // The difference n - dim controls the final multiplications, so dim must lie within the current
  // number of variables.
  if (dim < 0 || dim > n) Fatal("in_Hilb_Poly: dimension %d outside 0 .. %d\n", dim, n);
  Messages m;
  b >> m;
  if (m == MSG_TOV_NIL) return nullptr;
  Hilb_Poly r = nullptr;
  Hilb_Poly tail = nullptr;
  for (;; b >> m) {
    if (m != MSG_TOV_SUP && m != MSG_TOV_LAST_SUP)
      Fatal("in_Hilb_Poly: unexpected code %d on the channel\n", static_cast<int>(m));
    const UI32 e = b.read_word();
    if (e > MAX_DEGREE) Fatal("in_Hilb_Poly: degree %u does not fit in 16 bits\n", e);
    int c = 0;
    b >> c;
    if (c != 0) {
      // Terms come in increasing degree; any other order is merged.
      if (r == nullptr) {
        r = head();
        tail = r;
      }
      // The head cell is excluded from the comparison: its degree 0 is not a term, and a first
      // term of degree 0 would otherwise look out of order.
      if (tail != r && tail->degre >= e) {
        r = add_Hilb_Poly_dd(r, monomial(static_cast<UI16>(e), c));
        tail = r;
        // After a merge the last cell may be a different one, or r may have cancelled to null, in
        // which case the next nonzero term starts a new head.
        if (tail != nullptr)
          while (tail->_rest != nullptr) tail = tail->_rest;
      } else {
        tail->_rest = new_term(static_cast<UI16>(e), c);
        tail = tail->_rest;
      }
    }
    if (m == MSG_TOV_LAST_SUP) break;
  }
  r = normalize(r);
  // Multiplies by 1 - T once for each of the n - dim missing dimensions, which undoes the
  // reduction. With n = 3, dim = 1 and 1 + 2T received, two rounds give 1 - 3T^2 + 2T^3.
  for (int i = dim; i < n && r != nullptr; ++i)
    r = add_Hilb_Poly_dd(r, simple_mul_Hilb_Poly_d(duplicate_Hilb_Poly(r), 1, -1));
  return r;
}
