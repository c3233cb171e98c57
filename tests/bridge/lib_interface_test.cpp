// The library interface on raw arrays, as the engine calls it: terms in
// any order, reversed lists, the caller's header halfwords, the residue
// count, short polynomials, the coefficient heap across prime vectors,
// normal forms in pairs, the settings a request restores, Hilbert arrays.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "algo_support.h"
#include "src/algorithms/lib_interface.h"
#include "src/algorithms/ordering.h"

namespace {

// Raw terms: per term, two header halfwords then nv exponents, in 32-bit
// words (halfword 2k the low half of word k).
struct Raw {
  int nv;
  std::vector<std::vector<UI32>> words;
  std::vector<UI16*> e;
  std::vector<std::vector<UI32>> residues;  // [prime][term]
  std::vector<UI32*> cfs;
  Raw(int nv_, int terms, int primes) : nv(nv_), words(terms, std::vector<UI32>(1 + (nv_ + 1) / 2 + 1, 0)) {
    for (auto& w : words) {
      w[0] = 0xABCD1234u;  // the caller's header
      e.push_back(reinterpret_cast<UI16*>(w.data()));
    }
    residues.assign(primes, std::vector<UI32>(terms, 0));
    for (auto& r : residues) cfs.push_back(r.data());
  }
  void set(int t, std::initializer_list<unsigned> exps, std::initializer_list<UI32> res) {
    int j = 0;
    for (unsigned x : exps) {
      const int h = j + 2;
      UI32& w = words[t][h / 2];
      w = (w & ~(0xFFFFu << (16 * (h & 1)))) | (x << (16 * (h & 1)));
      ++j;
    }
    int k = 0;
    for (UI32 r : res) residues[k++][t] = r;
  }
  unsigned exp(int t, int j) const { return (words[t][(j + 2) / 2] >> (16 * ((j + 2) & 1))) & 0xFFFFu; }
};

class Interface : public Algo_Test {
 protected:
  void SetUp() override {
    Algo_Test::SetUp();
    init_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF();
    Tov_set_vars(2, 2);
    set_DMP__BigLexp__VGF(2);
    primes = {all_primes_VGF()[0], all_primes_VGF()[0] - 2};  // distinct values are enough here
    primes[1] = Default_Primes32[NB_DEFAULT_PRIMES32 - 2];
    Tov_set_Coeffs(2, primes.data());
  }
  std::vector<UI32> primes;
};

TEST_F(Interface, ReceivedTermsAreSortedCombinedAndListsReversed) {
  Raw a(2, 3, 2);
  a.set(0, {0, 1}, {5, 6});
  a.set(1, {2, 0}, {1, 1});
  a.set(2, {0, 1}, {2, 3});  // the same monomial again: 7 and 9
  List l = Tov_receive_Poly_multi(nullptr, a.e.data(), a.cfs.data(), 3, 2);
  ASSERT_EQ(size_DMP__BigDexp__VGF(l->_first), 2);
  EXPECT_EQ(Rep(l->_first->_rest->_lc)[0], 7u);
  EXPECT_EQ(Rep(l->_first->_rest->_lc)[1], 9u);
  Raw b(2, 1, 2);
  b.set(0, {1, 1}, {1, 1});
  l = Tov_receive_Poly_multi(l, b.e.data(), b.cfs.data(), 1, 2);
  EXPECT_EQ(size_List_DMP__BigDexp__VGF(l), 2);
  EXPECT_EQ(size_DMP__BigDexp__VGF(l->_first), 1);  // the last one received comes first
  // Sending back: the header halfwords stay as they were.
  Raw out(2, 1, 2);
  l = Tov_send_Poly_multi(l, out.e.data(), out.cfs.data(), 1, 2);
  EXPECT_EQ(out.words[0][0], 0xABCD1234u);
  EXPECT_EQ(out.exp(0, 0), 1u);
  EXPECT_EQ(out.exp(0, 1), 1u);
  EXPECT_EQ(size_List_DMP__BigDexp__VGF(l), 1);
  EXPECT_EQ(Tov_size_Poly(l), 2);
  EXPECT_EQ(Tov_size_Poly(static_cast<List>(nullptr)), -1);
}

// The term cells a send takes go back to their pool, those it leaves
// behind (a request for fewer terms than the polynomial has) too.
TEST_F(Interface, SendingReturnsEveryTermCell) {
  fresh_term_pool();
  const long before = cells_in_use();
  Raw a(2, 3, 2);
  a.set(0, {2, 0}, {1, 1});
  a.set(1, {1, 1}, {2, 2});
  a.set(2, {0, 0}, {3, 3});
  List l = Tov_receive_Poly_multi(nullptr, a.e.data(), a.cfs.data(), 3, 2);
  l = Tov_receive_Poly_multi(l, a.e.data(), a.cfs.data(), 3, 2);
  EXPECT_EQ(cells_in_use(), before + 6);
  Raw out(2, 3, 2);
  l = Tov_send_Poly_multi(l, out.e.data(), out.cfs.data(), 3, 2);
  l = Tov_send_Poly_multi(l, out.e.data(), out.cfs.data(), 1, 2);
  EXPECT_EQ(l, nullptr);
  EXPECT_EQ(cells_in_use(), before);
}

TEST_F(Interface, ResidueCountsAreChecked) {
  Raw a(2, 1, 3);
  a.set(0, {1, 0}, {1, 2, 3});
  EXPECT_NE(fatal_of([&] { Tov_receive_Poly_multi(nullptr, a.e.data(), a.cfs.data(), 1, 3); }).find("3 residues"),
            std::string::npos);
  // Fewer residues than primes: the others are 0.
  List l = Tov_receive_Poly_multi(nullptr, a.e.data(), a.cfs.data(), 1, 1);
  EXPECT_EQ(Rep(l->_first->_lc)[1], 0u);
  EXPECT_NE(fatal_of([&] { Tov_send_Poly_multi(l, a.e.data(), a.cfs.data(), 1, 3); }).find("3 residues"),
            std::string::npos);
}

// Asked for more terms than the polynomial has, the missing slots are
// cleared, not left as they were.
TEST_F(Interface, AShortPolynomialLeavesNoStaleSlots) {
  Raw a(2, 1, 2);
  a.set(0, {1, 0}, {4, 4});
  List l = Tov_receive_Poly_multi(nullptr, a.e.data(), a.cfs.data(), 1, 2);
  Raw out(2, 2, 2);
  out.set(1, {7, 7}, {9, 9});
  Tov_send_Poly_multi(l, out.e.data(), out.cfs.data(), 2, 2);
  EXPECT_EQ(out.exp(1, 0), 0u);
  EXPECT_EQ(out.exp(1, 1), 0u);
  EXPECT_EQ(out.residues[0][1], 0u);
  EXPECT_EQ(out.words[1][0], 0xABCD1234u);
}

TEST_F(Interface, EachPrimeVectorStartsFromTheSameHeapMark) {
  Tov_set_Coeffs(2, primes.data());
  const unsigned char* top = tov_bignum_heap.tas;
  for (int i = 0; i < 100; ++i) {
    Tov_set_Coeffs(2, primes.data());
    cVGF(5);
  }
  Tov_set_Coeffs(2, primes.data());
  EXPECT_EQ(tov_bignum_heap.tas, top);
  EXPECT_EQ(all_primes_VGF()[1], primes[1]);
}

TEST_F(Interface, NormalFormsComeInPairsAndTheSquareFreeSettingIsRestored) {
  Raw g(2, 2, 2), p(2, 2, 2);
  g.set(0, {1, 0}, {1, 1});  // x0 - 1
  g.set(1, {0, 0}, {primes[0] - 1, primes[1] - 1});
  p.set(0, {2, 1}, {1, 1});  // x0^2 x1 + 3
  p.set(1, {0, 0}, {3, 3});
  List G = Tov_receive_Poly_multi(nullptr, g.e.data(), g.cfs.data(), 2, 2);
  List P1 = Tov_receive_Poly_multi(nullptr, p.e.data(), p.cfs.data(), 2, 2);
  List P2 = Tov_receive_Poly_multi(P1, p.e.data(), p.cfs.data(), 2, 2);
  List r = Tov_normalForm(P2, G);
  ASSERT_EQ(size_List_DMP__BigDexp__VGF(r), 4);
  EXPECT_EQ(fortran_of(r->_first), fortran_of(P("x1+3")));
  EXPECT_EQ(fortran_of(r->_rest->_first), fortran_of(P("1")));

  want_squarefreeform = FALSE;
  Raw b(2, 2, 2);
  b.set(0, {0, 2}, {1, 1});  // x1^2 - 1
  b.set(1, {0, 0}, {primes[0] - 1, primes[1] - 1});
  List B = Tov_receive_Poly_multi(nullptr, b.e.data(), b.cfs.data(), 2, 2);
  b.set(0, {1, 0}, {1, 1});  // x0 - 1
  B = Tov_receive_Poly_multi(B, b.e.data(), b.cfs.data(), 2, 2);
  I32 nb = 0;
  Tov_fast_changer_order(B, &nb, TRUE, FALSE);
  EXPECT_EQ(nb, 2);
  EXPECT_EQ(want_squarefreeform, FALSE);
}

TEST_F(Interface, HilbertArraysTooSmallAreLeftAlone) {
  // (x0^2, x1^3): 1 - T^2 - T^3 + T^5.
  std::vector<std::vector<UI16>> m = {{2, 0}, {0, 3}};
  std::vector<BigDexp> e;
  for (auto& v : m) e.push_back(reinterpret_cast<BigDexp>(v.data()));
  std::vector<I32> out(6, 77);
  I32 dg = 0, di = 0;
  Tov_compute_Hilbert(out.data(), 6, e.data(), 2, &dg, &di);
  EXPECT_EQ(dg, 5);
  EXPECT_EQ(di, 0);
  EXPECT_EQ(out, (std::vector<I32>{1, 0, -1, -1, 0, 1}));
  std::vector<I32> small(5, 77);
  Tov_compute_Hilbert(small.data(), 5, e.data(), 2, &dg, &di);
  EXPECT_EQ(dg, -1);
  EXPECT_EQ(small, std::vector<I32>(5, 77));
  Tov_compute_Degree(e.data(), 2, &dg, &di);
  EXPECT_EQ(dg, 6);
}

}  // namespace
