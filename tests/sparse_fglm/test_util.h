// Helpers shared by the sparse FGLM tests: reference arithmetic modulo a
// prime and builders for the matrix description read by the module.
#ifndef TESTS_SPARSE_FGLM_TEST_UTIL_H
#define TESTS_SPARSE_FGLM_TEST_UTIL_H

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "sparse_fglm/internal.h"
#include "sparse_fglm/sparse_fglm.h"

namespace sfglm_test {

// The largest prime below 2^32, and one just above 2^31.
inline constexpr uint32_t kP = 4294967291u;
inline constexpr uint32_t kPLow = 2147483659u;

inline uint32_t mulm(uint64_t a, uint64_t b, uint32_t p = kP) {
  return static_cast<uint32_t>(a % p * (b % p) % p);
}
inline uint32_t addm(uint64_t a, uint64_t b, uint32_t p = kP) {
  return static_cast<uint32_t>((a % p + b % p) % p);
}
inline uint32_t subm(uint64_t a, uint64_t b, uint32_t p = kP) {
  return static_cast<uint32_t>((a % p + p - b % p) % p);
}
inline uint32_t powm(uint64_t a, uint64_t e, uint32_t p = kP) {
  uint64_t r = 1;
  a %= p;
  for (; e; e >>= 1, a = a * a % p)
    if (e & 1) r = r * a % p;
  return static_cast<uint32_t>(r);
}
inline uint32_t invm(uint32_t a, uint32_t p = kP) { return powm(a, p - 2, p); }

// Residue of a signed small integer.
inline uint32_t res(int64_t v, uint32_t p = kP) {
  int64_t r = v % static_cast<int64_t>(p);
  return static_cast<uint32_t>(r < 0 ? r + p : r);
}

// Value at x of the polynomial c[0] + c[1] X + ... (all entries of c).
inline uint32_t eval(const std::vector<uint32_t>& c, uint32_t x, uint32_t p = kP) {
  uint64_t v = 0;
  for (size_t i = c.size(); i-- > 0;) v = (v * x + c[i]) % p;
  return static_cast<uint32_t>(v);
}

// Coefficients of prod (X - r) for the given roots, constant first.
inline std::vector<uint32_t> from_roots(const std::vector<uint32_t>& roots, uint32_t p = kP) {
  std::vector<uint32_t> f{1};
  for (uint32_t r : roots) {
    std::vector<uint32_t> g(f.size() + 1, 0);
    for (size_t i = 0; i < f.size(); ++i) {
      g[i + 1] = addm(g[i + 1], f[i], p);
      g[i] = subm(g[i], mulm(r, f[i], p), p);
    }
    f = g;
  }
  return f;
}

// Solves V c = h modulo p (V square and invertible).
inline std::vector<uint32_t> solve(std::vector<std::vector<uint32_t>> V, std::vector<uint32_t> h,
                                   uint32_t p = kP) {
  const size_t k = V.size();
  for (size_t c = 0; c < k; ++c) {
    size_t piv = c;
    while (V[piv][c] == 0) ++piv;
    std::swap(V[piv], V[c]);
    std::swap(h[piv], h[c]);
    const uint32_t iv = invm(V[c][c], p);
    for (auto& x : V[c]) x = mulm(x, iv, p);
    h[c] = mulm(h[c], iv, p);
    for (size_t r = 0; r < k; ++r) {
      if (r == c || V[r][c] == 0) continue;
      const uint32_t f = V[r][c];
      for (size_t j = 0; j < k; ++j) V[r][j] = subm(V[r][j], mulm(f, V[c][j], p), p);
      h[r] = subm(h[r], mulm(f, h[c], p), p);
    }
  }
  return h;
}

// The matrix description read by the module: copy pairs, dense pairs and a
// 16-byte aligned coefficient block of padded rows, large enough to receive
// `slots` result slots of n words afterwards.
struct MatrixDesc {
  int32_t n;
  std::vector<int32_t> copy, dense;
  std::vector<std::vector<uint32_t>> rows;  // dense rows, n entries each
  std::vector<uint32_t> storage;
  uint32_t* block = nullptr;

  explicit MatrixDesc(int32_t size) : n(size) {}

  void add_copy(int32_t r, int32_t c) {
    copy.push_back(r);
    copy.push_back(c);
  }
  void add_dense(int32_t r, std::vector<uint32_t> row) {
    row.resize(n, 0);
    dense.push_back(r);
    dense.push_back(0);
    rows.push_back(std::move(row));
  }
  // Closes the lists and lays out the block.
  void finish(int32_t slots) {
    copy.insert(copy.end(), {-1, -1});
    dense.insert(dense.end(), {-1, -1});
    fill_block(slots);
  }
  // Rewrites the block from the rows (a store-mode call overwrites it).
  void fill_block(int32_t slots) {
    const int64_t stride = sparse_fglm::aligned_stride(n);
    const int64_t nrows = std::max<int64_t>(static_cast<int64_t>(rows.size()) + 1, slots);
    storage.assign(static_cast<size_t>(nrows * stride + 8), 0);
    block = static_cast<uint32_t*>(realign_ptr(storage.data()));
    for (size_t k = 0; k < rows.size(); ++k)
      std::copy(rows[k].begin(), rows[k].end(), block + k * stride);
  }
  // Dense n x n form: row r = coordinates of the image of staircase element r.
  std::vector<std::vector<uint32_t>> full() const {
    std::vector<std::vector<uint32_t>> M(n, std::vector<uint32_t>(n, 0));
    for (size_t k = 0; 2 * k + 1 < copy.size() && copy[2 * k] >= 0; ++k)
      M[copy[2 * k]][copy[2 * k + 1]] = 1;
    for (size_t k = 0; k < rows.size(); ++k) M[dense[2 * k]] = rows[k];
    return M;
  }
};

// Multiplication matrix of the main variable for the ideal of the given
// points, on the basis of the quotient given by `basis` (monomials as
// exponent vectors, basis[0] = 1).  Evaluation at the points identifies the
// quotient with functions on the points, which fixes the normal forms.
inline MatrixDesc from_points(const std::vector<std::vector<int>>& basis,
                              const std::vector<std::vector<uint32_t>>& points, int main_var,
                              int32_t slots, uint32_t p = kP) {
  const int32_t n = static_cast<int32_t>(basis.size());
  auto value = [&](const std::vector<int>& mono, const std::vector<uint32_t>& pt) {
    uint32_t v = 1;
    for (size_t i = 0; i < mono.size(); ++i) v = mulm(v, powm(pt[i], mono[i], p), p);
    return v;
  };
  std::vector<std::vector<uint32_t>> V(n, std::vector<uint32_t>(n));
  for (int32_t k = 0; k < n; ++k)
    for (int32_t j = 0; j < n; ++j) V[k][j] = value(basis[j], points[k]);
  MatrixDesc m(n);
  for (int32_t r = 0; r < n; ++r) {
    std::vector<int> t = basis[r];
    ++t[main_var];
    int32_t c = -1;
    for (int32_t j = 0; j < n; ++j)
      if (basis[j] == t) c = j;
    if (c >= 0) {
      m.add_copy(r, c);
    } else {
      std::vector<uint32_t> h(n);
      for (int32_t k = 0; k < n; ++k) h[k] = value(t, points[k]);
      m.add_dense(r, solve(V, h, p));
    }
  }
  m.finish(slots);
  return m;
}

// Sets the module's prime and usable flag, as the entries do.
inline void use_prime(const uint32_t* prime) {
  sparse_fglm::modulo = prime;
  sparse_fglm::modulo_ok[0] = 1;
  sparse_fglm::w_lvars = nullptr;
}

}  // namespace sfglm_test

#endif
