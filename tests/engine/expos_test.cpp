// Packed exponent vectors against an unpacked reference, the pools and the
// list sort.  Compiled for each build, so both slot widths are covered.
#include <random>

#include "harness.h"

using namespace quarn_test;

namespace {

// Slot i of the packed vector gets v[i], and the words start at zero, so variables left out have
// exponent 0. The word count is read from the engine's globals: setup_engine must run first, and a
// vector packed under one layout means nothing under the next.
std::vector<UI32> pack(const Vec& v) {
  std::vector<UI32> w(nb_of_blocks_of_variables + 1, 0);
  for (UI32 i = 0; i < v.size(); i++) ranger_Expos(w.data(), v[i], i);
  return w;
}

TEST(Expos, LayoutFollowsTheVariableCount) {
  // Three variables plus the homogenising one make 4. With 4 slots to a word that is (4 + 3) / 4 =
  // 1 word, hence 8 bytes and a highest index of 3.
  setup_engine(3, 0, {4294967291u});
  EXPECT_EQ(nb_of_variables, 4u);
  EXPECT_EQ(nb_of_blocks_of_variables, (4 + kSlotsPerWord - 1) / kSlotsPerWord);
  EXPECT_EQ(sz_Expos, 4 * nb_of_blocks_of_variables + 4);
  EXPECT_EQ(max_nb_of_variables, kSlotsPerWord * nb_of_blocks_of_variables - 1);
  setup_engine(2, 1, {4294967291u});
  EXPECT_EQ(var_second_block, 2u);
  EXPECT_STREQ(Liste_variables[3], "?");
}

// (Layouts of more than 64 slots group the words of the support masks;
// their vectors are sparse, as leading monomials in many variables are.)
TEST(Expos, OrderAndDivisibilityAgainstUnpackedReference) {
  std::mt19937 rng(3);
  // Draws stay below top, so narrow slots see at most 19, while wide ones reach 299, more than a
  // byte holds.
  const UI32 top = kMaxExponent < 200 ? 20 : 300;
  const std::vector<std::pair<unsigned, unsigned>> layouts = {{4, 0}, {3, 2},  {0, 5},  {1, 6},
                                                              {7, 0}, {63, 0}, {70, 0}, {40, 160}};
  for (auto [n1, n2] : layouts) {
    setup_engine(n1, n2, {4294967291u});
    const UI32 sparse = nb_of_variables > 20 ? 12 : 1;
    for (int trial = 0; trial < 3000; trial++) {
      Vec a(nb_of_variables), b(nb_of_variables);
      for (auto& x : a) x = rng() % 4 == 0 || rng() % sparse ? 0 : rng() % top;
      // A third of b's entries are copied from a and most others are zero; independent draws would
      // seldom give divisibility, ties or equal vectors.
      for (UI32 i = 0; i < nb_of_variables; i++)
        b[i] = rng() % 3 == 0 ? a[i] : (rng() % 3 == 0 || rng() % (4 * sparse) ? 0 : rng() % top);
      auto pa = pack(a), pb = pack(b);
      EXPECT_EQ(comp_Expos(pa.data(), pb.data()), reference_compare(a, b, n1, false));
      EXPECT_EQ(comp5_Expos(pa.data(), pb.data()), reference_compare(a, b, n1, true));
      // Keys that differ order the pair as both comparisons do.
      int by_key = comp_keys(expos_key(pa.data()), expos_key(pb.data()));
      // A zero key comparison decides nothing, since different vectors may share a key, so only
      // nonzero results are checked.
      if (by_key) {
        EXPECT_EQ(by_key, reference_compare(a, b, n1, false));
        EXPECT_EQ(by_key, reference_compare(a, b, n1, true));
      }
      bool divides = true;
      for (UI32 i = 0; i < a.size(); i++) divides &= b[i] <= a[i];
      EXPECT_EQ(is_sub_Expos1(pa.data(), pb.data()), divides ? 1 : 0);
      ExposMask ma = mask_Expos(pa.data()), mb = mask_Expos(pb.data());
      // The mask test is checked one way only: it must never reject a true divisor, but it may
      // pass a vector that does not divide.
      if (divides) {
        EXPECT_TRUE(mask_may_divide(ma, mb));
      }
      EXPECT_EQ(is_sub_masked_Expos(pa.data(), pb.data(), mb), divides ? 1 : 0);
      Expos l = lcm_Expos(pa.data(), pb.data());
      Vec lv = unpack(l);
      for (UI32 i = 0; i < a.size(); i++) EXPECT_EQ(lv[i], std::max(a[i], b[i]));
      EXPECT_EQ(lcm_equals_Expos(pa.data(), pb.data(), l), 1);
      // With b passed twice the lcm is b itself, so the answer is 1 exactly when a divides b.
      EXPECT_EQ(lcm_equals_Expos(pb.data(), pb.data(), l), lv == b ? 1 : 0);
      // What the lcm's shape tells: degrees, a common variable other than
      // the homogenising one, whether a is the lcm.
      std::vector<UI32> w(nb_of_blocks_of_variables + 1);
      LcmShape shape = lcm_into_Expos(w.data(), pa.data(), pb.data());
      EXPECT_TRUE(eq_Expos(w.data(), l));
      UI32 ldeg = 0, head = 0, last_head = 0;
      bool common = false;
      for (UI32 i = 0; i < a.size(); i++) {
        ldeg += lv[i];
        if (i < n1) head += lv[i];
        // One past the word of the last first-block variable present, 0 if there is none: with 4
        // slots to a word, variable 5 gives 5 / 4 + 1 = 2.
        if (i < n1 && lv[i]) last_head = i / kSlotsPerWord + 1;
        if (i + 1 < a.size() && a[i] && b[i]) common = true;
      }
      EXPECT_EQ(shape.degree, ldeg);
      EXPECT_EQ(shape.head_degree, head);
      EXPECT_EQ(shape.coprime, !common);
      EXPECT_EQ(shape.a_is_lcm, lv == a);
      EXPECT_EQ(shape.mask, mask_Expos(l));
      EXPECT_EQ(head_top_Expos(l, mask_Expos(l)), last_head);
      if (ma == mb) {
        EXPECT_EQ(eq_masked_Expos(pa.data(), pb.data(), ma), a == b ? 1 : 0);
      }
      // The quotient l / a is null when it is 1, that is when a is already the lcm; otherwise it
      // is a new object to be killed here.
      Expos d = nil_or_sub_Expos(l, pa.data());
      if (d) {
        EXPECT_TRUE(eq_Expos3(l, pa.data(), d));
        kill_Expos(d);
      } else {
        EXPECT_TRUE(eq_Expos(l, pa.data()));
      }
      kill_Expos(l);
      UI32 deg = 0;
      for (UI32 x : a) deg += x;
      EXPECT_EQ(TotalDegree(pa.data()), deg);
    }
  }
}

TEST(Expos, SmallCases) {
  setup_engine(2, 0, {4294967291u});
  auto v = [](UI32 x0, UI32 x1, UI32 h = 0) { return pack(Vec{x0, x1, h}); };
  auto x0sq = v(2, 0), x0x1 = v(1, 1), x1sq = v(0, 2), x0 = v(1, 0);
  EXPECT_EQ(comp_Expos(x0sq.data(), x0x1.data()), 1);
  EXPECT_EQ(comp_Expos(x0x1.data(), x1sq.data()), 1);
  // Total degree decides first: x1^2 has degree 2 and beats x0, although x0 is the larger
  // variable.
  EXPECT_EQ(comp_Expos(x1sq.data(), x0.data()), 1);
  EXPECT_EQ(is_sub_Expos1(x0x1.data(), x0x1.data()), 1);
  auto one = v(0, 0);
  EXPECT_EQ(is_sub_Expos1(one.data(), x0.data()), 0);
  Expos same = nil_or_sub_Expos(x0.data(), x0.data());
  EXPECT_EQ(same, nullptr);
  // is_a_power_Expos looks at a monomial object (header word first).
  std::vector<UI32> obj(nb_of_blocks_of_variables + 1, 0);
  ranger_Expos(obj.data() + 1, 3, 0);
  EXPECT_EQ(is_a_power_Expos(obj.data(), 2), 1);
  ranger_Expos(obj.data() + 1, 1, 1);
  EXPECT_EQ(is_a_power_Expos(obj.data(), 2), 0);
  // Null stands for the monomial 1, as in the quotient above, and counts as a power.
  EXPECT_EQ(is_a_power_Expos(nullptr, 2), 1);
}

TEST(Pools, ObjectsComeBackAndListSortIsStable) {
  setup_engine(2, 0, {4294967291u});
  Expos a = Quarn_new_Expos();
  kill_Expos(a);
  EXPECT_EQ(Quarn_new_Expos(), a);
  // Equal keys keep their input order.
  std::vector<Vec> keys = {{1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
  List_Expos* l = nullptr;
  std::vector<Expos> objs;
  // Cells are pushed at the head, so walking the keys backwards leaves the list, and objs, in
  // input order.
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
    Expos e = Quarn_new_Expos();
    auto p = pack(*it);
    std::memcpy(e, p.data(), 4 * nb_of_blocks_of_variables);
    List_Expos* c = Quarn_new_List_Expos();
    c->value = e;
    c->next = l;
    l = c;
    objs.insert(objs.begin(), e);
  }
  // The predicate gives 0 for equal keys; stability then shows in the objects' addresses, with x0
  // from positions 0, 2, 5, then x1 from 1, 4, then the homogenising variable from 3.
  l = trier_boolean_List_Expos(l, [](Expos x, Expos y) { return comp_Expos(x, y) > 0 ? 1 : 0; });
  std::vector<Expos> order;
  for (List_Expos* c = l; c; c = c->next) order.push_back(c->value);
  std::vector<Expos> want = {objs[0], objs[2], objs[5], objs[1], objs[4], objs[3]};
  EXPECT_EQ(order, want);
}

}  // namespace
