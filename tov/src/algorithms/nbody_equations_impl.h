// The equations of an n-body type system of degree d = 5, 6 or 7 in x_0:
// products by Horner's scheme modulo Q, exact divisions by P and power
// sums substituted for the powers of x_0.
#pragma once

#include <cstring>

#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "src/algorithms/nbody.h"

// Builds the equations for degree 5, 6 or 7 from two starting products. traitement_nbody fills the
// shared fields, computes pZ and pXZ with Z, and passes them to run, which derives higher products
// by applying Z again, dividing by P with E and replacing powers of x_0 with T. The equations
// collect in result, newest first: three for degree 5, four for 6 and five for 7.
template <class A>
struct Nbody<A>::Equations {
  unsigned d = 0;
  // The leading coefficient of P, which D_ has lost; c * D_ is therefore -P.
  C c;
  Poly D_ = nullptr;  // -P made monic
  // The minus sign lets fast_reduction cancel the leading run by adding, which needs the leading
  // term of -Q to be -x_0^d.
  Poly mQ = nullptr;  // -Q
  List L = nullptr;   // the coefficients of the Horner products
  List R = nullptr;   // the power sums
  List result = nullptr;

  // Z(u) on u itself, E(u) and T(u) consume u.
  Poly Z(Poly u) {
    // Without a last polynomial to reduce by, multZ sets this multiplier to 1, so it can be
    // dropped.
    C a;
    return multZ(u, mQ, nullptr, L, a);
  }
  Poly Zc(Poly u) { return Z(X::copy_poly(u)); }
  // fast_exquo divides by -D_ and then by c, which makes this u / P. A division that is not exact
  // is fatal.
  Poly E(Poly u) { return fast_exquo(u, D_, c, FALSE); }
  Poly T(Poly u) { return toP(u, R); }
  Poly Tc(Poly u) { return T(X::copy_poly(u)); }
  static Poly times(long k, Poly u) { return X::scal(D::from_int(k), u); }
  void equation(Poly eq) { result = Lists::cons(eq, result); }

  // The progress mark of an event for this degree, with the term count of p.
  void mark(const char* event, Poly p) const {
    if (!want_pipe2) return;
    static const struct {
      unsigned d;
      const char* event;
      const char* text;
    } marks[] = {
        {5, "pXZ2", "{pXZ2}"},
        {5, "eq2", "{eq2}"},
        {5, "pZ2", "{pZ2}"},
        {5, "pXZ3", "{pXZ3}"},
        {5, "eq3", "{eq3}"},
        {5, "pXZ4", "{pXZ4=%u}"},
        {5, "pZ3", "{pZ3=%u}"},
        {5, "eq4", "{eq4=%u}"},
        {6, "Z(pXZ)", "{pXZ2=%u}"},
        {6, "pXZ2", "{pXZ2/dQ=%u}"},
        {6, "eq2", "{eq2}"},
        {6, "pZ2", "{pZ2}/dQ=%u"},
        {6, "pXZ3", "{pXZ3=%u}"},
        {6, "eq3", "{eq3}"},
        {6, "pXZ4", "{pXZ4}"},
        {6, "pZ3", "{pZ3}"},
        {6, "eq4", "{eq4}"},
        {6, "pXZ5", "{pXZ5}"},
        {6, "pZ4", "{pZ4}"},
        {6, "eq5", "{eq5}"},
        {7, "pXZ2", "{pXZ2=%u}"},
        {7, "eq2", "{eq2=%u}"},
        {7, "pZ2", "{pZ2=%u}"},
        {7, "pXZ3", "{pXZ3=%u}"},
        {7, "eq3", "{eq3=%u}"},
        {7, "pXZ4", "{pXZ4=%u}"},
        {7, "pZ3", "{pZ3=%u}"},
        {7, "eq4", "{eq4=%u}"},
        {7, "pXZ5", "{pXZ5=%u}"},
        {7, "pZ4", "{pZ4=%u}"},
        {7, "eq5", "{eq5=%u}"},
        {7, "pXZ6", "{pXZ6=%u}"},
        {7, "T(pXZ6)", "{toP(pXZ6)=%u}"},
        {7, "E(T(pXZ6))", "{toP(pXZ6)} divisible par dQ=%u}"},
        {7, "pZ5", "{pZ5=%u}"},
    };
    // A pair that is not in the table prints nothing, such as Z(pXZ) in degree 5.
    for (const auto& m : marks)
      if (m.d == d && std::strcmp(m.event, event) == 0) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        // The count is passed even to texts without %u, where the surplus argument is ignored; a
        // text may hold at most this one conversion.
        Stderr(m.text, static_cast<unsigned>(X::Pool::size(p)));
#pragma GCC diagnostic pop
      }
  }

  void run(Poly pZ, Poly pXZ);
};

template <class A>
void Nbody<A>::Equations::run(Poly pZ, Poly pXZ) {
  // The copying forms Zc and Tc are used wherever a product is needed again later, since Z, E and
  // T consume their argument.
  Poly zx = Zc(pXZ);
  mark("Z(pXZ)", zx);
  if (d == 5) X::print(Fortran << "pXZ2:= ", zx) << ":\n";
  Poly pXZ2 = E(zx);
  mark("pXZ2", pXZ2);
  equation(Tc(pXZ2));
  mark("eq2", result->_first);
  Poly pZ2 = E(Zc(pZ));
  mark("pZ2", pZ2);
  Poly pXZ3 = Zc(pXZ2);
  mark("pXZ3", pXZ3);
  // The values 7, 9, 11 are 2d - 3; k4 below is 2 - d and k5 is 2d - 5.
  const long k3 = d == 5 ? 7 : d == 6 ? 9 : 11;
  // As c * D_ is -P, this is -k3 * P * pZ2, and the next equation comes to T(2*pXZ3 - k3*P*pZ2) /
  // P.
  Poly cpD = X::mult_dd(X::scal(mult(D::from_int(k3), c), X::copy_poly(pZ2)), X::copy_poly(D_));
  equation(E(T(X::add_dd(times(2, X::copy_poly(pXZ3)), cpD))));
  mark("eq3", result->_first);
  Poly pXZ4 = E(Zc(pXZ3));
  mark("pXZ4", pXZ4);
  // pZ3 stays undivided, like pXZ3 and pXZ5, while pZ2, pXZ2, pXZ4 and pZ4 are divided by P.
  Poly pZ3 = Zc(pZ2);
  mark("pZ3", pZ3);
  const long k4 = d == 5 ? -3 : d == 6 ? -4 : -5;
  equation(T(X::add_dd(X::copy_poly(pXZ4), times(k4, X::copy_poly(pZ3)))));
  mark("eq4", result->_first);
  if (d == 5) return;
  Poly pXZ5 = Zc(pXZ4);
  mark("pXZ5", pXZ5);
  Poly pZ4 = E(Zc(pZ3));
  mark("pZ4", pZ4);
  const long k5 = d == 6 ? 7 : 9;
  Poly tz2 = Tc(pZ2);
  Poly inner = X::add_dd(X::mult(tz2, tz2), T(times(k5, X::copy_poly(pZ4))));
  // Multiplying by -P lets the whole sum go through one division: the equation is 2*T(pXZ5)/P -
  // T(pZ2)^2 - k5*T(pZ4).
  inner = X::mult_dd(X::scal(c, inner), X::copy_poly(D_));
  equation(E(X::add_dd(inner, T(times(2, X::copy_poly(pXZ5))))));
  mark("eq5", result->_first);
  if (d == 6) return;
  Poly pXZ6 = Z(pXZ5);
  mark("pXZ6", pXZ6);
  // Here the powers of x_0 are replaced before the division by P, the reverse of the order used
  // for pXZ2.
  Poly t6 = T(pXZ6);
  mark("T(pXZ6)", t6);
  Poly e6 = E(t6);
  mark("E(T(pXZ6))", e6);
  Poly pZ5 = Z(pZ4);
  mark("pZ5", pZ5);
  Poly tz3 = Tc(pZ3);
  Poly eq6 = X::add_dd(e6, times(-4, T(pZ5)));
  // The last equation is T(pXZ6)/P - 4*T(pZ5) - T(pZ2)*T(pZ3).
  equation(X::add_dd(eq6, X::neg_d(X::mult_dd(tz2, tz3))));
}

template <class A>
auto Nbody<A>::traitement_nbody(Poly Q, Poly P, List L) -> List {
  Equations q;
  q.d = Q != nullptr ? exponent(Q, 0) : 0;
  q.c = P != nullptr ? copy(P->_lc) : D::from_int(1);
  q.D_ = X::neg_d(X::hMonic(X::copy_poly(P)));
  // Z reads both L and mQ, so they must be set before the first product; multZ stops fatally when
  // L has fewer than two elements.
  q.L = L;
  Fortran << "==================== " << static_cast<int>(q.d) << " ====================\n";
  X::print(Fortran << "bQ:=", Q) << ":\n";
  q.mQ = X::neg_d(Q);
  X::print(Fortran << "#C -Q=", q.mQ) << "\n";
  Poly pZ = q.Z(X::one());
  if (want_pipe2) Stderr("{pZ=%u}", static_cast<unsigned>(X::Pool::size(pZ)));
  Poly pXZ = q.Z(var(0, D::from_int(1)));
  if (want_pipe2) Stderr("{pXZ=%u}", static_cast<unsigned>(X::Pool::size(pXZ)));
  // T looks up x_0^e at position e of this list. For d from 5 to 7 it holds positions 0 to d,
  // enough for exponents below d.
  q.R = relation_newton(static_cast<int>(q.d));
  X::print(Fortran << "bdQ:= ", q.D_) << ":\n";
  X::print(Fortran << "bpZ:= ", pZ) << ":\n";
  // For other degrees the products are still computed and printed, but the returned list is null.
  if (q.d >= 5 && q.d <= 7) q.run(pZ, pXZ);
  if (want_pipe2) Stderr("\n");
  return q.result;
}
