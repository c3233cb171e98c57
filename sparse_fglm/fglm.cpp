// Sparse FGLM driver: from the multiplication matrix M of the main variable
// on the staircase, the vector iteration r, M r, M^2 r, ... gives scalar
// sequences; the Padé denominators of the main sequence and a structured
// (Hankel) solve give the minimal polynomial f of the main variable and, for
// every other variable x_i on the staircase, g_i with x_i + g_i(X) in the
// ideal.
#include "sparse_fglm/internal.h"
#include "sparse_fglm/sparse_fglm.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace sparse_fglm {

namespace {

void negate(uint32_t* c, int32_t deg, uint32_t p) {
  for (int32_t k = 0; k <= deg; ++k) c[k] = NEG(c[k], p);
}

void make_monic(uint32_t* f, int32_t d, uint32_t p) {
  const uint32_t inv = inverse(f[d]);
  for (int32_t j = 0; j <= d; ++j) f[j] = mul_mod(f[j], inv, p);
}

const char* rows_fault(int32_t n, const int32_t* rows, bool check_column) {
  if (rows == nullptr) return "missing row list";
  for (const int32_t* pr = rows; pr[0] >= 0; pr += 2) {
    if (pr[0] >= n) return "row number out of range";
    if (check_column && (pr[1] < 0 || pr[1] >= n)) return "copy column out of range";
  }
  return nullptr;
}

const char* fglm_fault(int32_t n, int32_t nvars, const int32_t* index, const int32_t* output,
                       int32_t print, const char* const* names) {
  if (nvars < 1) return "no variable";
  if (index == nullptr) return "missing index table";
  if (!print && output == nullptr) return "missing output table";
  if (index[nvars - 1] < 0 || index[nvars - 1] >= n) return "main index out of range";
  for (int32_t i = 0; i < nvars - 1; ++i)
    if (index[i] >= n) return "index out of range";
  if (print) {
    if (names == nullptr || names[nvars - 1] == nullptr) return "missing variable names";
    for (int32_t i = 0; i < nvars - 1; ++i)
      if (index[i] >= 0 && names[i] == nullptr) return "missing variable names";
  }
  return nullptr;
}

}  // namespace

const char* argument_fault(int32_t n, const uint32_t* prime, const int32_t* copy_rows,
                           const int32_t* dense_rows, const uint32_t* cfs) {
  if (n < 1) return "empty matrix";
  if (prime == nullptr || *prime < 2) return "bad prime";
  if (const char* f = rows_fault(n, copy_rows, true)) return f;
  if (const char* f = rows_fault(n, dense_rows, false)) return f;
  if (dense_rows[0] >= 0 && cfs == nullptr) return "missing coefficient block";
  return nullptr;
}

// Solves the Hankel system H c = T, H = (S[i + j]) for i, j <= m, from the
// two Padé denominators: rev(P) (over 0 .. m) is the first column of H^-1 and
// Q its last column.  With the Gohberg-Semencul form of H^-1, and writing
// rev_k for the reversal over indices 0 .. k and all products mod X^(m+1):
//   rev_m(c) = (rev_m(Q T_r) P - rev_m(P_r T_r) Q_r) / P[0]
// where T_r = rev_m(T), P_r = rev_(m+1)(P), Q_r = rev_(m+1)(Q).
// N receives rev_m(c), so N[k] is the coefficient of y^(m-k).
void SOLVE(uint32_t* N, int32_t* dN, uint32_t* P, int32_t dP, const uint32_t* Q, int32_t dQ,
           uint32_t* T, int32_t dT, int32_t m) {
  (void)dP;
  (void)dT;
  const uint32_t p = current_prime();
  const int32_t t = m + 1;
  const uint32_t c0 = inverse(P[0]);

  reverse_coeffs(T, m);
  reverse_coeffs(P, m + 1);
  std::vector<uint32_t> A(t), B(t), D(t);
  int32_t dA, dB, dD;
  mul_tronquer(A.data(), &dA, P, degree_of(P, m + 2), T, degree_of(T, t), t);
  mul_tronquer(B.data(), &dB, Q, dQ, T, degree_of(T, t), t);
  reverse_coeffs(P, m + 1);
  reverse_coeffs(T, m);

  reverse_coeffs(B.data(), m);
  mul_tronquer(N, dN, B.data(), degree_of(B.data(), t), P, degree_of(P, m + 2), t);
  reverse_coeffs(A.data(), m);
  std::vector<uint32_t> Qr(Q, Q + m + 2);
  reverse_coeffs(Qr.data(), m + 1);
  mul_tronquer(D.data(), &dD, A.data(), degree_of(A.data(), t), Qr.data(),
               degree_of(Qr.data(), m + 2), t);

  for (int32_t k = 0; k < t; ++k) N[k] = N[k] >= D[k] ? N[k] - D[k] : N[k] + (p - D[k]);
  const int32_t deg = degree_of(N, t);
  for (int32_t k = 0; k <= deg; ++k) N[k] = mul_mod(N[k], c0, p);
  *dN = deg;
}

int32_t fglm_sparse(int32_t n, int32_t verbose, int32_t nvars, const int32_t* index,
                    uint32_t* result, int32_t* output, const char* const* names,
                    int32_t sqfree, int32_t minpoly_only) {
  const double t0 = cpu_seconds();
  const uint32_t p = current_prime();
  uint32_t trace;
  compute_trace2(&trace, n);
  const uint32_t tr = NEG(trace, p);
  if (verbose) std::fprintf(stderr, "Nb vars=%d\n", nvars);

  // Start vector, then the sequences read off r, M r, ..., M^(2n-1) r.
  std::vector<uint32_t> cur(static_cast<size_t>(n) + 4, 0), next(static_cast<size_t>(n) + 4, 0);
  for (int32_t k = 0; k < n; ++k) cur[k] = static_cast<uint32_t>(random() % p);

  const int32_t main_pos = index[nvars - 1];
  std::vector<uint32_t> S(2 * static_cast<size_t>(n) + 2, 0);
  std::vector<std::vector<uint32_t>> seq(nvars - 1);
  if (!minpoly_only)
    for (int32_t i = 0; i < nvars - 1; ++i)
      if (index[i] >= 0) seq[i].assign(static_cast<size_t>(n) + 5, 0);
  auto read_terms = [&](int32_t j) {
    S[j] = cur[main_pos];
    if (j < n)
      for (int32_t i = 0; i < nvars - 1; ++i)
        if (!seq[i].empty()) seq[i][j] = cur[index[i]];
  };
  read_terms(0);
  for (int32_t j = 1; j < 2 * n; ++j) {
    if (verbose && j % 256 == 0) {
      std::fprintf(stderr, "[%d]", j / 2);
      std::fflush(stderr);
    }
    std::fill(next.begin(), next.end(), 0);
    apply2(next.data(), cur.data(), n);
    cur.swap(next);
    read_terms(j);
  }

  if (minpoly_only) {
    std::vector<uint32_t> f(static_cast<size_t>(n) + 2, 0);
    int32_t d;
    algo_AD_part1(S.data(), n, f.data(), &d);
    if (sqfree) {
      d = new_sqr_free(f.data(), d);
      if (d >= 0) make_monic(f.data(), d, p);
    }
    if (result == nullptr) {
      std::fputs("\n[", stdout);
      display_poly(f.data(), d + 1);
      std::fputs("]\n", stdout);
    } else {
      std::copy(f.begin(), f.begin() + (d + 1), result);
      output[nvars - 1] = d - 1;
    }
    return 0;
  }

  const int32_t m = n - 1;
  std::vector<uint32_t> P(static_cast<size_t>(m) + 2, 0), Q(static_cast<size_t>(m) + 2, 0);
  int32_t dP, dQ;
  if (!algo_AD(S.data(), m, P.data(), &dP, Q.data(), &dQ)) {
    std::fputs("Cas pas encore fait ! [msg 2]\n", stderr);
    return -1;
  }

  // y^n expressed on 1, y, ..., y^(n-1) gives the minimal polynomial.
  std::vector<uint32_t> T(S.begin() + n, S.begin() + 2 * n);
  std::vector<uint32_t> N(static_cast<size_t>(n) + 1, 0);
  int32_t dN;
  SOLVE(N.data(), &dN, P.data(), dP, Q.data(), dQ, T.data(), degree_of(T.data(), n), m);
  // N[k] is the coefficient of y^(n-1-k) in y^n, so f = X^n - rev(N); a zero
  // top of N is a root 0 of f and keeps f at degree n.
  std::vector<uint32_t> F(static_cast<size_t>(n) + 2, 0);
  for (int32_t k = 0; k <= m; ++k) F[k] = NEG(N[m - k], p);
  int32_t d = n;

  bool changed = false;
  if (sqfree) {
    F[d] = 1;
    const int32_t d2 = new_sqr_free(F.data(), d);
    if (d2 >= 0) make_monic(F.data(), d2, p);
    changed = d2 != d;
    d = d2;
  }

  uint32_t* slot = result;
  bool printed = false;
  for (int32_t i = 0; i < nvars - 1; ++i) {
    if (index[i] < 0) continue;
    uint32_t* Bi = seq[i].data();
    SOLVE(N.data(), &dN, P.data(), dP, Q.data(), dQ, Bi, degree_of(Bi, n), m);
    if (dN >= 0) {
      negate(N.data(), dN, p);
      std::fill(N.begin() + dN + 1, N.begin() + n, 0);
      reverse_coeffs(N.data(), n - 1);
      dN = degree_of(N.data(), n);
    }
    if (changed) dN = rem_d(N.data(), dN, F.data(), d);
    if (result == nullptr) {
      std::printf(printed ? ",%s+" : "[%s+", names[i]);
      display_poly(N.data(), dN + 1);
      printed = true;
    } else {
      if (dN >= 0) {
        std::copy(N.begin(), N.begin() + dN + 1, slot);
        slot += n;
      }
      output[i] = dN;
    }
  }

  if (result == nullptr) {
    std::printf(printed ? ",\n%s^%d+" : "[\n%s^%d+", names[nvars - 1], d);
    display_poly(F.data(), d);
    std::fputs("]\n", stdout);
  } else {
    if (d >= 1) std::copy(F.begin(), F.begin() + d, slot);
    output[nvars - 1] = d - 1;
  }

  // The coefficient below the leading one must be minus the trace of M.
  if (!sqfree && (d < 1 || F[d - 1] != tr)) {
    std::fputs("Bug in implement !\n", stderr);
    return -1;
  }
  if (verbose) std::fprintf(stderr, "Total time %.2f sec\n", cpu_seconds() - t0);
  return 0;
}

}  // namespace sparse_fglm

using namespace sparse_fglm;

extern "C" {

void apply2(uint32_t* out, const uint32_t* in, int32_t n) {
  for (const int32_t* pr = w_sparse; pr[0] >= 0; pr += 2) out[pr[0]] = in[pr[1]];
  dense_matrix_UI32_align(out, in, n, w_nosp, w_cfs);
}

void apply(uint32_t* out, const uint32_t* in, int32_t n) {
  int32_t count = 0;
  for (const int32_t* pr = w_sparse; *pr >= 0 && count < n; ++pr, ++count)
    if (*pr + 1 < n) out[*pr] = in[*pr + 1];
  dense_matrix_UI32_align(out, in, n, w_nosp, w_cfs);
}

void compute_trace2(uint32_t* result, int32_t n) {
  dense_trace_UI32_align(result, n, w_nosp, w_cfs);
}

int32_t w_fglm(int32_t n, const int32_t* copy_rows, const int32_t* dense_rows, int32_t nvars,
               const int32_t* index, uint32_t* cfs, int32_t version, int32_t* output,
               const uint32_t* prime, int32_t verbose, int32_t print, const char* const* names,
               int32_t sqfree, int32_t minpoly_only) {
  modulo = prime;
  modulo_ok[0] = 1;
  initstate(1, state1, sizeof state1);
  setstate(state1);
  w_lvars = names != nullptr && nvars >= 1 ? names[nvars - 1] : nullptr;
  w_sparse = copy_rows;
  w_nosp = dense_rows;
  w_cfs = cfs;
  wid_size_matrix = n;
  if (version != 1) {
    std::fprintf(stderr, "incompatible V=%d<>%d\n", 1, version);
    return -1;
  }
  const char* fault = argument_fault(n, prime, copy_rows, dense_rows, cfs);
  if (fault == nullptr) fault = fglm_fault(n, nvars, index, output, print, names);
  if (fault == nullptr && !print && cfs == nullptr) fault = "missing result block";
  if (fault != nullptr) {
    std::fprintf(stderr, "w_fglm: invalid arguments: %s\n", fault);
    return -1;
  }
  return fglm_sparse(n, verbose, nvars, index, print ? nullptr : cfs, output,
                     print ? names : nullptr, sqfree, minpoly_only);
}

}  // extern "C"
