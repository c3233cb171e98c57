// The Groebner driver and the ideal operations on the polynomials in the
// degree order over the multi-modular coefficients: their named functions,
// with those of the change-of-ordering placeholder below the driver.
#pragma once

#include "src/algorithms/NORMAL__DMP__BigDexp__VGF.h"
#include "src/algorithms/sucre.h"

using SUCRE__DMP__BigDexp__VGF_Ops = Sucre<ALGO__DMP__BigDexp__VGF_Instance>;
extern template class Sucre<ALGO__DMP__BigDexp__VGF_Instance>;

inline void init_SUCRE__DMP__BigDexp__VGF() { SUCRE__DMP__BigDexp__VGF_Ops::init(); }
inline void set_SUCRE__DMP__BigDexp__VGF(int n, int block = 0, unsigned third = 0) {
  SUCRE__DMP__BigDexp__VGF_Ops::set(n, block, third);
}
inline void inter_info_SUCRE__DMP__BigDexp__VGF() { SUCRE__DMP__BigDexp__VGF_Ops::inter_info(); }
inline void (*&SUCRE__DMP__BigDexp__VGF_handler)() = SUCRE__DMP__BigDexp__VGF_Ops::handler;

inline void init_FGLM__DMP__BigDexp__VGF() { SUCRE__DMP__BigDexp__VGF_Ops::init_FGLM(); }
inline void set_FGLM__DMP__BigDexp__VGF(int n, int block = 0, unsigned third = 0) {
  SUCRE__DMP__BigDexp__VGF_Ops::set_FGLM(n, block, third);
}
inline void inter_info_FGLM__DMP__BigDexp__VGF() { SUCRE__DMP__BigDexp__VGF_Ops::inter_info_FGLM(); }
inline List_DMP__BigDexp__VGF FGLM(List_DMP__BigDexp__VGF l) { return SUCRE__DMP__BigDexp__VGF_Ops::FGLM(l); }

inline List_DMP__BigDexp__VGF Groebner_SUCRE__DMP__BigDexp__VGF_d(List_DMP__BigDexp__VGF l, int redcrit, int info,
                                                                  BUS* bus = nullptr) {
  return SUCRE__DMP__BigDexp__VGF_Ops::Groebner_d(l, redcrit, info, bus);
}
inline List_DMP__BigDexp__VGF NRGroebner_SUCRE__DMP__BigDexp__VGF_d(List_DMP__BigDexp__VGF l, int redcrit, int info,
                                                                    BUS* bus = nullptr) {
  return SUCRE__DMP__BigDexp__VGF_Ops::NRGroebner_d(l, redcrit, info, bus);
}
inline List_DMP__BigDexp__VGF GC_groebner__BigDexp__VGF_d(List_DMP__BigDexp__VGF l) {
  return SUCRE__DMP__BigDexp__VGF_Ops::GC_groebner_d(l);
}
inline List_DMP__BigDexp__VGF call_Groeb_SUCRE__DMP__BigDexp__VGF_d(List_DMP__BigDexp__VGF l, const char* w1,
                                                                    const char* w2) {
  return SUCRE__DMP__BigDexp__VGF_Ops::call_Groeb_d(l, w1, w2);
}
inline List_DMP__BigDexp__VGF call_Groeb_SUCRE__DMP__BigDexp__VGF_d(List_DMP__BigDexp__VGF l, const char* w1) {
  return SUCRE__DMP__BigDexp__VGF_Ops::call_Groeb_d(l, w1, "");
}
inline List_DMP__BigDexp__VGF call_Groeb_SUCRE__DMP__BigDexp__VGF_d(List_DMP__BigDexp__VGF l) {
  return SUCRE__DMP__BigDexp__VGF_Ops::Groebner_d(l, 0, 0, nullptr);
}
inline List_DMP__BigDexp__VGF pass1(List_DMP__BigDexp__VGF l) { return SUCRE__DMP__BigDexp__VGF_Ops::pass1(l); }

inline List_DMP__BigDexp__VGF intersect_SUCRE__DMP__BigDexp__VGF_dd(List_DMP__BigDexp__VGF I, List_DMP__BigDexp__VGF J,
                                                                    BUS* bus = nullptr) {
  return SUCRE__DMP__BigDexp__VGF_Ops::intersect_dd(I, J, bus);
}
inline List_DMP__BigDexp__VGF quotient_SUCRE__DMP__BigDexp__VGF_dd(List_DMP__BigDexp__VGF I, DMP__BigDexp__VGF f,
                                                                   BUS* bus = nullptr) {
  return SUCRE__DMP__BigDexp__VGF_Ops::quotient_dd(I, f, bus);
}
inline List_DMP__BigDexp__VGF quotient_SUCRE__DMP__BigDexp__VGF_dd(List_DMP__BigDexp__VGF I, List_DMP__BigDexp__VGF J,
                                                                   BUS* bus = nullptr) {
  return SUCRE__DMP__BigDexp__VGF_Ops::quotient_dd(I, J, bus);
}
