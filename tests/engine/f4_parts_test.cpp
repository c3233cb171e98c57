// The pieces of an F4 step: the column code stream, the criteria, the
// monomial hash table, and the polynomial transfers of the API.
#include <algorithm>
#include <filesystem>
#include <random>

#include "column_stream.h"
#include "crit.h"
#include "dpol_int.h"
#include "harness.h"

using namespace quarn_test;

namespace {

// No gap in the cases below takes more than five bytes, so five per column and five spare are
// enough room. The stream holds gaps only: the first column is not in it, and the number of codes
// is returned apart from the number of bytes because a code may span several bytes.
std::vector<UI8> encode(std::vector<UI32> cols, UI32* codes = nullptr) {
  std::vector<UI8> out(5 * cols.size() + 5);
  UI32 bytes = 0;
  UI32 c = encode_gaps(cols.data(), (UI32)cols.size(), out.data(), (UI32)out.size(), &bytes);
  if (codes) *codes = c;
  out.resize(bytes);
  return out;
}

// Rebuilds the columns from the first one, which the caller must supply. The walk reports offsets
// from that first column, not from the previous one, and numbers the columns from 1, since column
// 0 is the one already in the list.
std::vector<UI32> decode(const std::vector<UI8>& s, UI32 codes, UI32 first) {
  std::vector<UI32> cols = {first};
  walk_stream(s.data(), codes, [&](UI32 off, UI32 i) {
    EXPECT_EQ(i, cols.size());
    cols.push_back(first + off);
  });
  return cols;
}

TEST(ColumnStream, BytesOfTheDocumentedCases) {
  use_test_host();
  struct Case {
    std::vector<UI32> cols;
    std::vector<UI8> bytes;
  };
  // Columns 5 to 135 make 130 gaps of 1, and the whole run is expected to fit in two bytes.
  std::vector<UI32> run(131);
  for (UI32 i = 0; i < 131; i++) run[i] = 5 + i;
  // The gaps sit on both sides of each change of length: 125 takes one byte and 126 takes three,
  // 65279 still takes three and 65280 takes five. A single column has no gap and gives an empty
  // stream.
  std::vector<Case> cases = {
      {{5, 6, 7, 8, 20}, {0x83, 0x0C}},
      {{5, 6, 9}, {0x01, 0x03}},
      {{5, 6}, {0x01}},
      {{5, 131}, {0xFF, 0x00, 0x7E}},
      {run, {0xFE, 0x84}},
      {{0, 125}, {0x7D}},
      {{0, 126}, {0xFF, 0x00, 0x7E}},
      {{0, 65279}, {0xFF, 0xFE, 0xFF}},
      {{0, 65280}, {0xFF, 0xFF, 0x00, 0xFF, 0x00}},
      {{0, 16777215}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {{7}, {}},
  };
  for (const Case& c : cases) {
    UI32 codes;
    EXPECT_EQ(encode(c.cols, &codes), c.bytes);
    EXPECT_EQ(decode(c.bytes, codes, c.cols[0]), c.cols);
  }
  // (No owning objects inside a call that ends in a fatal error.)
  static UI32 longjump[] = {0, 16777216}, repeated[] = {3, 3};
  // 16777216 is one more than the largest gap encoded above, so it must be refused rather than cut
  // short. Equal columns give a gap of 0, which is refused too: columns have to increase strictly.
  static UI8 out[16];
  UI32 bytes;
  EXPECT_EQ(fatal_of([&] { encode_gaps(longjump, 2, out, 16, &bytes); }), "Very long jump not implemented [MSG2] !\n");
  EXPECT_NE(fatal_of([&] { encode_gaps(repeated, 2, out, 16, &bytes); }), "");  // a repeated column
}

TEST(ColumnStream, RandomRoundTrips) {
  use_test_host();
  std::mt19937 rng(9);
  for (int trial = 0; trial < 2000; trial++) {
    std::vector<UI32> cols = {(UI32)(rng() % 50)};
    int n = 1 + (int)(rng() % 300);
    for (int i = 1; i < n; i++) {
      UI32 kind = rng() % 10;
      // The four kinds cover gaps of 1, 2 to 125, 126 to 65279, and 65280 upwards, one range for
      // each form of code. Six draws in ten give 1, so runs of consecutive columns are frequent.
      UI32 gap = kind < 6 ? 1 : kind < 8 ? 2 + rng() % 124 : kind < 9 ? 126 + rng() % 65154 : 65280 + rng() % 1000000;
      cols.push_back(cols.back() + gap);
    }
    UI32 codes;
    auto bytes = encode(cols, &codes);
    ASSERT_EQ(decode(bytes, codes, cols[0]), cols);
  }
}

// Polynomials whose leading monomials are the given exponent vectors.
class Criteria : public ::testing::Test {
 protected:
  void SetUp() override { setup_engine(3, 0, {4294967291u}); }
  // The leading monomial is first written through a pointer to its exponents, then the pointer is
  // moved back one word to the header, where the engine's other code expects it. Both exponent
  // writes must come before that step, or they would land one word too early.
  Dpol mono(std::vector<int> e, int h = 0) {
    Dpol p = new_Dpol(1);
    std::vector<I32> x(e.begin(), e.end());
    QUARN(set_expos2)(p, 0, x.data(), (unsigned)x.size());
    ranger_Expos(p->monos[0], (UI32)h, nb_of_affine_variables);
    p->monos[0] -= 1;
    coefs(p)[0][0] = 1;
    return p;
  }
};

TEST_F(Criteria, DisjointAndChain) {
  Dpol xy = mono({1, 1, 0}), yz = mono({0, 1, 1}), x = mono({1, 0, 0}), y = mono({0, 1, 0});
  Crit* c = make_Crit1(xy, yz);
  // The two leading monomials share y, so the pair is not coprime.
  EXPECT_EQ(Disjoint(c), 0);
  kill_deep_Crit(c);
  c = make_Crit1(x, y);
  EXPECT_EQ(Disjoint(c), 1);
  kill_deep_Crit(c);
  Dpol xh = mono({1, 0, 0}, 2), yh = mono({0, 1, 0}, 1);
  c = make_Crit1(xh, yh);
  EXPECT_EQ(Disjoint(c), 1);  // the homogenising variable does not count
  kill_deep_Crit(c);
  // Equal leading monomials: both cofactors are 1.
  Dpol x2 = mono({1, 0, 0});
  c = make_Crit1(x, x2);
  // A cofactor of 1 is stored as null, so code that reads a cofactor must test it first.
  EXPECT_EQ(c->cofactor_f, nullptr);
  EXPECT_EQ(c->cofactor_g, nullptr);
  kill_deep_Crit(c);
  // crit2: m must divide the lcm strictly "in between" the two leading monomials.
  auto L = lcm_Expos(lm(xy), lm(yz));                   // x y z
  EXPECT_EQ(crit2(lm(x), L, lm(xy), lm(yz)), 0);        // lcm(x, xy) = xy != L, lcm(x, yz) = xyz = L
  EXPECT_EQ(crit2(lm(y), L, lm(xy), lm(yz)), 1);        // y divides xyz, lcm(y,xy)=xy, lcm(y,yz)=yz
  EXPECT_EQ(crit2(L, L, lm(xy), lm(yz)), 0);            // m = L
  Dpol z2 = mono({0, 0, 2});
  EXPECT_EQ(crit2(lm(z2), L, lm(xy), lm(yz)), 0);       // does not divide
}

TEST_F(Criteria, NewPairFilterAndBasisUpdate) {
  Dpol x = mono({1, 0, 0}), y = mono({0, 1, 0});
  // A coprime pair on its own is dropped, so the filter can return an empty list.
  EXPECT_EQ(critBackEtrangeronLPC(make_Crit1(x, y)), nullptr);
  // Two pairs with one lcm, the first coprime: the first stays.
  Dpol xy = mono({1, 1, 0});
  Crit* a = make_Crit1(x, y);   // lcm xy, coprime
  Crit* b = make_Crit1(x, xy);  // lcm xy
  // The order of the list matters here: a comes first and is the one that stays, although it is
  // coprime like the pair dropped above.
  a->next = b;
  Crit* kept = critBackEtrangeronLPC(a);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept, a);
  EXPECT_EQ(kept->next, nullptr);
  // updatF keeps what the newcomer's leading monomial does not divide.
  Dpol yz = mono({0, 1, 1});
  // x divides x^2 and x y^2 but not yz. The survivor moves to the front and the newcomer follows
  // it, so the count goes from 3 to 2. The array needs one slot beyond its entries for the case
  // where nothing is dropped.
  Dpol G[4] = {mono({2, 0, 0}), yz, mono({1, 2, 0})};
  UI32 n = updatF(lm(x), x, G, 3, 100000);
  ASSERT_EQ(n, 2u);
  EXPECT_EQ(G[0], yz);
  EXPECT_EQ(G[1], x);
  // G now holds yz and x. The newcomer y removes yz but not x, so two entries would be needed
  // where the last argument allows one.
  EXPECT_EQ(fatal_of([&] { updatF(lm(y), y, G, 2, 1); }), "Pas assez de place dans base !\n");
  EXPECT_EQ(updatF(nullptr, y, G, 0, 100000), 1u);
}

TEST_F(Criteria, SortPutsLaterRunsFirstAmongEquals) {
  // The three polynomials have the same leading monomial, so both pairs have the lcm x and compare
  // equal. They come out in reverse order, unlike the objects in a sort that is stable.
  Dpol x = mono({1, 0, 0}), x2 = mono({1, 0, 0}), x3 = mono({1, 0, 0});
  Crit* a = make_Crit1(x, x2);
  Crit* b = make_Crit1(x, x3);
  a->next = b;
  Crit* s = trier_Crit(a, comp_Crit);
  EXPECT_EQ(s, b);
  EXPECT_EQ(s->next, a);
  Dpol y = mono({0, 1, 0}), z = mono({0, 0, 1}), zz = mono({0, 0, 2});
  // With different lcms the smaller comes first: yz before y z^2.
  Crit* p1 = make_Crit1(y, z);  // degree 2
  Crit* p2 = make_Crit1(y, zz); // degree 3
  p1->next = p2;
  Crit* t = trier_Crit(p1, comp_Crit);
  EXPECT_EQ(t, p1);
  EXPECT_EQ(t->next, p2);
}

TEST(HashTable, ProductsHashByAdditionAndCollisionsWrap) {
  setup_engine(4, 0, {4294967291u});
  std::mt19937 rng(1);
  for (int i = 0; i < 1000; i++) {
    std::vector<UI32> a(nb_of_blocks_of_variables), b(nb_of_blocks_of_variables), s(nb_of_blocks_of_variables);
    for (UI32 j = 0; j <= nb_of_affine_variables; j++) {
      ranger_Expos(a.data(), rng() % 40, j);
      ranger_Expos(b.data(), rng() % 40, j);
    }
    add_Expos(s.data(), a.data(), b.data());
    EXPECT_EQ(hash_exponents(s.data()), (hash_exponents(a.data()) + hash_exponents(b.data())) % kHashSize);
  }
  // Monomials whose header says hash 0 all probe from slot 0 downward,
  // wrapping to the top of the table.
  HashTable* T = &Base_Exposants;
  empty_hash_table();
  std::vector<std::vector<UI32>> objs;
  for (UI32 i = 0; i < 3; i++) {
    std::vector<UI32> o(nb_of_blocks_of_variables + 1, 0);
    ranger_Expos(o.data() + 1, i + 1, 0);
    objs.push_back(o);
  }
  UI32 code;
  Expos mono;
  for (UI32 i = 0; i < 3; i++) EXPECT_EQ(get_code(0, nullptr, objs[i].data(), T, &code, &mono), 1);
  EXPECT_EQ(T->s[0].mono, objs[0].data() + 1);
  EXPECT_EQ(T->s[T->size - 1].mono, objs[1].data() + 1);
  EXPECT_EQ(T->s[T->size - 2].mono, objs[2].data() + 1);
  EXPECT_TRUE(slot_probed(T->s[0]));
  EXPECT_EQ(get_code(0, nullptr, objs[2].data(), T, &code, &mono), 0);
  EXPECT_EQ(code, 2u);
  // A probed slot still gives its own code.
  EXPECT_EQ(get_code(0, nullptr, objs[0].data(), T, &code, &mono), 0);
  EXPECT_EQ(code, 0u);
  for (UI32 i = 0; i < 3; i++) set_slot_pos(T->s[T->slot_of_code[i]], 10 + i);
  EXPECT_EQ(find_code(0, nullptr, objs[2].data(), T), 12u);
  // A home slot no probe has passed answers without comparing.
  UI32 home = home_slot(T, 5);
  T->s[home].mono = objs[0].data() + 1;
  set_slot_pos(T->s[home], 77);
  std::vector<UI32> other(nb_of_blocks_of_variables + 1, 0);
  other[0] = 5;
  EXPECT_EQ(find_code(0, nullptr, other.data(), T), 77u);
  empty_hash_table();
}

namespace {

// Monomial objects (header, then exponents) for the tests of the table.
std::vector<std::vector<UI32>> monomial_objects(const std::vector<std::vector<UI32>>& exps) {
  std::vector<std::vector<UI32>> objs;
  for (const auto& e : exps) {
    std::vector<UI32> o(nb_of_blocks_of_variables + 1, 0);
    for (UI32 j = 0; j < e.size(); j++) ranger_Expos(o.data() + 1, e[j], j);
    o[0] = hash_exponents(o.data() + 1);
    objs.push_back(o);
  }
  return objs;
}

}  // namespace

// The table grows while a step enters its monomials: every monomial keeps
// the code of its entry, is found again with it, and gives its position,
// with its true hash, with hashes that many monomials share, and times a
// cofactor.
TEST(HashTable, GrowingKeepsCodesAndPositions) {
  setup_engine(4, 0, {4294967291u});
  std::vector<std::vector<UI32>> exps;
  for (UI32 a = 0; a <= 17; a++)
    for (UI32 b = 0; a + b <= 17; b++)
      for (UI32 c = 0; a + b + c <= 17; c++)
        for (UI32 d = 0; a + b + c + d <= 17; d++) exps.push_back({d, c, b, a});  // 5985 monomials
  std::mt19937 rng(3);
  std::shuffle(exps.begin(), exps.end(), rng);
  std::vector<UI32> x0(nb_of_blocks_of_variables, 0);
  ranger_Expos(x0.data(), 1, 0);
  for (UI32 shared : {0u, 5u, 300u}) {
    SCOPED_TRACE(shared);
    auto objs = monomial_objects(exps);
    // shared > 0: the headers say only `shared` different hashes.
    if (shared)
      for (UI32 i = 0; i < objs.size(); i++) objs[i][0] = i % shared;
    HashTable* T = &Base_Exposants;
    empty_hash_table();
    UI32 first_size = T->size;
    UI32 code;
    Expos mono;
    for (UI32 i = 0; i < objs.size(); i++) {
      ASSERT_EQ(get_code(0, nullptr, objs[i].data(), T, &code, &mono), 1);
      ASSERT_EQ(code, i);
    }
    EXPECT_GT(T->size, first_size);
    EXPECT_LT(T->size, kHashSize);
    // Before the column sort a position is the code.
    for (UI32 i = 0; i < objs.size(); i++) EXPECT_EQ(find_code(0, nullptr, objs[i].data(), T), i);
    for (UI32 i = 0; i < objs.size(); i++) {
      ASSERT_EQ(get_code(0, nullptr, objs[i].data(), T, &code, &mono), 0);
      EXPECT_EQ(code, i);
      EXPECT_EQ(mono, objs[i].data());
    }
    // A product equal to an entered monomial is that monomial.
    if (!shared)
      for (UI32 i = 0; i < objs.size(); i++) {
        if (exps[i][0] == 0) continue;
        std::vector<UI32> e = exps[i];
        e[0]--;
        auto m = monomial_objects({e});
        ASSERT_EQ(get_code(hash_of(x0.data()), x0.data(), m[0].data(), T, &code, &mono), 0);
        EXPECT_EQ(code, i);
        EXPECT_EQ(find_code(hash_of(x0.data()), x0.data(), m[0].data(), T), i);
      }
    UI32 n = T->count;
    for (UI32 i = 0; i < n; i++) set_slot_pos(T->s[T->slot_of_code[i]], n - 1 - i);
    for (UI32 i = 0; i < n; i++) EXPECT_EQ(find_code(0, nullptr, objs[i].data(), T), n - 1 - i);
  }
  empty_hash_table();
}

// The table holds kHashSize monomials and no more, and engine
// initialisation takes it back to its first size.
TEST(HashTable, FullTableIsFatalAndInitialisationShrinksIt) {
  setup_engine(4, 0, {4294967291u});
  HashTable* T = &Base_Exposants;
  UI32 first_size = T->size;
  UI32 w = nb_of_blocks_of_variables + 1;
  // Monomial i has the exponents (i mod 1024, i / 1024) and the header hash
  // i: every one has a home slot of its own in the full table.
  std::vector<UI32> objs((std::size_t)(kHashSize + 1) * w, 0);
  for (UI32 i = 0; i <= kHashSize; i++) {
    UI32* o = objs.data() + (std::size_t)i * w;
    ranger_Expos(o + 1, i % 1024, 0);
    ranger_Expos(o + 1, i / 1024, 1);
    o[0] = i % kHashSize;
  }
  UI32 code;
  Expos mono;
  for (UI32 i = 0; i < kHashSize; i++) ASSERT_EQ(get_code(0, nullptr, objs.data() + (std::size_t)i * w, T, &code, &mono), 1);
  EXPECT_EQ(T->size, kHashSize);
  UI32* last = objs.data() + (std::size_t)kHashSize * w;
  EXPECT_EQ(fatal_of([&] { get_code(0, nullptr, last, T, &code, &mono); }),
            "Sorry the size of the matrix is too big ![3]\n");
  std::vector<UI32> one(nb_of_blocks_of_variables, 0);
  EXPECT_EQ(fatal_of([&] { get_code(0, one.data(), last, T, &code, &mono); }),
            "Sorry the size of the matrix is too big ![1]\n");
  EXPECT_EQ(get_code(0, nullptr, objs.data() + 5 * w, T, &code, &mono), 0);
  EXPECT_EQ(code, 5u);
  setup_engine(4, 0, {4294967291u});
  EXPECT_EQ(T->size, first_size);
  EXPECT_EQ(T->count, 0u);
}

// The record of a small sequence of API calls, line for line.
TEST(Api, RecordOfASmallComputationSetUp) {
  use_test_host();
  char dir[] = "/tmp/quarn-apiXXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  std::string d = std::string(dir) + "/";
  // The engine is given a pointer into d, so d must live until the directory is set back below.
  record_directory = d.c_str();
  // The second name holds a percent sign and a quote: the record must not treat the first as a
  // format and must escape the second to remain a valid C string.
  const char* names[] = {"a", "b%s\"q"};
  QUARN(enter)();
  // The last argument switches the record on. The record itself writes 0 there, so running the
  // recorded program does not start another record.
  QUARN(init_urgent)(4, 2, "DRLDRL", 100000, 1);
  QUARN(init)(1, 1, 0, nullptr);
  QUARN(reset_memory)();
  QUARN(reset_coeffs)(1);
  QUARN(reset_expos)(2, 0, names);
  Dpol_INT p = QUARN(creat_poly)(2);
  I32 e0[] = {2, 0}, e1[] = {0, 1};
  I32 c0[] = {-1, 12}, c1[] = {1, 7};
  QUARN(set_expos2)(p, 0, e0, 2);
  QUARN(set_coeff_raw)(p, 0, c0, 2);
  QUARN(set_expos2)(p, 1, e1, 2);
  QUARN(set_coeff_raw)(p, 1, c1, 2);
  QUARN(full_sort_poly2)(p);
  QUARN(debug)(0);
  QUARN(exit)();
  // Both settings are global and would otherwise carry over into later tests.
  libmode_record = 0;
  record_directory = "/tmp/";
  // The one file of the directory, read; then the directory goes.
  std::vector<std::filesystem::path> made;
  for (const auto& e : std::filesystem::directory_iterator(dir)) made.push_back(e.path());
  std::stringstream ss;
  if (made.size() == 1) ss << std::ifstream(made[0]).rdbuf();
  // The directory is removed before the assertion, because a failed ASSERT leaves the test at
  // once.
  std::filesystem::remove_all(dir);
  ASSERT_EQ(made.size(), 1u);
  std::string want =
      "#define LIBMODE 2\n#include \"call_quarn.h\"\n\n#define Quarn_MAXI_BASE 100000\n\n"
      "static Dpol base[Quarn_MAXI_BASE];\nstatic I32 global_nb=-1;\nstatic Dpol resultat[Quarn_MAXI_BASE];\n\n"
      "int main(int argc,char**argv)\n{\n  int want_display=((argc>1) ? atoi(argv[1]) : 0);\n"
      "  int pas0=((argc>2) ? atoi(argv[2]) : 8);\n  int bk0=((argc>3) ? atoi(argv[3]) : 0);\n"
      "  Dpol_INT prev;\n  double t0;  global_nb=0;\n"
      "  QUARN(init_urgent)(4,2,\"DRLDRL\",100000,0);\n"
      "  QUARN(init)(1,1,0,log_output);\n"
      "  QUARN(reset_memory)();\n"
      "  QUARN(reset_coeffs)(1);\n"
      "  {\n    char* vars[2]={\"a\",\"b%s\\\"q\"};\n    QUARN(reset_expos)(2,0,vars);\n  }\n"
      "  prev=QUARN(creat_poly)(2);\n  base[global_nb++]=prev;\n"
      "  {\n    I32 e[2]={2,0};\n    QUARN(set_expos2)(prev,0,e,2);\n  }\n"
      "  {\n    I32 u[2]={-1,12};\n    QUARN(set_coeff_raw)(prev,0,u,2);\n  }\n"
      "  {\n    I32 e[2]={0,1};\n    QUARN(set_expos2)(prev,1,e,2);\n  }\n"
      "  {\n    I32 u[2]={1,7};\n    QUARN(set_coeff_raw)(prev,1,u,2);\n  }\n"
      "  QUARN(full_sort_poly2)(prev);\n"
      "  exit(0);\n}\n";
  EXPECT_EQ(ss.str(), want);
}

class Transfers : public ::testing::Test {
 protected:
  void SetUp() override {
    use_test_host();
    QUARN(enter)();
    const char* names[] = {"x", "y"};
    QUARN(init_urgent)(4, 2, "DRLDRL", 100000, 0);
    QUARN(init)(1, 1, 0, nullptr);
    QUARN(reset_memory)();
    QUARN(reset_coeffs)(1);
    QUARN(reset_expos)(2, 0, names);
  }
  void TearDown() override { QUARN(exit)(); }
  // Each term is an exponent vector and a raw coefficient, whose first word gives only the sign
  // and whose other words follow from the least significant up. The polynomial is ready for use
  // only after the final sort, which may leave fewer terms than were given.
  Dpol_INT poly(std::vector<std::pair<std::vector<I32>, std::vector<I32>>> terms) {
    Dpol_INT p = QUARN(creat_poly)((unsigned)terms.size());
    for (UI32 i = 0; i < terms.size(); i++) {
      QUARN(set_expos2)(p, i, terms[i].first.data(), 2);
      QUARN(set_coeff_raw)(p, i, terms[i].second.data(), (unsigned)terms[i].second.size());
    }
    QUARN(full_sort_poly2)(p);
    return p;
  }
};

TEST_F(Transfers, ClosingHomogenisesSortsMergesAndDropsZeros) {
  // The terms are given smallest first. y has degree 1 beside x^2, so closing multiplies it by h
  // to reach degree 2.
  Dpol_INT p = poly({{{0, 1}, {1, 1}}, {{2, 0}, {1, 1}}});
  ASSERT_EQ(p->nb_terms, 2u);
  EXPECT_EQ(extraire_Expos(p->monos[0] + 1, 0), 2u);  // x^2 first
  EXPECT_EQ(extraire_Expos(p->monos[1] + 1, 1), 1u);  // then y h
  EXPECT_EQ(extraire_Expos(p->monos[1] + 1, 2), 1u);
  // {-5, 7} is -7, {1, 0, 1} is 2^32; x + x merges, y - y vanishes.
  Dpol_INT q = poly({{{1, 0}, {-5, 7}}, {{0, 1}, {1, 0, 1}}, {{1, 0}, {1, 3}}, {{0, 0}, {1, 0}}});
  // Four terms become two: -7x + 3x = -4x, the y term keeps its 33-bit coefficient 2^32, and the
  // constant 0 is dropped.
  ASSERT_EQ(q->nb_terms, 2u);
  EXPECT_EQ(mpz_get_si(&cells(q)[0]), -4);
  EXPECT_EQ(mpz_sizeinbase(&cells(q)[1], 2), 33u);
  Dpol_INT r = poly({{{0, 1}, {1, 2}}, {{0, 1}, {-1, 2}}});
  // 2y - 2y leaves a polynomial with no terms, which is a valid result and not an error.
  EXPECT_EQ(r->nb_terms, 0u);
}

TEST_F(Transfers, OutOfRangeArgumentsAreFatal) {
  Dpol_INT p = QUARN(creat_poly)(1);
  I32 e[] = {1, 2, 3};
  EXPECT_NE(fatal_of([&] { QUARN(set_expos2)(p, 0, e, 3); }), "");   // 3 exponents, 2 variables
  EXPECT_NE(fatal_of([&] { QUARN(set_expos2)(p, 1, e, 2); }), "");   // no term 1
  // One past the largest exponent a slot can take must be refused, not packed.
  I32 big[] = {(I32)kMaxExponent + 1, 0};
  EXPECT_NE(fatal_of([&] { QUARN(set_expos2)(p, 0, big, 2); }), "");
  I32 neg[] = {-1, 0};
  EXPECT_NE(fatal_of([&] { QUARN(set_expos2)(p, 0, neg, 2); }), "");
}

TEST_F(Transfers, ExportGivesTheHostLayout) {
  Dpol_INT p = poly({{{1, 0}, {1, 3}}, {{0, 0}, {-1, 0, 1}}});  // 3x - 2^32
  I32 E[4];
  I32 buf[6];
  unsigned L = 0;
  EXPECT_EQ(QUARN(export_poly_INT)(2, 3, E, buf, buf + 6, p, &L), -1);  // wrong nt first
  EXPECT_EQ(QUARN(export_poly_INT)(2, 2, E, buf, buf + 6, p, &L), -2);  // exactly 4 L nt bytes
  // Two terms of three words fill exactly six words, and that is refused; the room must be
  // strictly larger, so seven words succeed.
  I32 room[7];
  ASSERT_EQ(QUARN(export_poly_INT)(2, 2, E, room, room + 7, p, &L), 1);
  // L is common to all coefficients: the sign word plus the two words of 2^32. The shorter
  // coefficient 3 is padded with a zero word to {1, 3, 0}.
  EXPECT_EQ(L, 3u);
  std::vector<I32> got(room, room + 6), want = {1, 3, 0, -1, 0, 1};
  EXPECT_EQ(got, want);
  // Only the exponents of x and y are exported, so the h that closing gave the constant term does
  // not appear.
  std::vector<I32> ex(E, E + 4), wantE = {1, 0, 0, 0};
  EXPECT_EQ(ex, wantE);
}

}  // namespace
