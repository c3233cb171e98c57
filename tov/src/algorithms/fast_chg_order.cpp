// The fast change of ordering: the multiplication matrix built once, the
// sparse FGLM module run once per prime of the coefficient vector, and the
// lex polynomials rebuilt from the residues of every prime.
//
// The residues of all primes are gathered before any polynomial is built,
// so that a coefficient that vanishes modulo some primes only keeps its
// term, and a minimal polynomial whose degree differs from one prime to
// another is refused instead of being mixed into one polynomial.  The
// minimal polynomial over the rationals, reduced modulo a prime, cancels
// the matrix there: its degree modulo a prime is never higher.  The prime
// of the lowest degree, or one for which the module fails while it works
// for another, is unlucky (with the engine's handler, the request ends and
// the engine drops the prime).
#include <cstdint>
#include <string>
#include <vector>

#include "admin/options.h"
#include "admin/report.h"
#include "sparse_fglm/sparse_fglm.h"
#include "src/algorithms/fast_chg.h"
#include "src/algorithms/normal_forms.h"
#include "src/algorithms/ordering.h"

namespace {

using fast_chg::Mult_Matrix;

// The residues of the results for every prime: for each variable i other
// than the main one, the coefficients c_0 .. c_(n-1) of x_i + sum c_j X^j
// (when it has a polynomial); for the main variable, f_0 .. f_d of the
// minimal polynomial (f_d = 1).
struct Residues {
  int n = 0, nvars = 0, np = 0;
  int degree = -1;          // deg f, the same for every prime
  std::vector<char> has;    // variable i has a polynomial
  std::vector<UI32> table;  // [(i * (n + 1) + j) * np + k]

  void init(int n_, int nvars_, int np_) {
    n = n_;
    nvars = nvars_;
    np = np_;
    has.assign(nvars, 0);
    table.assign(static_cast<size_t>(nvars) * (n + 1) * np, 0);
  }
  UI32& at(int i, int j, int k) { return table[(static_cast<size_t>(i) * (n + 1) + j) * np + k]; }
};

std::vector<std::string> variable_names(int nvars) {
  std::vector<std::string> names;
  char buf[16];
  for (int j = 0; j < nvars; ++j) names.emplace_back(affiche_variable(j, buf));
  return names;
}

// Runs the module for prime k: false when it fails.  print: the module
// prints and stores nothing.
bool run_prime(Mult_Matrix& M, unsigned k, bool full, bool print, std::vector<std::int32_t>& output) {
  fast_chg::fill_block(M, k);
  Stderr("{%u}", k);
  std::vector<std::string> names = variable_names(M.nvars);
  std::vector<const char*> name_ptrs;
  for (const std::string& s : names) name_ptrs.push_back(s.c_str());
  output.assign(M.nvars, -1);
  const UI32 prime = all_primes_VGF()[k];
  return w_fglm(M.n, M.copy_pairs.data(), M.dense_pairs.data(), M.nvars, M.index.data(), M.block, 1, output.data(),
                &prime, k == 0, print, name_ptrs.data(), want_squarefreeform == TRUE, !full) == 0;
}

const char* const kModuleFailed =
    "chg_order: the sparse FGLM failed modulo %u (an ideal not in shape position, or not radical without the "
    "square-free form)\n";

// What the primes gave: whether the module failed modulo each of them, and
// the degree of the minimal polynomial (0 where it failed).
struct Outcomes {
  std::vector<char> failed;
  std::vector<int> degree;
  unsigned best = 0;  // the first prime of the highest degree
  // The first prime of the lowest degree.
  unsigned lowest() const {
    unsigned k = 0;
    for (unsigned j = 1; j < degree.size(); ++j)
      if (degree[j] < degree[k]) k = j;
    return k;
  }
};

// The degree of the minimal polynomial in prime k's result slots.
int result_degree(const Mult_Matrix& M, const std::vector<std::int32_t>& output) {
  const int d = output[M.nvars - 1] + 1;
  return d < 1 ? 0 : d;
}

// Copies the result slots of prime k into the residue table (the primes
// agree on the degree, R.degree).
void gather_prime(const Mult_Matrix& M, unsigned k, bool full, const std::vector<std::int32_t>& output,
                  Residues& R) {
  const int last = M.nvars - 1;
  const int d = R.degree;
  const UI32* slot = M.block;
  if (full)
    for (int i = 0; i < last; ++i) {
      if (M.index[i] < 0) continue;
      R.has[i] = 1;  // a zero parametrisation leaves x_i alone
      if (output[i] < 0) continue;
      for (int j = 0; j <= output[i]; ++j) R.at(i, j, k) = slot[j];
      slot += M.n;
    }
  for (int j = 0; j < d; ++j) R.at(last, j, k) = slot[j];
  R.at(last, d, k) = 1;
}

// A variable that is a leading monomial of the degree basis: its normal form
// is linear in the staircase variables and the main one, so x_j + g_j with
// g_j = sum a_i g_i - a_T T - a_0 comes from the polynomials already found.
void derive_variable(const Mult_Matrix& M, int j, Residues& R) {
  const int last = M.nvars - 1;
  DMP__BigDexp__VGF x = X(1, j);
  x->_lc = cVGF(1);
  DMP__BigDexp__VGF nf = normal_form_of_term(x);
  for (DMP__BigDexp__VGF t = nf; t != nullptr; t = t->_rest) {
    const Order_Word* e = Degree_DMP__BigDexp__VGF(t);
    const unsigned deg = totalDegree_BigDexp(e);
    const int v = deg == 1 ? find_main_var(e, last) : -1;
    if (deg > 1 || (deg == 1 && v != last && !R.has[v]))
      Fatal("chg_order: the normal form of x%d is not linear in the parametrised variables\n", j);
    for (int k = 0; k < R.np; ++k) {
      const std::uint64_t p = all_primes_VGF()[k];
      const std::uint64_t a = Rep(t->_lc)[k];
      if (deg == 1 && v != last) {
        for (int e2 = 0; e2 < R.degree; ++e2) R.at(j, e2, k) = static_cast<UI32>((R.at(j, e2, k) + a * R.at(v, e2, k)) % p);
        continue;
      }
      // -a_T T (T = -f_0 when f is linear) or -a_0.
      int e2 = deg == 1 ? 1 : 0;
      std::uint64_t c = (p - a) % p;
      if (e2 >= R.degree) {
        c = a * R.at(last, 0, k) % p;
        e2 = 0;
      }
      R.at(j, e2, k) = static_cast<UI32>((R.at(j, e2, k) + c) % p);
    }
  }
  kill_all_DMP__BigDexp__VGF(nf);
  R.has[j] = 1;
}

bool nonzero_column(Residues& R, int i, int j) {
  for (int k = 0; k < R.np; ++k)
    if (R.at(i, j, k) != 0) return true;
  return false;
}

// lead + sum over j = top .. 0 of the coefficient (i, j) times x_main^j.
DMP__BigLexp__VGF build_poly(Residues& R, int i, int top, int main, const Order_Word* lead) {
  DMP__BigLexp__VGF p = DMP__BigLexp__VGF_Ops::new_term(cVGF(1), lead);
  DMP__BigLexp__VGF* tail = &p->_rest;
  std::vector<UI32> words(R.np);
  for (int j = top; j >= 0; --j) {
    if (!nonzero_column(R, i, j)) continue;
    for (int k = 0; k < R.np; ++k) words[k] = R.at(i, j, k);
    Objet_BigLexp e;
    set_null_BigLexp(e);
    ranger_BigLexp(e, static_cast<unsigned>(j), main);
    *tail = DMP__BigLexp__VGF_Ops::new_term(pretend_block_VGF(words.data(), R.np), e);
    tail = &(*tail)->_rest;
  }
  *tail = nullptr;
  return p;
}

List_DMP__BigLexp__VGF build_results(const Mult_Matrix& M, Residues& R) {
  const int last = M.nvars - 1;
  List_DMP__BigLexp__VGF l = nullptr;
  Objet_BigLexp lead;
  for (int i = 0; i < last; ++i) {
    if (!R.has[i]) continue;
    set_null_BigLexp(lead);
    ranger_BigLexp(lead, 1, i);
    l = cons_List_DMP__BigLexp__VGF(build_poly(R, i, R.degree - 1, M.main, lead), l);
  }
  set_null_BigLexp(lead);
  ranger_BigLexp(lead, static_cast<unsigned>(R.degree), M.main);
  return cons_List_DMP__BigLexp__VGF(build_poly(R, last, R.degree - 1, M.main, lead), l);
}

// The unit ideal: its lex basis is 1.
List_DMP__BigLexp__VGF unit_basis() {
  Objet_BigLexp e;
  set_null_BigLexp(e);
  return cons_List_DMP__BigLexp__VGF(monom_DMP__BigLexp__VGF(e, cVGF(1)), nullptr);
}

}  // namespace

namespace {

// Runs the module for every prime and gathers the residues of their
// results, once they agree on the degree of the minimal polynomial.  When
// the module fails for the first two primes (or the lone one), the
// failure is the ideal's: false with *refused set when it is given, else
// fatal (for a lone prime the engine's handler may take it as an unlucky
// one: another prime can tell).  When the primes disagree, the first of
// the lowest degree (a failure counts as lower) is unlucky.
bool gather_agreeing_primes(Mult_Matrix& M, bool full, Residues& R, std::vector<std::int32_t>& output,
                            Boolean* refused) {
  const unsigned np = size_of_vectors;
  Outcomes o;
  for (unsigned k = 0; k < np && !(k == 2 && o.failed[0] && o.failed[1]); ++k) {
    o.failed.push_back(!run_prime(M, k, full, false, output));
    o.degree.push_back(o.failed[k] ? 0 : result_degree(M, output));
    if (o.degree[k] > o.degree[o.best]) o.best = k;
    // Gathered as they come, at the highest degree so far: any prime of
    // another degree ends the request below.
    R.degree = o.degree[o.best];
    if (o.degree[k] == R.degree && R.degree > 0) gather_prime(M, k, full, output, R);
  }
  const UI32 p0 = all_primes_VGF()[0];
  if (o.degree[o.best] == 0 && !o.failed[0]) Fatal("chg_order: the minimal polynomial is constant modulo %u\n", p0);
  if (o.degree[o.best] == 0) {
    if (refused != nullptr) {
      *refused = TRUE;
      return false;
    }
    if (np == 1) Unlucky_prime(p0, false, kModuleFailed, p0);
    Fatal(kModuleFailed, p0);
  }
  const unsigned k = o.lowest();
  const UI32 p = all_primes_VGF()[k], q = all_primes_VGF()[o.best];
  if (o.failed[k]) Unlucky_prime(p, true, kModuleFailed, p);
  if (o.degree[k] < o.degree[o.best])
    Unlucky_prime(p, true, "chg_order: the minimal polynomial has degree %d modulo %u but degree %d modulo %u\n",
                      o.degree[k], p, o.degree[o.best], q);
  return true;
}

// Gives the matrix back to its pools when the change ends, whether it
// returns or a fatal error (an unlucky prime among them) leaves it.
struct Release_At_Exit {
  Mult_Matrix& M;
  ~Release_At_Exit() { M.release(); }
};

List_DMP__BigLexp__VGF change(List_DMP__BigDexp__VGF G, int main, Boolean full, Boolean build, Boolean* refused) {
  Stderr("[chg]");
  const float t0 = delay();
  if (G == nullptr) return nullptr;
  hMonic_List_DMP__BigDexp__VGF(G);
  const int nvars = Nombre_variables_BigDexp();
  if (main < 0) main = nvars - 1;
  if (main >= nvars) Fatal("chg_order: no variable %d among %d\n", main, nvars);
  if (full && main != nvars - 1) Fatal("chg_order: the full parametrisation is computed for the last variable only\n");
  Mult_Matrix M;
  fast_chg::build_matrix(M, G, main);
  const Release_At_Exit release{M};
  if (M.n == 0) return build ? unit_basis() : nullptr;
  const unsigned np = size_of_vectors;
  Residues R;
  R.init(M.n, nvars, static_cast<int>(np));
  std::vector<std::int32_t> output;
  List_DMP__BigLexp__VGF result = nullptr;
  if (!build) {
    if (!run_prime(M, 0, full, true, output)) Fatal(kModuleFailed, all_primes_VGF()[0]);
  } else if (gather_agreeing_primes(M, full, R, output, refused)) {
    if (full)
      for (int j = 0; j < nvars - 1; ++j)
        if (M.index[j] < 0) derive_variable(M, j, R);
    result = build_results(M, R);
  } else {
    return nullptr;
  }
  Stderr("\n");
  Stderr("Total chg time: %.2f sec\n", delay() - t0);
  return result;
}

}  // namespace

List_DMP__BigLexp__VGF compute_C_Mult_by_xi__BigDexp__VGF(List_DMP__BigDexp__VGF G, int main, Boolean full,
                                                          Boolean build) {
  return change(G, main, full, build, nullptr);
}

List_DMP__BigLexp__VGF try_compute_C_Mult_by_xi__BigDexp__VGF(List_DMP__BigDexp__VGF G, int main, Boolean full,
                                                              Boolean& refused) {
  refused = FALSE;
  return change(G, main, full, TRUE, &refused);
}

List_DMP__BigLexp__VGF compute_C_Mult_by_xn__BigDexp__VGF(List_DMP__BigDexp__VGF G) {
  return compute_C_Mult_by_xi__BigDexp__VGF(G, Nombre_variables_BigDexp() - 1, FALSE, TRUE);
}
