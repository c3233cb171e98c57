// One F4 step, in either build: the matrix of rows to be reduced and of
// the reducers that symbolic preprocessing finds for them, reduced by the
// build's linear algebra, against a plain Gauss-Jordan elimination; and the
// chain criterion of the pair update.
#include <random>
#include <set>

#include "crit.h"
#include "harness.h"
#include "reducer_index.h"
#include "residues.h"

using namespace quarn_test;

namespace {

// The batches the tests run with: one 16-bit prime at a time in the
// prime-field build (a tiny one makes many rows cancel), two primes on
// either side of 2^32 at once in the integer build.
std::vector<std::vector<UI32>> batches() {
  if (kDomBytes == 2) return {{65521}, {7}, {32003}};
  return {{2147483659u, 4294967291u}};
}

// Plain Gauss-Jordan elimination, columns in decreasing monomial order.
std::vector<std::vector<UI64>> reference_rref(std::vector<std::vector<UI64>> m, UI64 p) {
  std::size_t rows = m.size(), cols = rows ? m[0].size() : 0, r = 0;
  for (std::size_t c = 0; c < cols && r < rows; c++) {
    std::size_t piv = r;
    while (piv < rows && m[piv][c] == 0) piv++;
    if (piv == rows) continue;
    std::swap(m[piv], m[r]);
    UI64 inv = inv_Dom((UI32)m[r][c], (UI32)p);
    for (auto& x : m[r]) x = x * inv % p;
    for (std::size_t i = 0; i < rows; i++)
      if (i != r && m[i][c]) {
        UI64 f = m[i][c];
        for (std::size_t j = 0; j < cols; j++) m[i][j] = (m[i][j] + (p - f) * m[r][j]) % p;
      }
    r++;
  }
  m.resize(r);
  return m;
}

std::size_t lead_column(const std::vector<UI64>& row) {
  std::size_t c = 0;
  while (c < row.size() && row[c] == 0) c++;
  return c;
}

// All monomials of degree d in 3 variables, in decreasing engine order.
std::vector<std::vector<int>> monomials(int d) {
  std::vector<std::vector<int>> monos;
  for (int a = d; a >= 0; a--)
    for (int b = d - a; b >= 0; b--) monos.push_back({a, b, d - a - b});
  std::sort(monos.begin(), monos.end(), [](const auto& x, const auto& y) {
    std::vector<UI32> px(2, 0), py(2, 0);
    for (int i = 0; i < 3; i++) {
      ranger_Expos(px.data(), (UI32)x[i], i);
      ranger_Expos(py.data(), (UI32)y[i], i);
    }
    return comp_Expos(px.data(), py.data()) > 0;
  });
  return monos;
}

// A random matrix of one degree: rows to be reduced, and reducers whose
// leading monomials are distinct and (with coefficient 1) lead them.
struct StepCase {
  std::vector<std::vector<int>> monos;
  std::vector<tesk::Poly> rows, reducers;
  std::vector<std::size_t> reducer_lead;  // column of each reducer's leading monomial
};

StepCase random_case(std::mt19937_64& rng, int trial) {
  StepCase s;
  s.monos = monomials(2 + trial % 4);
  std::size_t nm = s.monos.size();
  bool extreme = trial % 5 == 0;  // every coefficient -1
  auto coef = [&] { return extreme ? mpz_class(-1) : mpz_class((unsigned long)(rng() % 1000000007)); };
  auto term = [&](std::size_t c, mpz_class v) {
    tesk::Term t;
    t.coef = v;
    t.exps = s.monos[c];
    return t;
  };
  std::size_t nred = trial % 2 ? 1 + rng() % std::min<std::size_t>(5, nm) : 0;
  std::set<std::size_t> leads;
  while (leads.size() < nred) leads.insert(rng() % nm);
  for (std::size_t lead : leads) {
    tesk::Poly p = {term(lead, 1)};
    for (std::size_t c = lead + 1; c < nm; c++)
      if (rng() % 2) p.push_back(term(c, coef()));
    s.reducers.push_back(p);
    s.reducer_lead.push_back(lead);
  }
  int nrows = 1 + (int)(rng() % (nm + 2));
  for (int r = 0; r < nrows; r++) {
    tesk::Poly p;
    for (std::size_t c = 0; c < nm; c++)
      if (rng() % 3) p.push_back(term(c, coef()));
    if (!p.empty()) s.rows.push_back(p);
  }
  return s;
}

std::vector<UI64> dense(const tesk::Poly& p, const StepCase& s, UI64 prime) {
  std::vector<UI64> row(s.monos.size(), 0);
  for (const auto& t : p)
    for (std::size_t c = 0; c < s.monos.size(); c++)
      if (s.monos[c] == std::vector<int>(t.exps.begin(), t.exps.end()))
        row[c] = mpz_fdiv_ui(t.coef.get_mpz_t(), (unsigned long)prime);
  return row;
}

// What the step must return modulo a prime: symbolic preprocessing takes a
// reducer for every column reached (from the rows, then from the reducers
// taken) except the rows' own leading columns; the new polynomials are the
// rows of the reduced echelon form of rows and reducers taken whose pivots
// are not the reducers' leading columns.
std::vector<std::vector<UI64>> expected_step(const StepCase& s, UI64 prime) {
  std::vector<std::vector<UI64>> rows;
  std::set<std::size_t> row_leads, reached, taken;
  for (const auto& p : s.rows) {
    rows.push_back(dense(p, s, prime));
    row_leads.insert(lead_column(rows.back()));
    for (std::size_t c = 0; c < s.monos.size(); c++)
      if (rows.back()[c]) reached.insert(c);
  }
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t i = 0; i < s.reducers.size(); i++) {
      std::size_t lead = s.reducer_lead[i];
      if (taken.count(lead) || !reached.count(lead) || row_leads.count(lead)) continue;
      taken.insert(lead);
      std::vector<UI64> r = dense(s.reducers[i], s, prime);
      for (std::size_t c = 0; c < r.size(); c++)
        if (r[c]) reached.insert(c);
      rows.push_back(r);
      grew = true;
    }
  }
  std::vector<std::vector<UI64>> out;
  for (auto& r : reference_rref(rows, prime))
    if (!taken.count(lead_column(r))) out.push_back(r);
  std::sort(out.begin(), out.end(), std::greater<>());
  return out;
}

TEST(Step, AgreesWithGaussJordanWithAndWithoutReducers) {
  std::mt19937_64 rng(21);
  for (int trial = 0; trial < 60; trial++) {
    const std::vector<UI32> primes = batches()[trial % batches().size()];
    setup_engine(3, 0, primes);
    StepCase s = random_case(rng, trial);
    // The reducers are the older polynomials, in the reducer table's order.
    std::vector<Dpol> R;
    for (auto& p : s.reducers) R.push_back(make_dpol(p));
    for (Dpol& r : R) set_hash(r);
    std::vector<Dpol> S(kMaxRows);
    std::vector<UI32> A;
    std::vector<Expos> B;
    for (auto& p : s.rows) {
      S[A.size()] = make_dpol(p);
      set_hash(S[A.size()]);
      A.push_back(1);
      B.push_back(nullptr);
    }
    std::sort(R.begin(), R.end(), [](Dpol a, Dpol b) { return lex_compare(lm(a), lm(b)) > 0; });
    UI32 room = kMaxRows;
    GC_State m;
    QUARN(save_GC_state)(&m);
    symbolic_reduction(A.data(), B.data(), (UI32)A.size(), R.data(), (UI32)R.size(), S.data(), &room);
    QUARN(restore_GC_state)(&m);
    for (UI32 k = 0; k < primes.size(); k++) {
      auto want = expected_step(s, primes[k]);
      ASSERT_EQ(room, want.size()) << "trial " << trial << " prime " << primes[k];
      std::vector<std::vector<UI64>> got;
      for (UI32 i = 0; i < room; i++) {
        tesk::Poly q = from_dpol(S[i], k);
        got.push_back(dense(q, s, primes[k]));
      }
      std::sort(got.begin(), got.end(), std::greater<>());
      EXPECT_EQ(got, want) << "trial " << trial << " prime " << primes[k];
    }
  }
}

// An old pair (f, g) goes when the newcomer's leading monomial divides
// lcm(f, g) and both lcm(h, f) and lcm(h, g) differ from it.
TEST(Step, ChainCriterionDropsTheOldPairsItCovers) {
  const std::vector<std::string> vars = {"x0", "x1", "x2"};
  for (auto [h, dropped] : std::vector<std::pair<const char*, bool>>{
           {"x1", true}, {"x0*x2", false}, {"x2^2", false}, {"x0*x1*x2", false}}) {
    setup_engine(3, 0, batches()[0]);
    auto poly = [&](const char* text) { return make_dpol(tesk::parse_poly(text, vars, 1, 100)); };
    Dpol f = poly("x0*x1"), g = poly("x1*x2");
    Dpol G[8] = {f, g};
    UI32 n = 2;
    Crit* P = make_Crit1(f, g);
    update_pairs_and_basis(poly(h), &P, G, &n);
    bool kept = false;
    for (Crit* c = P; c; c = c->next) kept |= (c->f == f && c->g == g) || (c->f == g && c->g == f);
    EXPECT_EQ(kept, !dropped) << h;
  }
}

}  // namespace
