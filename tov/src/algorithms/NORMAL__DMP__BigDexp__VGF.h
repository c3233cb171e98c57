// The normal forms on the polynomials in the degree order over the
// multi-modular coefficients: their named functions.
#pragma once

#include "src/algorithms/SUGAR__DMP__BigDexp__VGF.h"
#include "src/algorithms/normal.h"

using NORMAL__DMP__BigDexp__VGF_Ops = Normal<ALGO__DMP__BigDexp__VGF_Instance>;
extern template class Normal<ALGO__DMP__BigDexp__VGF_Instance>;

inline void init_NORMAL__DMP__BigDexp__VGF() { NORMAL__DMP__BigDexp__VGF_Ops::init(); }
inline void init_Normal() { NORMAL__DMP__BigDexp__VGF_Ops::init(); }
inline void set_NORMAL__DMP__BigDexp__VGF(int n, int block = 0, unsigned third = 0) {
  NORMAL__DMP__BigDexp__VGF_Ops::set(n, block, third);
}
inline void set_Normal(int n, int block = 0, unsigned third = 0) {
  NORMAL__DMP__BigDexp__VGF_Ops::set(n, block, third);
}
inline void inter_info_NORMAL__DMP__BigDexp__VGF() { NORMAL__DMP__BigDexp__VGF_Ops::inter_info(); }

inline DMP__BigDexp__VGF normalForm__BigDexp__VGF_d(DMP__BigDexp__VGF p, List_DMP__BigDexp__VGF G, VGF& a) {
  return NORMAL__DMP__BigDexp__VGF_Ops::normalForm_d(p, G, a);
}
inline DMP__BigDexp__VGF normalForm_NORMAL__DMP__BigDexp__VGF_d(DMP__BigDexp__VGF p, List_DMP__BigDexp__VGF G, VGF& a) {
  return NORMAL__DMP__BigDexp__VGF_Ops::normalForm_d(p, G, a);
}
inline DMP__BigDexp__VGF memo_normalForm__BigDexp__VGF_d(DMP__BigDexp__VGF p, List_DMP__BigDexp__VGF G, VGF& a) {
  return NORMAL__DMP__BigDexp__VGF_Ops::normalForm_d(p, G, a);
}
inline DMP__BigDexp__VGF fastnormalForm__BigDexp__VGF_d(DMP__BigDexp__VGF p, List_DMP__BigDexp__VGF G, VGF& a, VGF& b) {
  return NORMAL__DMP__BigDexp__VGF_Ops::fastnormalForm_d(p, G, a, b);
}
inline DMP__BigDexp__VGF GC_fastnormalForm__BigDexp__VGF_d(DMP__BigDexp__VGF p, List_DMP__BigDexp__VGF G, VGF& a,
                                                           VGF& b) {
  return NORMAL__DMP__BigDexp__VGF_Ops::fastnormalForm_d(p, G, a, b);
}
inline DMP__BigDexp__VGF GC_normalForm__BigDexp__VGF_d(DMP__BigDexp__VGF p, List_DMP__BigDexp__VGF G, VGF& a) {
  return NORMAL__DMP__BigDexp__VGF_Ops::GC_normalForm_d(p, G, a);
}
inline DMP__BigDexp__VGF reducible__BigDexp__VGF(DMP__BigDexp__VGF p, List_DMP__BigDexp__VGF G) {
  return NORMAL__DMP__BigDexp__VGF_Ops::reducible(p, G);
}
inline List_DMP__BigDexp__VGF list_normalForm(List_DMP__BigDexp__VGF L, List_DMP__BigDexp__VGF G) {
  return NORMAL__DMP__BigDexp__VGF_Ops::list_normalForm(L, G);
}
inline DMP__BigDexp__VGF univ_normalForm_NORMAL__DMP__BigDexp__VGF_d(DMP__BigDexp__VGF p, List_DMP__BigDexp__VGF G,
                                                                     VGF& a) {
  return NORMAL__DMP__BigDexp__VGF_Ops::univ_normalForm_d(p, G, a);
}
inline DMP__BigDexp__VGF byNormalForm__BigDexp__VGF_d(DMP__BigDexp__VGF p, List_DMP__BigDexp__VGF G, VGF& a,
                                                      DMP__BigDexp__VGF& q) {
  return NORMAL__DMP__BigDexp__VGF_Ops::byNormalForm_d(p, G, a, q);
}
inline DMP__BigDexp__VGF GC_byNormalForm__BigDexp__VGF_d(DMP__BigDexp__VGF p, List_DMP__BigDexp__VGF G, VGF& a,
                                                         DMP__BigDexp__VGF& q) {
  return NORMAL__DMP__BigDexp__VGF_Ops::GC_byNormalForm_d(p, G, a, q);
}
inline DMP__BigDexp__VGF exquo_DMP__BigDexp__VGF(DMP__BigDexp__VGF p, DMP__BigDexp__VGF f) {
  return NORMAL__DMP__BigDexp__VGF_Ops::exquo(p, f);
}
inline List_DMP__BigDexp__VGF squarefree(List_DMP__BigDexp__VGF L) {
  return NORMAL__DMP__BigDexp__VGF_Ops::squarefree(L);
}
inline List_List_DMP__BigDexp__VGF construct_Matrix(List_DMP__BigDexp__VGF G, List_DMP__BigDexp__VGF H, unsigned& n) {
  return NORMAL__DMP__BigDexp__VGF_Ops::construct_Matrix(G, H, n);
}
inline Boolean GSL_form(List_DMP__BigDexp__VGF& L) { return NORMAL__DMP__BigDexp__VGF_Ops::GSL_form(L); }
inline List_DMP__BigDexp__VGF GSL_unform(List_DMP__BigDexp__VGF L) {
  return NORMAL__DMP__BigDexp__VGF_Ops::GSL_unform(L);
}
inline List_DMP__BigDexp__VGF linear_Groebner__BigDexp__VGF_d(List_DMP__BigDexp__VGF L) {
  return NORMAL__DMP__BigDexp__VGF_Ops::linear_Groebner_d(L);
}
