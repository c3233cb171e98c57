// The n-body computations on the polynomials in the degree order over the
// multi-modular coefficients: their named functions.
#pragma once

#include "src/algorithms/NORMAL__DMP__BigDexp__VGF.h"
#include "src/algorithms/nbody.h"

using NBODY__DMP__BigDexp__VGF_Ops = Nbody<ALGO__DMP__BigDexp__VGF_Instance>;
// Keeps files that include this header from instantiating the template's non-inline members
// themselves; the program must supply one explicit instantiation for the wrappers below to link
// against.
extern template class Nbody<ALGO__DMP__BigDexp__VGF_Instance>;

// A reference, not a copy: assigning to exquo_except changes the static member of this instance's
// package, so the setting is shared by the whole program.
inline int& exquo_except = NBODY__DMP__BigDexp__VGF_Ops::exquo_except;

inline DMP__BigDexp__VGF X(int i, const VGF& c) { return NBODY__DMP__BigDexp__VGF_Ops::var(i, c); }
// The result comes back through out. Polynomials are pointers to linked terms, so passing t by
// value copies no terms, and the callee works on the caller's cells.
inline void diff_divis_mon(DMP__BigDexp__VGF t, int i, int j, DMP__BigDexp__VGF& out) {
  NBODY__DMP__BigDexp__VGF_Ops::diff_divis_mon(t, i, j, out);
}
inline DMP__BigDexp__VGF sanity(DMP__BigDexp__VGF p) { return NBODY__DMP__BigDexp__VGF_Ops::sanity(p); }
inline DMP__BigDexp__VGF diff_divis_d(DMP__BigDexp__VGF p, int i, int j) {
  return NBODY__DMP__BigDexp__VGF_Ops::diff_divis_d(p, i, j);
}
// No parameter here names the instance, and the same holds for next_Enumerat, transpose, type1,
// type2, type3 and relation_newton. Another instance's wrappers with these names could not share a
// translation unit with these, because overloads cannot differ in return type alone.
inline void reset_Enumerat(Enumerat E, unsigned n, unsigned k) {
  NBODY__DMP__BigDexp__VGF_Ops::reset_Enumerat(E, n, k);
}
inline Enumerat next_Enumerat(Enumerat E) { return NBODY__DMP__BigDexp__VGF_Ops::next_Enumerat(E); }
inline void transpose(int* tab, int a, int b, unsigned len) { NBODY__DMP__BigDexp__VGF_Ops::transpose(tab, a, b, len); }
inline DMP__BigDexp__VGF type1(int n) { return NBODY__DMP__BigDexp__VGF_Ops::type1(n); }
inline DMP__BigDexp__VGF type2(int n, Boolean sym) { return NBODY__DMP__BigDexp__VGF_Ops::type2(n, sym); }
inline DMP__BigDexp__VGF type3(int n, Boolean sym) { return NBODY__DMP__BigDexp__VGF_Ops::type3(n, sym); }
inline List_DMP__BigDexp__VGF diff_divisee(DMP__BigDexp__VGF p, int n, List_DMP__BigDexp__VGF L) {
  return NBODY__DMP__BigDexp__VGF_Ops::diff_divisee(p, n, L);
}
inline List_DMP__BigDexp__VGF problem1(List_DMP__BigDexp__VGF l) { return NBODY__DMP__BigDexp__VGF_Ops::problem1(l); }
inline List_DMP__BigDexp__VGF relation_newton(int n) { return NBODY__DMP__BigDexp__VGF_Ops::relation_newton(n); }
inline DMP__BigDexp__VGF fast_reduction(DMP__BigDexp__VGF p, DMP__BigDexp__VGF f) {
  return NBODY__DMP__BigDexp__VGF_Ops::fast_reduction(p, f);
}
// Hands back two polynomials, one as the return value and one through rest.
inline DMP__BigDexp__VGF fast_simplification(DMP__BigDexp__VGF p, DMP__BigDexp__VGF s, DMP__BigDexp__VGF& rest) {
  return NBODY__DMP__BigDexp__VGF_Ops::fast_simplification(p, s, rest);
}
inline DMP__BigDexp__VGF toP(DMP__BigDexp__VGF p, List_DMP__BigDexp__VGF L) {
  return NBODY__DMP__BigDexp__VGF_Ops::toP(p, L);
}
// Besides the returned polynomial, q and ok are passed by reference and carry results back to the
// caller.
inline DMP__BigDexp__VGF fast_exquo1(DMP__BigDexp__VGF p, DMP__BigDexp__VGF f, DMP__BigDexp__VGF& q, int& ok) {
  return NBODY__DMP__BigDexp__VGF_Ops::fast_exquo1(p, f, q, ok);
}
inline DMP__BigDexp__VGF fast_exquo(DMP__BigDexp__VGF p, DMP__BigDexp__VGF f, const VGF& c, Boolean tolerant) {
  return NBODY__DMP__BigDexp__VGF_Ops::fast_exquo(p, f, c, tolerant);
}
inline DMP__BigDexp__VGF multZ(DMP__BigDexp__VGF Q, DMP__BigDexp__VGF f, DMP__BigDexp__VGF g, List_DMP__BigDexp__VGF L,
                               VGF& a) {
  return NBODY__DMP__BigDexp__VGF_Ops::multZ(Q, f, g, L, a);
}
// The form without g passes a null polynomial in its place, so both overloads run the same
// template code, which has to accept a null g.
inline DMP__BigDexp__VGF multZ(DMP__BigDexp__VGF Q, DMP__BigDexp__VGF f, List_DMP__BigDexp__VGF L, VGF& a) {
  return NBODY__DMP__BigDexp__VGF_Ops::multZ(Q, f, nullptr, L, a);
}
inline List_DMP__BigDexp__VGF traitement_nbody(DMP__BigDexp__VGF Q, DMP__BigDexp__VGF P, List_DMP__BigDexp__VGF L) {
  return NBODY__DMP__BigDexp__VGF_Ops::traitement_nbody(Q, P, L);
}
// Takes the same arguments as traitement_nbody but returns a single polynomial instead of a list,
// so a caller cannot swap one for the other unchanged.
inline DMP__BigDexp__VGF traitement_nbody_new(DMP__BigDexp__VGF Q, DMP__BigDexp__VGF P, List_DMP__BigDexp__VGF L) {
  return NBODY__DMP__BigDexp__VGF_Ops::traitement_nbody_new(Q, P, L);
}
