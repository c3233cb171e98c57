// The prime-field library interface on raw arrays: the two send forms
// agree, the multi-residue forms and the change of ordering give nothing,
// coefficients are reduced and wide exponents refused on the way in, the
// prime is checked, normal forms come with residue multipliers, and
// Hilbert numerators are read from packed 8-bit exponents.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "../modp_kernel/modp_support.h"
#include "admin/options.h"
#include "src/modp/SUCRE__DMP__DRLDRL__GFC.h"
#include "src/modp/lextri.h"
#include "src/modp/lib_interface.h"

namespace {

// Raw terms: two header halfwords, then nv exponents, in 32-bit words.
struct Raw {
  std::vector<std::vector<UI32>> words;
  std::vector<UI16*> e;
  std::vector<UI32> cf;
  Raw(int nv, int terms) : words(terms, std::vector<UI32>(1 + (nv + 1) / 2 + 1, 0)), cf(terms, 0) {
    for (auto& w : words) {
      w[0] = 0xABCD1234u;  // the caller's header
      e.push_back(reinterpret_cast<UI16*>(w.data()));
    }
  }
  void set(int t, const Exps& x, UI32 c) {
    for (size_t j = 0; j < x.size(); ++j) {
      const size_t h = j + 2;
      UI32& w = words[t][h / 2];
      w = (w & ~(0xFFFFu << (16 * (h & 1)))) | (x[j] << (16 * (h & 1)));
    }
    cf[t] = c;
  }
  unsigned exp(int t, int j) const { return (words[t][(j + 2) / 2] >> (16 * ((j + 2) & 1))) & 0xFFFFu; }
};

class Interface : public Modp_Test {
 protected:
  void SetUp() override {
    Modp_Test::SetUp();
    init_SUCRE__DMP__DRLDRL__GFC();
    init_LEXTRI__DMP__DRLDRL__GFC();
    Tov_set_vars(3, 3);
    const UI32 p = 65521;
    Tov_set_Coeffs(1, &p);
  }
  // x^2 y + 5 z + (p + 3) x: the last coefficient arrives unreduced.
  List received() {
    Raw r(3, 3);
    r.set(0, {0, 0, 1}, 5);
    r.set(1, {2, 1, 0}, 1);
    r.set(2, {1, 0, 0}, 65521 + 3);
    return Tov_receive_Poly(nullptr, r.e.data(), r.cf.data(), 3);
  }
};

TEST_F(Interface, BothSendFormsGiveTheSameArraysAndRest) {
  List tail = cons_List_DMP__DRLDRL__GFC(poly({{7, {0, 1, 0}}}), nullptr);
  List a = cons_List_DMP__DRLDRL__GFC(received()->_first, tail);
  List b = cons_List_DMP__DRLDRL__GFC(copy_DMP__DRLDRL__GFC(a->_first), tail);
  Raw ra(3, 4), rb(3, 4);
  List resta = Tov_send_Poly(a, ra.e.data(), ra.cf.data(), 4);
  List restb = Tov_send_Poly_lex(b, rb.e.data(), rb.cf.data(), 4);
  EXPECT_EQ(resta, tail);
  EXPECT_EQ(restb, tail);
  EXPECT_EQ(ra.words, rb.words);
  EXPECT_EQ(ra.cf, rb.cf);
  // Degree order: x^2 y, then x before z (x is the greater variable), then
  // a missing fourth term as zeros; the caller's halfwords are kept.
  EXPECT_EQ(ra.cf, (std::vector<UI32>{1, 3, 5, 0}));
  EXPECT_EQ((std::vector<unsigned>{ra.exp(0, 0), ra.exp(0, 1), ra.exp(0, 2)}), (std::vector<unsigned>{2, 1, 0}));
  EXPECT_EQ(ra.exp(1, 0), 1u);
  EXPECT_EQ(ra.exp(2, 2), 1u);
  EXPECT_EQ(ra.exp(3, 0) + ra.exp(3, 1) + ra.exp(3, 2), 0u);
  for (const auto& w : ra.words) EXPECT_EQ(w[0], 0xABCD1234u);
  kill_all_List_DMP__DRLDRL__GFC(tail);
}

TEST_F(Interface, MultiFormsAndTheChangeOfOrderingGiveNothing) {
  Raw r(3, 2);
  r.set(0, {1, 1, 1}, 9);
  const auto before = r.words;
  UI32* cfs[] = {r.cf.data()};
  EXPECT_EQ(Tov_send_Poly_multi(received(), r.e.data(), cfs, 2, 1), nullptr);
  EXPECT_EQ(Tov_send_Poly_multi_lex(received(), r.e.data(), cfs, 2, 1), nullptr);
  EXPECT_EQ(r.words, before);
  EXPECT_EQ(r.cf[0], 9u);
  I32 nb = 0;
  EXPECT_EQ(Tov_fast_changer_order(received(), &nb, FALSE, FALSE), nullptr);
  EXPECT_EQ(nb, -1);
  EXPECT_EQ(want_fglm_compute_minpol, -3);
  want_fglm_compute_minpol = -1;
}

TEST_F(Interface, InputsAreCheckedOnTheWayIn) {
  // The residue p + 3 becomes 3; the multi form keeps the first residue.
  List l = received();
  EXPECT_EQ(terms(l->_first), (std::vector<Term>{{1, {2, 1, 0}}, {3, {1, 0, 0}}, {5, {0, 0, 1}}}));
  kill_all_List_DMP__DRLDRL__GFC(l);
  Raw r(3, 1);
  r.set(0, {0, 4, 0}, 65521 * 2 + 8);
  std::vector<UI32> second = {77};
  UI32* cfs[] = {r.cf.data(), second.data()};
  l = Tov_receive_Poly_multi(nullptr, r.e.data(), cfs, 1, 2);
  EXPECT_EQ(terms(l->_first), (std::vector<Term>{{8, {0, 4, 0}}}));
  kill_all_List_DMP__DRLDRL__GFC(l);
  // An exponent the 8-bit fields cannot hold is refused, not cut.
  r.set(0, {0, 300, 0}, 1);
  EXPECT_NE(fatal_of([&] { Tov_receive_Poly(nullptr, r.e.data(), r.cf.data(), 1); }), "");
  r.set(0, {200, 0, 0}, 1);
  EXPECT_NE(fatal_of([&] { Tov_receive_Poly(nullptr, r.e.data(), r.cf.data(), 1); }), "");
  EXPECT_NE(fatal_of([&] { Tov_receive_Poly(nullptr, r.e.data(), r.cf.data(), -1); }), "");
  // The prime: composites, 0 and values from 65535 on are refused, and the
  // prime in force stays.
  for (UI32 bad : {0u, 1u, 58985u /* 5 * 11797 */, 65535u, 65537u})
    EXPECT_NE(fatal_of([&] { Tov_set_Coeffs(1, &bad); }), "") << bad;
  EXPECT_EQ(characterisc_GFC(), 65521u);
  const UI32 q = 31991;
  Tov_set_Coeffs(1, &q);
  EXPECT_EQ(characterisc_GFC(), 31991u);
}

TEST_F(Interface, NormalFormsComeWithResidueMultipliers) {
  // x^2 y + 3x + 5z modulo {x - 2}: 4y + 6 + 5z, multiplier 1.
  List g = cons_List_DMP__DRLDRL__GFC(poly({{1, {1, 0, 0}}, {-2, {0, 0, 0}}}), nullptr);
  List r = Tov_normalForm(received(), g);
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->_rest, nullptr);
  EXPECT_EQ(terms(r->_first), (std::vector<Term>{{4, {0, 1, 0}}, {5, {0, 0, 1}}, {6, {0, 0, 0}}}));
  const std::vector<Term> a = terms(r->_rest->_first);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].e, (Exps{0, 0, 0}));
  EXPECT_NE(a[0].c, 0);
  EXPECT_EQ(r->_rest->_rest, nullptr);
  kill_all_List_DMP__DRLDRL__GFC(r);
}

// The numerator of R/(gens) by inclusion and exclusion: the sum over the
// subsets S of (-1)^|S| T^deg lcm(S).
std::map<int, long> numerator(const std::vector<Exps>& gens) {
  std::map<int, long> c;
  for (unsigned s = 0; s < (1u << gens.size()); ++s) {
    Exps l(gens[0].size(), 0);
    int sign = 1;
    for (size_t i = 0; i < gens.size(); ++i)
      if (s >> i & 1) {
        sign = -sign;
        for (size_t j = 0; j < l.size(); ++j) l[j] = std::max(l[j], gens[i][j]);
      }
    int d = 0;
    for (unsigned x : l) d += static_cast<int>(x);
    c[d] += sign;
  }
  return c;
}

TEST_F(Interface, HilbertNumeratorsFromPackedBytes) {
  // Six variables: two words of packed exponents, up to 127 each.
  Tov_set_vars(6, 6);
  const std::vector<Exps> gens = {{2, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 3, 1}, {1, 0, 0, 0, 0, 100}, {0, 5, 1, 0, 0, 0}};
  std::vector<std::vector<UI32>> packed;
  for (const Exps& g : gens) {
    std::vector<UI32> w(2, 0);
    for (size_t j = 0; j < g.size(); ++j) w[j / 4] |= g[j] << (8 * (j % 4));
    packed.push_back(w);
  }
  std::vector<const UI32*> e;
  for (const auto& w : packed) e.push_back(w.data());
  std::vector<I32> out(300, 0);
  I32 dg = 0, di = 0;
  Tov_compute_Hilbert(out.data(), 300, e.data(), static_cast<UI32>(e.size()), &dg, &di);
  std::map<int, long> expected;
  for (auto [d, c] : numerator(gens))
    if (c != 0) expected[d] = c;
  std::map<int, long> got;
  for (int d = 0; d <= dg; ++d)
    if (out[d] != 0) got[d] = out[d];
  EXPECT_EQ(got, expected);
  EXPECT_EQ(dg, expected.rbegin()->first);
  EXPECT_EQ(di, 3);  // x3 is free, and x1, x4 or x5 (one of each pair) too
  I32 deg = 0, dim = 0;
  Tov_compute_Degree(e.data(), static_cast<UI32>(e.size()), &deg, &dim);
  EXPECT_EQ(dim, 3);
  EXPECT_GT(deg, 0);
}

}  // namespace
