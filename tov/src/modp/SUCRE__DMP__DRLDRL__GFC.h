// The Groebner driver and the ideal operations on the polynomials in the
// two-block order over the prime-field coefficients: their named functions,
// with those of the change-of-ordering placeholder below the driver.
#pragma once

#include "src/algorithms/sucre.h"
#include "src/modp/NORMAL__DMP__DRLDRL__GFC.h"

using SUCRE__DMP__DRLDRL__GFC_Ops = Sucre<ALGO__DMP__DRLDRL__GFC_Instance>;
extern template class Sucre<ALGO__DMP__DRLDRL__GFC_Instance>;

inline void init_SUCRE__DMP__DRLDRL__GFC() { SUCRE__DMP__DRLDRL__GFC_Ops::init(); }
inline void set_SUCRE__DMP__DRLDRL__GFC(int n, int block = 0, unsigned third = 0) {
  SUCRE__DMP__DRLDRL__GFC_Ops::set(n, block, third);
}
inline void inter_info_SUCRE__DMP__DRLDRL__GFC() { SUCRE__DMP__DRLDRL__GFC_Ops::inter_info(); }
inline void (*&SUCRE__DMP__DRLDRL__GFC_handler)() = SUCRE__DMP__DRLDRL__GFC_Ops::handler;

inline void init_FGLM__DMP__DRLDRL__GFC() { SUCRE__DMP__DRLDRL__GFC_Ops::init_FGLM(); }
inline void set_FGLM__DMP__DRLDRL__GFC(int n, int block = 0, unsigned third = 0) {
  SUCRE__DMP__DRLDRL__GFC_Ops::set_FGLM(n, block, third);
}
inline void inter_info_FGLM__DMP__DRLDRL__GFC() { SUCRE__DMP__DRLDRL__GFC_Ops::inter_info_FGLM(); }
inline List_DMP__DRLDRL__GFC FGLM(List_DMP__DRLDRL__GFC l) { return SUCRE__DMP__DRLDRL__GFC_Ops::FGLM(l); }

inline List_DMP__DRLDRL__GFC Groebner_SUCRE__DMP__DRLDRL__GFC_d(List_DMP__DRLDRL__GFC l, int redcrit, int info,
                                                                BUS* bus = nullptr) {
  return SUCRE__DMP__DRLDRL__GFC_Ops::Groebner_d(l, redcrit, info, bus);
}
inline List_DMP__DRLDRL__GFC NRGroebner_SUCRE__DMP__DRLDRL__GFC_d(List_DMP__DRLDRL__GFC l, int redcrit, int info,
                                                                  BUS* bus = nullptr) {
  return SUCRE__DMP__DRLDRL__GFC_Ops::NRGroebner_d(l, redcrit, info, bus);
}
inline List_DMP__DRLDRL__GFC GC_groebner__DRLDRL__GFC_d(List_DMP__DRLDRL__GFC l) {
  return SUCRE__DMP__DRLDRL__GFC_Ops::GC_groebner_d(l);
}
inline List_DMP__DRLDRL__GFC call_Groeb_SUCRE__DMP__DRLDRL__GFC_d(List_DMP__DRLDRL__GFC l, const char* w1,
                                                                  const char* w2) {
  return SUCRE__DMP__DRLDRL__GFC_Ops::call_Groeb_d(l, w1, w2);
}
inline List_DMP__DRLDRL__GFC call_Groeb_SUCRE__DMP__DRLDRL__GFC_d(List_DMP__DRLDRL__GFC l, const char* w1) {
  return SUCRE__DMP__DRLDRL__GFC_Ops::call_Groeb_d(l, w1, "");
}
inline List_DMP__DRLDRL__GFC call_Groeb_SUCRE__DMP__DRLDRL__GFC_d(List_DMP__DRLDRL__GFC l) {
  return SUCRE__DMP__DRLDRL__GFC_Ops::Groebner_d(l, 0, 0, nullptr);
}
inline List_DMP__DRLDRL__GFC pass1(List_DMP__DRLDRL__GFC l) { return SUCRE__DMP__DRLDRL__GFC_Ops::pass1(l); }

inline List_DMP__DRLDRL__GFC intersect_SUCRE__DMP__DRLDRL__GFC_dd(List_DMP__DRLDRL__GFC I, List_DMP__DRLDRL__GFC J,
                                                                  BUS* bus = nullptr) {
  return SUCRE__DMP__DRLDRL__GFC_Ops::intersect_dd(I, J, bus);
}
inline List_DMP__DRLDRL__GFC quotient_SUCRE__DMP__DRLDRL__GFC_dd(List_DMP__DRLDRL__GFC I, DMP__DRLDRL__GFC f,
                                                                 BUS* bus = nullptr) {
  return SUCRE__DMP__DRLDRL__GFC_Ops::quotient_dd(I, f, bus);
}
inline List_DMP__DRLDRL__GFC quotient_SUCRE__DMP__DRLDRL__GFC_dd(List_DMP__DRLDRL__GFC I, List_DMP__DRLDRL__GFC J,
                                                                 BUS* bus = nullptr) {
  return SUCRE__DMP__DRLDRL__GFC_Ops::quotient_dd(I, J, bus);
}
