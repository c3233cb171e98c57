// The classical FGLM: the monomials of the future lex staircase are walked
// in blocks (chains t, t x, t x^2, ... along the last variable x), each
// reduced to its normal form; the normal forms found independent are kept
// in a basis through the transform matrix M, and every dependency gives a
// lex polynomial.  Coefficients stay multi-modular: one walk serves every
// prime of the vector.
#include <vector>

#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "src/algorithms/normal_forms.h"
#include "src/algorithms/ordering.h"
#include "src/kernel/QFVGF.h"
#include "src/kernel/bloc.h"

namespace {

// The state of one walk.
struct Walk {
  int D = 0;        // matrix_dimension: staircase size - 1
  int cur_dim = 0;  // index of the last basis vector found
  std::vector<DMP__BigDexp__VGF> stair;  // the staircase, decreasing degree order
  std::vector<DMP__BigDexp__VGF> x_proj;  // normal form of each variable
  SM__QFVGF M;
  V__QFVGF lambda, mu;
  VGF zero;
  List_Bloc base = nullptr, fin_base = nullptr;
  List_DMP__BigLexp__VGF new_base = nullptr;
};

DMP__BigDexp__VGF nf_of(DMP__BigDexp__VGF p) {
  VGF a;  // the multiplier of the normal form (dummy), not used
  return normalForm__BigDexp__VGF_d(p, ordering::old_base, a);
}

// lambda := the coordinates of p on the staircase, position 0 being 1.
void conv(Walk& W, DMP__BigDexp__VGF p) {
  for (int k = 0; k <= W.D; ++k) *W.lambda[k] = W.zero;
  int idx = 0;
  for (DMP__BigDexp__VGF t = p; t != nullptr; t = t->_rest) {
    while (idx <= W.D &&
           !eq_BigDexp(Degree_DMP__BigDexp__VGF(W.stair[idx]), Degree_DMP__BigDexp__VGF(t)))
      ++idx;
    if (idx > W.D) Fatal("FGLM: a normal form has a monomial outside the staircase\n");
    *W.lambda[W.D - idx] = t->_lc;
  }
}

// The first basis index beyond cur_dim where mu is not zero, or -1.
int pivot(const Walk& W) {
  for (int j = W.cur_dim + 1; j <= W.D; ++j)
    if (!is_zero(*W.mu[j])) return j;
  return -1;
}

Bloc new_block(DMP__BigDexp__VGF monom, DMP__BigDexp__VGF proj, I32 length) {
  Bloc b = new_Bloc();
  b->_monom = monom;
  b->_proj = proj;
  b->_length = length;
  b->_rest = nullptr;
  return b;
}

void append_block(Walk& W, Bloc b) {
  List_Bloc c = cons_List_Bloc(b, nullptr);
  W.fin_base->_rest = c;
  W.fin_base = c;
}

// The lex term c x_un^e m.
DMP__BigLexp__VGF lex_term(const Order_Word* m, int e, const VGF& c) {
  Objet_BigLexp l;
  set_null_BigLexp(l);
  const int nv = Nombre_variables_BigDexp();
  for (int j = 0; j < nv; ++j) ranger_BigLexp(l, extraire_BigDexp(m, j), j);
  ranger_add_BigLexp(l, e, ordering::un);
  return DMP__BigLexp__VGF_Ops::new_term(c, l);
}

// x^count t + sum over the chains of the blocks, in order, of -mu[k]
// times the chain's monomial.
void add_dependency(Walk& W, const Order_Word* t, int count) {
  DMP__BigLexp__VGF p = lex_term(t, count, cVGF(1));
  DMP__BigLexp__VGF* tail = &p->_rest;
  int k = 0;
  for (List_Bloc c = W.base; c != nullptr; c = c->_rest)
    for (int e = 0; e < c->_first->_length; ++e, ++k)
      if (k <= W.D && !is_zero(*W.mu[k])) {
        *tail = lex_term(Degree_DMP__BigDexp__VGF(c->_first->_monom), e, minus(*W.mu[k]));
        tail = &(*tail)->_rest;
      }
  *tail = nullptr;
  W.new_base = cons_List_DMP__BigLexp__VGF(DMP__BigLexp__VGF_Ops::normalize_d(p), W.new_base);
}

// The length of the chain t, t x, ... that can still be independent: the
// lengths of the blocks (from `from` on) whose head divides t.
int chain_bound(const Walk& W, List_Bloc from, const Order_Word* t) {
  int len = W.D + 1;
  for (List_Bloc c = from; c != nullptr; c = c->_rest)
    if (is_sub_BigDexp(t, Degree_DMP__BigDexp__VGF(c->_first->_monom)) && c->_first->_length < len)
      len = c->_first->_length;
  return len;
}

// One block of a pass: the chain of x_i times its head.  Returns the number
// of independent monomials found.
int walk_block(Walk& W, List_Bloc cell, int i, bool first) {
  Bloc B = cell->_first;
  DMP__BigDexp__VGF t = X(1, i);
  t->_lc = cVGF(0);
  add_BigDexp(Degree_DMP__BigDexp__VGF(t), Degree_DMP__BigDexp__VGF(B->_monom), Degree_DMP__BigDexp__VGF(t));
  const int len = chain_bound(W, cell, Degree_DMP__BigDexp__VGF(t));
  if (len == 0) {
    kill_all_DMP__BigDexp__VGF(t);
    return -1;
  }
  DMP__BigDexp__VGF nf = nf_of(mul_DMP__BigDexp__VGF(W.x_proj[i], B->_proj));
  Bloc nb = new_block(t, nf, 0);
  DMP__BigDexp__VGF cur = copy_DMP__BigDexp__VGF(nf);
  int count = 0;
  while (count < len) {
    conv(W, cur);
    mul(W.M, W.lambda, W.mu);
    const int j = pivot(W);
    if (j < 0) break;
    mise_a_jour(static_cast<unsigned>(j), static_cast<unsigned>(W.cur_dim), W.M, W.mu, cVGF(1));
    ++W.cur_dim;
    ++count;
    if (count < len) cur = nf_of(mul_DMP__BigDexp__VGF_dd(copy_DMP__BigDexp__VGF(W.x_proj[ordering::un]), cur));
  }
  kill_all_DMP__BigDexp__VGF(cur);
  nb->_length = count;
  if (first && W.base != W.fin_base) {
    kill_all_DMP__BigDexp__VGF(W.fin_base->_first->_proj);
    W.fin_base->_first->_proj = nullptr;
  }
  append_block(W, nb);
  if (!want_pipe) {
    fortran_BigDexp(Fortran, Degree_DMP__BigDexp__VGF(t));
    Fortran << "/";
    Fortran.flush();
  }
  if (want_pipe2) Stderr("[%u]", totalDegree_BigDexp(Degree_DMP__BigDexp__VGF(t)));
  if (count < len) add_dependency(W, Degree_DMP__BigDexp__VGF(t), count);
  return count;
}

// The passes of the walk for the variable x_i.
void produit(Walk& W, int i, bool first) {
  List_Bloc blk = W.base;
  bool stop = false;
  while (!stop && blk != nullptr) {
    List_Bloc fin = W.fin_base;
    List_Bloc pass_first = blk;
    for (List_Bloc cell = blk;; cell = cell->_rest) {
      const int count = walk_block(W, cell, i, first);
      if (count == 0 && cell == pass_first) stop = true;
      if (stop || cell == fin) break;
    }
    blk = fin->_rest;
  }
}

// After the pass of the last variable: its blocks go, the first block
// stands for the chain 1, x, ..., x^(s-1).
void fold_last_variable(Walk& W) {
  int blocks = 0;
  for (List_Bloc c = W.base; c != nullptr; c = c->_rest) ++blocks;
  kill_all_List_Bloc(W.base->_rest);
  W.base->_rest = nullptr;
  W.base->_first->_length = blocks - 1;
  W.fin_base = W.base;
}

void finish(Walk& W, float t0) {
  if (!want_quiet) Output("\n");
  W.mu.kill();
  W.lambda.kill();
  W.M.kill();
  kill_all_List_Bloc(W.base);
  for (DMP__BigDexp__VGF p : W.x_proj) kill_all_DMP__BigDexp__VGF(p);
  kill_all_DMP__BigDexp__VGF(ordering::base_irred);
  ordering::base_irred = nullptr;
  if (want_pipe2)
    Stderr("\nFGLM I  CPU time: %.2f sec\n", delay() - t0);
  else if (!want_quiet)
    Output("\nEnd of FGLM I computation (%.2f sec)!\n", delay() - t0);
}

}  // namespace

List_DMP__BigLexp__VGF internal_degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(
    List_DMP__BigDexp__VGF G, Boolean first_only) {
  const float t0 = delay();
  hMonic_List_DMP__BigDexp__VGF(G);
  if (G == nullptr) return nullptr;
  const int nv = Nombre_variables_BigDexp();
  if (nv <= 1) {
    Warning("Les variables ne sont pas specifiees !\n");
    return nullptr;
  }
  ordering::un = nv - 1;
  ordering::old_base = G;
  ordering::base_irred = staircase_sorted(G, &comp_DMP__BigDexp__VGF, "FGLM");
  if (ordering::base_irred == nullptr) {
    if (want_pipe2)
      Stderr("\n#FGLM I  CPU time: %.2f sec\n", delay() - t0);
    else if (!want_quiet)
      Output("\n#C End of FGLM I computation (%.2f sec)!\n", delay() - t0);
    return nullptr;
  }
  Walk W;
  for (DMP__BigDexp__VGF s = ordering::base_irred; s != nullptr; s = s->_rest) W.stair.push_back(s);
  W.D = static_cast<int>(W.stair.size()) - 1;
  if (want_pipe2) Stderr("(%d)", W.D + 1);
  W.x_proj.assign(nv, nullptr);
  for (int i = ordering::un; i >= 0; --i) {
    DMP__BigDexp__VGF x = X(1, i);
    x->_lc = cVGF(1);
    W.x_proj[i] = nf_of(x);
  }
  W.M = SM__QFVGF(static_cast<unsigned>(W.D + 1));
  W.M.one();
  W.lambda = V__QFVGF(static_cast<unsigned>(W.D + 1));
  W.mu = V__QFVGF(static_cast<unsigned>(W.D + 1));
  W.zero = cVGF(0);
  DMP__BigDexp__VGF one = one_DMP__BigDexp__VGF();
  W.base = cons_List_Bloc(new_block(copy_DMP__BigDexp__VGF(one), one, 1), nullptr);
  W.fin_base = W.base;
  W.cur_dim = 0;
  for (int i = ordering::un; i >= 0; --i) {
    produit(W, i, i == ordering::un);
    if (i == ordering::un) {
      fold_last_variable(W);
      if (first_only) break;
    }
    if (want_pipe2)
      Stderr("|x%d|", i);
    else if (!want_quiet)
      Output("|x%d|", i);
  }
  finish(W, t0);
  return W.new_base;
}

List_DMP__BigLexp__VGF degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(List_DMP__BigDexp__VGF G) {
  return internal_degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(G, FALSE);
}

List_DMP__BigLexp__VGF degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF_d(List_DMP__BigDexp__VGF& G) {
  List_DMP__BigLexp__VGF r = degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(G);
  kill_all_List_DMP__BigDexp__VGF(G);
  G = nullptr;
  ordering::old_base = nullptr;
  return r;
}

DMP__BigLexp__VGF first_pol_degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(List_DMP__BigDexp__VGF G) {
  List_DMP__BigLexp__VGF l = internal_degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(G, TRUE);
  if (l == nullptr) return nullptr;
  DMP__BigLexp__VGF p = l->_first;
  l->_first = nullptr;
  kill_all_List_DMP__BigLexp__VGF(l);
  return p;
}
