// Interim normal forms by plain reduction, until the normal-form package
// and the algorithm chain are part of this tree.
#include "admin/report.h"
#include "src/algorithms/normal_forms.h"

// Reduces a polynomial modulo a list by cancelling its leading term with the first element whose
// leading monomial divides it, until no term is reducible. The GC_ and univ_ entries forward to
// the same loop, so here they neither release heap nor use Horner's scheme. The cells of p are
// relinked into the result, so p must not be used afterwards.
DMP__BigDexp__VGF reducible__BigDexp__VGF(DMP__BigDexp__VGF p, List_DMP__BigDexp__VGF G) {
  if (p == nullptr) return nullptr;
  for (; G != nullptr; G = G->_rest)
    if (G->_first != nullptr && is_sub_BigDexp(Degree_DMP__BigDexp__VGF(p), Degree_DMP__BigDexp__VGF(G->_first)))
      return G->_first;
  return nullptr;
}

DMP__BigDexp__VGF normalForm_NORMAL__DMP__BigDexp__VGF_d(DMP__BigDexp__VGF p, List_DMP__BigDexp__VGF G, VGF& a) {
  DMP__BigDexp__VGF r = nullptr;
  DMP__BigDexp__VGF* tail = &r;
  while (p != nullptr) {
    DMP__BigDexp__VGF g = reducible__BigDexp__VGF(p, G);
    if (g != nullptr) {
      // No advance here: the new leading term may be reducible again, even by an element earlier
      // in G.
      p = reduire_DMP__BigDexp__VGF(p, g);
      continue;
    }
    *tail = p;
    // The next store through tail overwrites this link, cutting the kept term from the unreduced
    // remainder.
    tail = &p->_rest;
    p = p->_rest;
  }
  *tail = nullptr;
  a = cVGF(1);
  return r;
}

DMP__BigDexp__VGF normalForm__BigDexp__VGF_d(DMP__BigDexp__VGF p, List_DMP__BigDexp__VGF G, VGF& a) {
  return normalForm_NORMAL__DMP__BigDexp__VGF_d(p, G, a);
}

DMP__BigDexp__VGF GC_normalForm__BigDexp__VGF_d(DMP__BigDexp__VGF p, List_DMP__BigDexp__VGF G, VGF& a) {
  return normalForm_NORMAL__DMP__BigDexp__VGF_d(p, G, a);
}

DMP__BigDexp__VGF univ_normalForm_NORMAL__DMP__BigDexp__VGF_d(DMP__BigDexp__VGF p, List_DMP__BigDexp__VGF G,
                                                              VGF& a) {
  return normalForm_NORMAL__DMP__BigDexp__VGF_d(p, G, a);
}

void init_SUCRE__DMP__BigDexp__VGF() { init_DMP__BigDexp__VGF(); }
void set_SUCRE__DMP__BigDexp__VGF(int n, int k1, int x) { set_DMP__BigDexp__VGF(n, k1, x); }
