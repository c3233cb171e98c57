// The change-of-ordering package: set-up, zero-dimension tests, the
// staircase, and the small pieces the fast path, the classical FGLM and the
// exports share.
#include "src/algorithms/ordering.h"

#include <cstdint>
#include <vector>

#include "admin/report.h"
#include "src/algorithms/normal_forms.h"
#include "src/kernel/bloc.h"

namespace ordering {
// Holds the caller's list itself, not a copy: is_dim0 and staircase_sorted set it and
// normal_form_of_term reduces by it, so that list must outlive the last such call.
List_DMP__BigDexp__VGF old_base = nullptr;
int un = 0;
DMP__BigDexp__VGF base_irred = nullptr;
}  // namespace ordering

void init_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF() {
  init_DMP__BigLexp__VGF();
  init_Objet_Bloc();
  init_List_Bloc();
}

void set_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(int nv, int nb, int x) { set_DMP__BigLexp__VGF(nv, nb, x); }

namespace {

// Distinct variables with a pure power among the leading monomials of G;
// -1 when some leading monomial is a constant.
int pure_power_variables(List_DMP__BigDexp__VGF G) {
  const int n = Nombre_variables_BigDexp();
  std::vector<char> marked(n > 0 ? n : 1, 0);
  int found = 0;
  for (List_DMP__BigDexp__VGF c = G; c != nullptr; c = c->_rest) {
    DMP__BigDexp__VGF p = c->_first;
    // A zero polynomial has no leading monomial to look at, so it is passed over.
    if (p == nullptr) continue;
    // A constant leading monomial means the ideal is the whole ring; -1 keeps this case apart from
    // a count of 0.
    if (totalDegree_BigDexp(Degree_DMP__BigDexp__VGF(p)) == 0) return -1;
    unsigned d = 0;
    const int v = is_power_BigDexp(Degree_DMP__BigDexp__VGF(p), d);
    // The mark makes repeated powers count once: with two variables, leading monomials x0^2, x0^5,
    // x0*x1 and x1^3 give 2, the mixed one adding nothing.
    if (v >= 0 && !marked[v]) {
      marked[v] = 1;
      ++found;
    }
  }
  return found;
}

// The staircase of old_base as the kernel enumerates it (terms with
// coefficient 1, increasing lex order), the basis taken without header
// cells.
DMP__BigDexp__VGF enumerate_staircase(List_DMP__BigDexp__VGF G) {
  old_base_DMP__BigDexp__VGF = G;
  // The flag is global to the kernel, so the caller's value is put back once the walk is done.
  const Boolean keep = have_sentinelle_DMP__BigDexp__VGF;
  have_sentinelle_DMP__BigDexp__VGF = FALSE;
  DMP__BigDexp__VGF s = irreductibles();
  have_sentinelle_DMP__BigDexp__VGF = keep;
  return s;
}

}  // namespace

int is_dim0_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(List_DMP__BigDexp__VGF G) {
  const int n = Nombre_variables_BigDexp();
  Output("Calcul de la dimension du systeme a %d element(s)\n", size_List_DMP__BigDexp__VGF(G));
  const int found = pure_power_variables(G);
  if (found < 0) {
    Output("Le systeme n'a pas de solution\n");
    return 1;
  }
  if (found < n) {
    Output("Le systeme n'est pas de dimension 0\ncodim systeme = %d\n", n - found);
    return 0;
  }
  Output("Le systeme est de dimension 0");
  ordering::old_base = G;
  // Reached only when each variable has a pure power among the leading monomials, which bounds
  // every exponent and makes the walk finite. The number of terms is the dimension of the quotient
  // ring, that is, the solutions counted with multiplicity.
  DMP__BigDexp__VGF s = enumerate_staircase(G);
  Output(", il y a %d solution(s)\n", size_DMP__BigDexp__VGF(s));
  kill_all_DMP__BigDexp__VGF(s);
  return 1;
}

int dimension0_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(List_DMP__BigDexp__VGF G) {
  const int found = pure_power_variables(G);
  // The -1 of a constant leading monomial also answers 1, so callers must not read 1 as a promise
  // that solutions exist.
  return found < 0 || found == Nombre_variables_BigDexp() ? 1 : 0;
}

DMP__BigDexp__VGF staircase_sorted(List_DMP__BigDexp__VGF G, int (*order)(DMP__BigDexp__VGF, DMP__BigDexp__VGF),
                                   const char* who) {
  // The test has to come before the enumeration, which would not end on an infinite staircase.
  if (!dimension0_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(G))
    Fatal(
        "%s: the list is not a Groebner basis of a zero-dimensional ideal (the staircase of its leading monomials "
        "is infinite)\n",
        who);
  ordering::old_base = G;
  return DMP__BigDexp__VGF_Ops::Pool::sort(enumerate_staircase(G), order);
}

DMP__BigDexp__VGF staircase__BigDexp__VGF(List_DMP__BigDexp__VGF G) {
  if (G == nullptr) return nullptr;
  if (Nombre_variables_BigDexp() <= 1) {
    Warning("Les variables ne sont pas specifiees !\n");
    return nullptr;
  }
  return staircase_sorted(G, &comp_DMP__BigDexp__VGF, "staircase");
}

int find_main_var(const Order_Word* e, int v) {
  // For exponents (0, 2, 1) and v = 2 the answer is 1; with v = 0 the scan stops after variable 0
  // and the call is fatal.
  for (int j = 0; j <= v && j < Nombre_variables_BigDexp(); ++j)
    if (extraire_BigDexp(e, j) != 0) return j;
  Fatal("ne trouve pas find_main_var\n");
}

int sparse_row(DMP__BigDexp__VGF t, DMP__BigDexp__VGF stair) {
  if (t == nullptr) return -1;
  int k = 0;
  // Positions count from 0 and only t's leading monomial is compared: in the staircase 1, x1,
  // x1^2, the term x1 gives 1.
  for (DMP__BigDexp__VGF s = stair; s != nullptr; s = s->_rest, ++k)
    if (eq_BigDexp(Degree_DMP__BigDexp__VGF(s), Degree_DMP__BigDexp__VGF(t))) return k;
  return -1;
}

DMP__BigDexp__VGF X(int e, int i) {
  DMP__BigDexp__VGF t = DMP__BigDexp__VGF_Ops::new_term();
  t->_rest = nullptr;
  // All exponents are cleared first, so that the one stored next is the only nonzero one.
  set_null_BigDexp(Degree_DMP__BigDexp__VGF(t));
  ranger_BigDexp(Degree_DMP__BigDexp__VGF(t), static_cast<unsigned>(e), i);
  return t;
}

DMP__BigLexp__VGF Y(int e, int i, const VGF& c) {
  Objet_BigLexp m;
  set_null_BigLexp(m);
  ranger_BigLexp(m, static_cast<unsigned>(e), i);
  return monom_DMP__BigLexp__VGF(m, c);
}

void* realign_ptr_16(void* p) {
  // The result lies 1 to 16 bytes above p, even when p is already aligned: 40 and 32 both give 48.
  // A buffer aligned this way needs 16 spare bytes.
  return reinterpret_cast<void*>((reinterpret_cast<std::uintptr_t>(p) & ~static_cast<std::uintptr_t>(15)) + 16);
}

DMP__BigDexp__VGF normal_form_of_term(DMP__BigDexp__VGF t) {
  DMP__BigDexp__VGF g = reducible__BigDexp__VGF(t, ordering::old_base);
  // No leading monomial divides t, so t is its own normal form and the same cell goes back to the
  // caller.
  if (g == nullptr) return t;
  if (eq_BigDexp(Degree_DMP__BigDexp__VGF(g), Degree_DMP__BigDexp__VGF(t))) {
    // With g = c*t + rest, t is congruent to -rest/c: for 2t + 3u the result is -(3/2)u. The
    // coefficient of t is not read here, so the shortcut stands for a term with coefficient 1. The
    // tail is copied because g stays in the basis.
    const VGF c = minus(inv(g->_lc));
    DMP__BigDexp__VGF nf = copy_scal_DMP__BigDexp__VGF(c, g->_rest);
    kill_all_DMP__BigDexp__VGF(t);
    return nf;
  }
  VGF a;
  // Here t is a proper multiple of a leading monomial, so no tail can be read off and the general
  // reduction does the work.
  return GC_normalForm__BigDexp__VGF_d(t, ordering::old_base, a);
}
