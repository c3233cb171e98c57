// Minimal polynomials of linear recurring sequences modulo the current prime:
// Padé approximation through the extended Euclidean algorithm against a
// power of X, Berlekamp-Massey, and the square-free part of a polynomial.
#include "sparse_fglm/internal.h"
#include "sparse_fglm/sparse_fglm.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace sparse_fglm {

namespace {

// Padé step shared by the two reconstructions: egcd of X^len against
// terms[0 .. len-1] stopped at degree stop.  On return R holds the remainder
// and U the cofactor, with U * terms = R modulo X^len.
struct Pade {
  std::vector<uint32_t> R, U;
  int32_t dR, dU;

  Pade(const uint32_t* terms, int32_t len, int32_t stop)
      : R(static_cast<size_t>(len) + 2, 0), U(static_cast<size_t>(len) + 2, 0) {
    R[len] = 1;
    dR = len;
    std::copy(terms, terms + len, U.begin());
    dU = degree_of(U.data(), len);
    egcd(R.data(), &dR, U.data(), &dU, stop);
  }
};

// Stores c * U[0 .. dU] into P, zero-filled up to index last.
void store_scaled(uint32_t* P, const Pade& pd, uint32_t c, int32_t last) {
  const uint32_t p = current_prime();
  for (int32_t j = 0; j <= pd.dU; ++j) P[j] = mul_mod(c, pd.U[j], p);
  for (int32_t j = pd.dU + 1; j <= last; ++j) P[j] = 0;
}

}  // namespace

int32_t algo_AD_part1(const uint32_t* s, int32_t n, uint32_t* P, int32_t* d) {
  const uint32_t p = current_prime();
  Pade pd(s, 2 * n, n - 1);
  // The minimal polynomial is X^deg * U(1/X) / U(0), where deg is the larger
  // of deg U and deg R + 1: a root 0 of the recurrence shows only in the
  // remainder, not in the cofactor.
  const int32_t deg = std::max(pd.dU, pd.dR + 1);
  const int32_t shift = deg - pd.dU;
  const uint32_t u0 = inverse(pd.U[0]);
  for (int32_t j = 0; j < shift; ++j) P[j] = 0;
  for (int32_t j = 0; j <= pd.dU; ++j) P[deg - j] = mul_mod(u0, pd.U[j], p);
  for (int32_t j = deg + 1; j <= n + 1; ++j) P[j] = 0;
  *d = deg;
  return deg;
}

int32_t algo_AD(const uint32_t* s, int32_t m, uint32_t* P, int32_t* dP, uint32_t* Q,
                int32_t* dQ) {
  const int32_t len = 2 * m + 1;
  Pade direct(s, len, m);
  if (direct.dR != m) {
    *dP = direct.dR;
    return 0;
  }
  store_scaled(P, direct, inverse(direct.R[m]), m + 1);
  *dP = direct.dU;

  std::vector<uint32_t> rev(s, s + len);
  std::reverse(rev.begin(), rev.end());
  Pade reversed(rev.data(), len, m);
  if (reversed.dR != m) {
    *dQ = reversed.dR;
    return 0;
  }
  store_scaled(Q, reversed, inverse(reversed.R[m]), m + 1);
  *dQ = reversed.dU;
  return 1;
}

int32_t new_sqr_free(uint32_t* f, int32_t d) {
  if (d <= 0) return d;
  const uint32_t p = current_prime();
  std::vector<uint32_t> df(static_cast<size_t>(d) + 2, 0);
  for (int32_t i = 1; i <= d; ++i) df[i - 1] = mul_mod(static_cast<uint32_t>(i) % p, f[i], p);
  int32_t dg = d;
  int32_t e = degree_of(df.data(), d);
  gcd(f, &dg, df.data(), &e);
  if (e != 0) {
    std::copy(df.begin(), df.begin() + e + 1, f);
    return e;
  }
  return dg;
}

void berlekamp(const uint32_t* s, int32_t N, uint32_t* V, int32_t* degC) {
  const uint32_t p = current_prime();
  const size_t size = static_cast<size_t>(std::max(N, 0)) + 2;
  std::vector<uint32_t> B(size, 0), T(size, 0);
  std::fill(V, V + size, 0);
  V[0] = 1;
  B[0] = 1;
  int32_t dV = 0, dB = 0, L = 0, m = 1;
  uint32_t w = p - 1;
  for (int32_t k = 0; k < N; ++k) {
    acc_t sum = 0;
    for (int32_t i = 0; i <= L; ++i) sum += static_cast<uint64_t>(V[i]) * s[k - i];
    const uint32_t delta = reduce_acc(sum, p);
    if (delta == 0) {
      ++m;
      continue;
    }
    const uint32_t coef = mul_mod(w, delta, p);
    if (k < 2 * L) {
      comb_lin(V, B.data(), m, &coef, &dV, dB);
      ++m;
    } else {
      std::copy(V, V + size, T.begin());
      const int32_t dT = dV;
      comb_lin(V, B.data(), m, &coef, &dV, dB);
      L = k + 1 - L;
      B.swap(T);
      dB = dT;
      w = NEG(inverse(delta), p);
      m = 1;
    }
  }
  *degC = dV;
}

int32_t minpoly_sparse2(int32_t n, uint32_t* block, int32_t sqfree) {
  const double t0 = cpu_seconds();
  const uint32_t p = current_prime();
  std::fprintf(stderr, "want_sqrt=%d\n", sqfree);
  std::vector<uint32_t> b(n), K(static_cast<size_t>(n) + 4, 0), next(static_cast<size_t>(n) + 4, 0);
  for (int32_t k = 0; k < n; ++k) b[k] = static_cast<uint32_t>(random() % p);
  for (int32_t k = 0; k < n; ++k) K[k] = static_cast<uint32_t>(random() % p);

  const int32_t len = 2 * n;
  std::vector<uint32_t> s(len);
  for (int32_t j = 0; j < len; ++j) {
    if (j % 256 == 0) {
      std::fprintf(stderr, "[%d]", j / 2);
      std::fflush(stderr);
    }
    if (j > 0) {
      std::fill(next.begin(), next.end(), 0);
      apply2(next.data(), K.data(), n);
      K.swap(next);
    }
    dot_product_dense(&s[j], b.data(), K.data(), n);
  }

  const double t1 = cpu_seconds();
  std::vector<uint32_t> V(static_cast<size_t>(len) + 2, 0);
  int32_t d = 0;
  berlekamp(s.data(), len, V.data(), &d);
  std::fprintf(stderr, "Trouve un poly de taille %d\n", d);
  std::fprintf(stderr, "Time for 2nd part: %.2f sec\n", cpu_seconds() - t1);

  if (sqfree) {
    d = new_sqr_free(V.data(), d);
    if (d >= 0) {
      const uint32_t inv = inverse(V[d]);
      for (int32_t j = 0; j <= d; ++j) V[j] = mul_mod(V[j], inv, p);
    }
  }
  if (block != nullptr)
    for (int32_t j = 0; j <= d; ++j) block[d - j] = V[j];
  std::fprintf(stderr, "Total time %.2f sec\n", cpu_seconds() - t0);
  return d;
}

}  // namespace sparse_fglm

using namespace sparse_fglm;

extern "C" {

int32_t w_minpoly2(const uint32_t* prime, int32_t n, const int32_t* copy_rows,
                   const int32_t* dense_rows, uint32_t* block, int32_t sqfree) {
  if (const char* fault = argument_fault(n, prime, copy_rows, dense_rows, block)) {
    std::fprintf(stderr, "w_minpoly2: invalid arguments: %s\n", fault);
    return -1;
  }
  modulo = prime;
  modulo_ok[0] = 1;
  initstate(1, state1, sizeof state1);
  setstate(state1);
  w_sparse = copy_rows;
  w_nosp = dense_rows;
  w_cfs = block;
  wid_size_matrix = n;
  std::fprintf(stderr, "Prime = %u\n", *prime);
  return minpoly_sparse2(n, block, sqfree);
}

int32_t w_minpoly(void) { return 0; }

}  // extern "C"
