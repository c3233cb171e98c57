// The multiplication matrix of the main variable on the staircase, built
// once for every prime: copy rows where x_main * m is again a staircase
// monomial, dense rows holding the addresses of the residue vectors of the
// normal form of x_main * m, gathered prime by prime into the aligned
// block that the sparse FGLM module reads.
#include <cstring>

#include "admin/options.h"
#include "admin/report.h"
#include "src/algorithms/fast_chg.h"
#include "src/algorithms/normal_forms.h"
#include "src/algorithms/ordering.h"

namespace fast_chg {

int Mult_Matrix::position(const Order_Word* e) const {
  int lo = 0, hi = n - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int g = lex_greater_BigDexp(e, Degree_DMP__BigDexp__VGF(stair[mid]));
    if (g == 0) return mid;
    if (g > 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -1;
}

void Mult_Matrix::release() {
  kill_all_DMP__BigDexp__VGF(ordering::base_irred);
  ordering::base_irred = nullptr;
  for (DMP__BigDexp__VGF p : kept) kill_all_DMP__BigDexp__VGF(p);
  kept.clear();
  stair.clear();
}

namespace {

// The index table: the position of 1 for the main sequence, and the
// position of every variable other than the main one that is a staircase
// monomial.
void fill_index(Mult_Matrix& M) {
  M.index.assign(M.nvars, -1);
  M.index[M.nvars - 1] = 0;
  for (int r = 0; r < M.n; ++r) {
    const Order_Word* e = Degree_DMP__BigDexp__VGF(M.stair[r]);
    if (totalDegree_BigDexp(e) != 1) continue;
    const int j = find_main_var(e, M.nvars - 1);
    if (j != M.main && M.main == M.nvars - 1) M.index[j] = r;
  }
}

// x_main * m_r as a new term with coefficient 1.
DMP__BigDexp__VGF times_main(const Mult_Matrix& M, int r) {
  DMP__BigDexp__VGF t = DMP__BigDexp__VGF_Ops::new_term(cVGF(1), Degree_DMP__BigDexp__VGF(M.stair[r]));
  ranger_add_BigDexp(Degree_DMP__BigDexp__VGF(t), 1, M.main);
  return t;
}

// Counts the dense rows and sizes the block: rows of the matrix plus room
// for the nvars result slots the module writes back.
void size_block(Mult_Matrix& M, List_DMP__BigDexp__VGF G) {
  int reducible = 0;
  for (int r = 0; r < M.n; ++r) {
    DMP__BigDexp__VGF t = times_main(M, r);
    if (reducible__BigDexp__VGF(t, G) != nullptr) ++reducible;
    kill_all_DMP__BigDexp__VGF(t);
  }
  M.stride = (M.n & ~3) + 4;
  M.rows = reducible + 1 > M.nvars ? reducible + 1 : M.nvars;
  const size_t words = static_cast<size_t>(M.rows) * M.stride;
  Stderr("[%d/%d]", M.rows, M.n);
  Stderr("Alloca maxi: %lu = %dx%d\n", static_cast<unsigned long>(words + 16), M.rows, M.stride);
  M.block_store.assign(words + 8, 0);
  M.block = static_cast<UI32*>(realign_ptr_16(M.block_store.data()));
  M.entries.clear();
  M.entries.reserve(static_cast<size_t>(reducible) * M.n);
}

// One dense row: the residue vectors of nf at their staircase positions.
void add_dense_row(Mult_Matrix& M, int r, DMP__BigDexp__VGF nf) {
  M.dense_pairs.push_back(r);
  M.dense_pairs.push_back(0);
  const size_t base = M.entries.size();
  M.entries.resize(base + M.n, nullptr);
  for (DMP__BigDexp__VGF t = nf; t != nullptr; t = t->_rest) {
    const int c = M.position(Degree_DMP__BigDexp__VGF(t));
    if (c < 0) Fatal("bug dans implantation analyse_row_ptr\n");
    M.entries[base + c] = Rep(t->_lc);
  }
  M.kept.push_back(nf);
}

void build_rows(Mult_Matrix& M, List_DMP__BigDexp__VGF G) {
  for (int r = 0; r < M.n; ++r) {
    if (want_pipe2 && r % 256 == 0) Stderr("[%d]", r);
    DMP__BigDexp__VGF t = times_main(M, r);
    DMP__BigDexp__VGF g = reducible__BigDexp__VGF(t, G);
    if (g == nullptr) {
      M.copy_pairs.push_back(r);
      M.copy_pairs.push_back(M.position(Degree_DMP__BigDexp__VGF(t)));
      kill_all_DMP__BigDexp__VGF(t);
      continue;
    }
    if (!eq_BigDexp(Degree_DMP__BigDexp__VGF(g), Degree_DMP__BigDexp__VGF(t))) Stderr("!");
    // A product in the ideal (a non-radical input) has the zero normal form:
    // its row is zero.
    add_dense_row(M, r, normal_form_of_term(t));
  }
  M.copy_pairs.push_back(-1);
  M.copy_pairs.push_back(0);
  M.dense_pairs.push_back(-1);
  M.dense_pairs.push_back(0);
}

}  // namespace

void build_matrix(Mult_Matrix& M, List_DMP__BigDexp__VGF G, int main) {
  M.nvars = Nombre_variables_BigDexp();
  M.main = main;
  ordering::un = M.nvars - 1;
  ordering::old_base = G;
  ordering::base_irred = staircase_sorted(G, &comp_lex_DMP__BigDexp__VGF, "change of ordering");
  Stderr("[stair]");
  for (DMP__BigDexp__VGF s = ordering::base_irred; s != nullptr; s = s->_rest) M.stair.push_back(s);
  M.n = static_cast<int>(M.stair.size());
  fill_index(M);
  Stderr("[%dx%d]", M.n, M.n);
  size_block(M, G);
  build_rows(M, G);
}

void fill_block(Mult_Matrix& M, unsigned k) {
  const int rows = M.dense_rows();
  for (int d = 0; d < rows; ++d) {
    UI32* row = M.block + static_cast<size_t>(d) * M.stride;
    const UI32* const* e = M.entries.data() + static_cast<size_t>(d) * M.n;
    for (int c = 0; c < M.n; ++c) row[c] = e[c] != nullptr ? e[c][k] : 0;
    for (int c = M.n; c < M.stride; ++c) row[c] = 0;
  }
}

}  // namespace fast_chg
