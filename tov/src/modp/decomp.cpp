// The decomposition driver: the branches on their stack, the transitions
// of a branch, and the entry points built on them.
#include "admin/options.h"
#include "admin/report.h"
#include "src/modp/NORMAL__DMP__DRLDRL__GFC.h"
#include "src/modp/lextri.h"

#include <algorithm>
#include <vector>

template class Object_Pool<State_Pool_Traits>;
void (*LEXTRI__DMP__DRLDRL__GFC_handler)() = inter_info_LEXTRI__DMP__DRLDRL__GFC;

namespace {

using X = DMP__DRLDRL__GFC_Ops;
using Ord = DRLDRL_Order;
using Pool = Object_Pool<State_Pool_Traits>;

bool init_done = false;

List_DG cons(Poly_DG p, List_DG l) { return cons_List_DMP__DRLDRL__GFC(p, l); }

void progress(const char* mark) {
  Inform(mark);
  if (want_pipe2) Stderr("%s", mark);
}

// L sorted smallest leading monomial first, as a new spine.
List_DG sorted_ascending(List_DG L) {
  std::vector<Poly_DG> v;
  for (; L != nullptr; L = L->_rest)
    if (L->_first != nullptr) v.push_back(L->_first);
  std::stable_sort(v.begin(), v.end(), [](Poly_DG a, Poly_DG b) { return Ord::greater(X::deg(a), X::deg(b)) < 0; });
  List_DG r = nullptr;
  for (auto it = v.rbegin(); it != v.rend(); ++it) r = cons(*it, r);
  return r;
}

// The polynomial added to a branch, through the factoring hook when asked.
Poly_DG factored(Poly_DG p) {
  if (!want_factor_decomp_step1) return p;
  List_List_DG f = split_polynomial(p);
  return f->_first->_first;
}

// The branch takes c's polynomial: its normal form modulo the set, made
// monic in its main variable by the inverse i of its initial.
void extend(State S, List_DG c, Poly_DG i) {
  List_DG reversed = reverse_List_DMP__DRLDRL__GFC(S->tset);
  Poly_DG p = Nf(c->_first, reversed);
  if (!X::constante(i)) {
    Poly_DG pi = X::mul(p, i);
    X::kill_all(p);
    p = Nf(pi, S->tset);
    X::kill_all(pi);
  }
  ++S->index;
  S->current = c->_rest;
  S->tset = cons(factored(p), S->tset);
  progress("|");
}

// g is a proper factor of the k-th polynomial t of the set, made of the
// roots of t where the initial of c vanishes.  t = t1 t2 with t1 holding
// the roots of g (with their multiplicities in t) and t2 coprime to g, so
// that the two branches have no solution in common: a new branch on top
// takes t1, S keeps t2 and c, whose initial is invertible there.  When t
// has no other root than those of g, there is nothing to split: t is
// replaced by g, whose roots are all roots of the initial, and c is passed
// over.
// A common factor of t / g and g met below t (a zero divisor there) leaves
// the split at t = g (t / g).
State split(State S, List_DG c, Poly_DG g) {
  const int k = index_of_split(g, S->tset);
  List_DG at = S->tset;
  for (int j = 1; j < k; ++j) at = at->_rest;
  List_DG below = at->_rest;
  Poly_DG q = exact_quotient(at->_first, g, below);
  Poly_DG t2 = coprime_part(q, g, below);
  if (t2 != nullptr && X::mainVariable(t2) != X::mainVariable(g)) {
    X::kill_all(q);
    X::kill_all(t2);
    S->current = c->_rest;
    S->tset = insert(k, factored(g), S->tset);
    return S;
  }
  // When t / g still has roots of g, t1 takes them too: t1 = t / t2, and g
  // is not kept.
  const bool t1_is_g = t2 == nullptr || X::eq(t2, q);
  Poly_DG t1 = g;
  if (t1_is_g) {
    X::kill_all(t2);
  } else {
    t1 = exact_quotient(at->_first, t2, below);
    X::kill_all(g);
    X::kill_all(q);
    q = t2;
  }
  // With t1 = g the initial of c vanishes modulo the new branch's set.
  List_DG next = t1_is_g ? c->_rest : c;
  List_DG with_t1 = insert(k, factored(t1), S->tset);
  S->current = c;
  S->tset = insert(k, factored(q), S->tset);
  progress("/\\");
  return new sState(S->index, next, with_t1, S);
}

// The settings that the decomposition helpers switch off for one call.
struct Quiet_Settings {
  To_char cut = want_cut;
  Boolean rr = want_rr;
  Boolean factor = want_factor_decomp_step1;
  Quiet_Settings() {
    want_cut = nullptr;
    want_rr = FALSE;
    want_factor_decomp_step1 = FALSE;
  }
  ~Quiet_Settings() {
    want_cut = cut;
    want_rr = rr;
    want_factor_decomp_step1 = factor;
  }
};

}  // namespace

// The branches start from a Groebner basis for the order: candidates are
// passed over when a leading monomial of the set divides theirs, which
// only leaves the ideal unchanged for a basis.
List_DG starting_basis(List_DG L) {
  if (is_basis(L)) return L;
  return Tov(copy_all_List_DMP__DRLDRL__GFC(L));
}

// The rational form of T when it is triangular and the form exists, else
// T; the form is built on a copy, as T's polynomials may be shared.
List_DG rational_form(List_DG T, bool* done) {
  if (done != nullptr) *done = false;
  if (!is_triang(T)) return T;
  List_DG c = copy_all_List_DMP__DRLDRL__GFC(T);
  if (!GSL_form(c)) return T;
  if (done != nullptr) *done = true;
  return c;
}

namespace {

int count_components(List_List_DG c) {
  int n = 0;
  for (; c != nullptr; c = c->_rest) ++n;
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------
// States.

void* sState::operator new(std::size_t) { return Pool::take(); }
void sState::operator delete(void* p) { Pool::give_back(static_cast<sState*>(p), false); }

State kill_State(State s) { return Pool::give_back(s, false); }

// ---------------------------------------------------------------------------
// The transitions of a branch.

State step(State S, bool& finished) {
  if (S->current == nullptr) {
    finished = true;
    return S;
  }
  Poly_DG h = nullptr;
  List_DG c = next_non_nil(S->current, S->tset, h);
  if (c == nullptr) {
    S->current = nullptr;
    return S;
  }
  Poly_DG g = nullptr;
  Poly_DG i = inverse_decomp_step1_DMP__DRLDRL__GFC(h, S->tset, g);
  X::kill_all(h);
  if (X::constante(g)) {
    extend(S, c, i);
    X::kill_all(i);
    X::kill_all(g);
    return S;
  }
  X::kill_all(i);
  return split(S, c, g);
}

// ---------------------------------------------------------------------------
// Entry points.

List_List_DG decomp_step1(List_DG L) {
  const float start = delay();
  if (L == nullptr) return nullptr;
  L = starting_basis(L);
  if (has_unit(L)) return nullptr;
  List_DG A = nullptr, B = nullptr;
  fractioner(sorted_ascending(L), A, B);
  const int size_B = size_List_DMP__DRLDRL__GFC(B);
  if (size_B != nb_second_block_DRLDRL())
    Fatal("The already computed triangular set is not valid size is %u and should be %u!\n",
          static_cast<unsigned>(size_B), static_cast<unsigned>(nb_second_block_DRLDRL()));
  if (!powers_of_distinct_variables(B))
    Fatal(
        "The already computed triangular set is not valid: its leading monomials are not powers of distinct "
        "variables\n");
  State stack = new sState(2, A, B, nullptr);
  List_List_DG comps = nullptr;
  bool finished = false;
  while (stack != nullptr) {
    if (finished) {
      // Branches share the tails of their sets: each component gets a
      // spine of its own, so that a caller may give one back alone.
      comps = cons_List_List_DMP__DRLDRL__GFC(concat_List_DMP__DRLDRL__GFC(stack->tset, nullptr), comps);
      stack = kill_State(stack);
      finished = false;
      continue;
    }
    stack = step(stack, finished);
  }
  const float factor_start = delay();
  comps = split_components(comps);
  const float end = delay();
  if (!want_quiet) Outputc('\n');
  if (want_pipe2) Stderr("\nTime to decompose %.2lf sec (factor %.2f sec)\n", end - start, end - factor_start);
  if (want_cut != nullptr) return display_components(comps, nullptr, nullptr);
  if (want_rr)
    for (List_List_DG c = comps; c != nullptr; c = c->_rest) c->_first = rational_form(c->_first, nullptr);
  return comps;
}

List_List_DG split_components(List_List_DG comps) {
  if (!want_factor_decomp_step1 || comps == nullptr) return comps;
  want_ntl_factor_split = TRUE;  // the factoriser (Ntl_factor), which this build does not have
  Fatal("NTL not compiled\n");
}

List_List_DG simple_decomp(List_DG L, int estimate) {
  List_List_DG comps;
  {
    Quiet_Settings off;
    comps = decomp_step1(L);
  }
  if (estimate == 0) return comps;
  Stderr("Estime %d\n", estimate);
  if (estimate == count_components(comps)) {
    Stderr("Avoid factor\n");
    return comps;
  }
  const float t = delay();
  const Boolean saved = want_factor_decomp_step1;
  want_factor_decomp_step1 = TRUE;
  comps = split_components(comps);
  want_factor_decomp_step1 = saved;
  Stderr("Factor: %.2f sec\n", delay() - t);
  return comps;
}

List_List_DG simple_decomp_minimal(List_DG L) {
  Quiet_Settings off;
  return decomp_step1(L);
}

List_List_DG more_decomp_minimal(List_DG L) {
  Quiet_Settings off;
  return decomp_step1(L);
}

void init_LEXTRI__DMP__DRLDRL__GFC() {
  if (init_done) return;
  init_done = true;
  init_NORMAL__DMP__DRLDRL__GFC();
  Pool::init();
}

void inter_info_LEXTRI__DMP__DRLDRL__GFC() {
  Output("Package Decomposition\n");
  if (GFC_handler != nullptr)
    GFC_handler();
  else
    Output("GFC\n");
  Output("package LEXTRI__DMP__DRLDRL__GFC non actif ou pas d'infos !\n");
}
