// The normal forms on the polynomials in the two-block order over the
// prime-field coefficients: their named functions.
#pragma once

#include "src/algorithms/normal.h"
#include "src/modp/SUGAR__DMP__DRLDRL__GFC.h"

using NORMAL__DMP__DRLDRL__GFC_Ops = Normal<ALGO__DMP__DRLDRL__GFC_Instance>;
extern template class Normal<ALGO__DMP__DRLDRL__GFC_Instance>;

inline void init_NORMAL__DMP__DRLDRL__GFC() { NORMAL__DMP__DRLDRL__GFC_Ops::init(); }
inline void set_NORMAL__DMP__DRLDRL__GFC(int n, int block = 0, unsigned third = 0) {
  NORMAL__DMP__DRLDRL__GFC_Ops::set(n, block, third);
}
inline void inter_info_NORMAL__DMP__DRLDRL__GFC() { NORMAL__DMP__DRLDRL__GFC_Ops::inter_info(); }

inline DMP__DRLDRL__GFC normalForm__DRLDRL__GFC_d(DMP__DRLDRL__GFC p, List_DMP__DRLDRL__GFC G, GFC& a) {
  return NORMAL__DMP__DRLDRL__GFC_Ops::normalForm_d(p, G, a);
}
inline DMP__DRLDRL__GFC normalForm_NORMAL__DMP__DRLDRL__GFC_d(DMP__DRLDRL__GFC p, List_DMP__DRLDRL__GFC G, GFC& a) {
  return NORMAL__DMP__DRLDRL__GFC_Ops::normalForm_d(p, G, a);
}
inline DMP__DRLDRL__GFC memo_normalForm__DRLDRL__GFC_d(DMP__DRLDRL__GFC p, List_DMP__DRLDRL__GFC G, GFC& a) {
  return NORMAL__DMP__DRLDRL__GFC_Ops::normalForm_d(p, G, a);
}
inline DMP__DRLDRL__GFC fastnormalForm__DRLDRL__GFC_d(DMP__DRLDRL__GFC p, List_DMP__DRLDRL__GFC G, GFC& a, GFC& b) {
  return NORMAL__DMP__DRLDRL__GFC_Ops::fastnormalForm_d(p, G, a, b);
}
inline DMP__DRLDRL__GFC GC_fastnormalForm__DRLDRL__GFC_d(DMP__DRLDRL__GFC p, List_DMP__DRLDRL__GFC G, GFC& a, GFC& b) {
  return NORMAL__DMP__DRLDRL__GFC_Ops::fastnormalForm_d(p, G, a, b);
}
inline DMP__DRLDRL__GFC GC_normalForm__DRLDRL__GFC_d(DMP__DRLDRL__GFC p, List_DMP__DRLDRL__GFC G, GFC& a) {
  return NORMAL__DMP__DRLDRL__GFC_Ops::GC_normalForm_d(p, G, a);
}
inline DMP__DRLDRL__GFC reducible__DRLDRL__GFC(DMP__DRLDRL__GFC p, List_DMP__DRLDRL__GFC G) {
  return NORMAL__DMP__DRLDRL__GFC_Ops::reducible(p, G);
}
inline List_DMP__DRLDRL__GFC list_normalForm(List_DMP__DRLDRL__GFC L, List_DMP__DRLDRL__GFC G) {
  return NORMAL__DMP__DRLDRL__GFC_Ops::list_normalForm(L, G);
}
inline DMP__DRLDRL__GFC univ_normalForm_NORMAL__DMP__DRLDRL__GFC_d(DMP__DRLDRL__GFC p, List_DMP__DRLDRL__GFC G,
                                                                   GFC& a) {
  return NORMAL__DMP__DRLDRL__GFC_Ops::univ_normalForm_d(p, G, a);
}
inline DMP__DRLDRL__GFC byNormalForm__DRLDRL__GFC_d(DMP__DRLDRL__GFC p, List_DMP__DRLDRL__GFC G, GFC& a,
                                                    DMP__DRLDRL__GFC& q) {
  return NORMAL__DMP__DRLDRL__GFC_Ops::byNormalForm_d(p, G, a, q);
}
inline DMP__DRLDRL__GFC GC_byNormalForm__DRLDRL__GFC_d(DMP__DRLDRL__GFC p, List_DMP__DRLDRL__GFC G, GFC& a,
                                                       DMP__DRLDRL__GFC& q) {
  return NORMAL__DMP__DRLDRL__GFC_Ops::GC_byNormalForm_d(p, G, a, q);
}
inline DMP__DRLDRL__GFC exquo_DMP__DRLDRL__GFC(DMP__DRLDRL__GFC p, DMP__DRLDRL__GFC f) {
  return NORMAL__DMP__DRLDRL__GFC_Ops::exquo(p, f);
}
inline List_DMP__DRLDRL__GFC squarefree(List_DMP__DRLDRL__GFC L) { return NORMAL__DMP__DRLDRL__GFC_Ops::squarefree(L); }
inline List_List_DMP__DRLDRL__GFC construct_Matrix(List_DMP__DRLDRL__GFC G, List_DMP__DRLDRL__GFC H, unsigned& n) {
  return NORMAL__DMP__DRLDRL__GFC_Ops::construct_Matrix(G, H, n);
}
inline Boolean GSL_form(List_DMP__DRLDRL__GFC& L) { return NORMAL__DMP__DRLDRL__GFC_Ops::GSL_form(L); }
inline List_DMP__DRLDRL__GFC GSL_unform(List_DMP__DRLDRL__GFC L) { return NORMAL__DMP__DRLDRL__GFC_Ops::GSL_unform(L); }
inline List_DMP__DRLDRL__GFC linear_Groebner__DRLDRL__GFC_d(List_DMP__DRLDRL__GFC L) {
  return NORMAL__DMP__DRLDRL__GFC_Ops::linear_Groebner_d(L);
}
