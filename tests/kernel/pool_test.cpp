// Object pools: chaining, refills, cell sizes, sorts and their tie rules.
#include "src/kernel/pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "kernel_support.h"
#include "src/kernel/cells_DMP__BigDexp__VGF.h"

namespace {

// A fixed-size cell with a key.
struct Tag {
  int key;
  // The pool threads its free list through this field too, so a new cell arrives with it already
  // set.
  Tag* _rest;
  // Position in the chain that was built, which tells cells with equal keys apart after a sort.
  int id;
};
struct Tag_Traits : Pool_Traits_Base {
  using Cell = Tag;
  static constexpr const char* name = "Tag";
  static Cell*& link(Cell* c) { return c->_rest; }
};
TOV_POOL_FUNCTIONS(Tag, Tag_Traits)

// A variable-size cell whose word count the test sets.
int stair_words = 1;
struct Stair {
  int degre;
  Stair* _rest;
};
struct Stair_Traits : Pool_Traits_Base {
  using Cell = Stair;
  static constexpr const char* name = "Stair";
  static constexpr Pool_Regime regime = Pool_Regime::Variable;
  static Cell*& link(Cell* c) { return c->_rest; }
  // Read at run time, so a test changes stair_words first and then calls init_Objet_Stair for it
  // to take effect.
  static int words() { return stair_words; }
};
TOV_POOL_FUNCTIONS(Stair, Stair_Traits)

int free_cells(Tag* root) {
  // The walk stops at a null link, so it suits the free list and ordinary chains but not a run
  // ended by the sentinel, whose link points to itself.
  int n = 0;
  for (; root != nullptr; root = root->_rest) ++n;
  return n;
}

class Pool_Test : public Kernel_Test {
 protected:
  void SetUp() override {
    Kernel_Test::SetUp();
    // With quiet mode on, the pool would not write the messages that some tests read back from the
    // log.
    want_quiet = FALSE;
    init_Objet_Tag();
  }
  // A chain of cells with these keys, ids counting from 0.
  static Tag* chain(const std::vector<int>& keys) {
    Tag* head = nullptr;
    Tag* tail = nullptr;
    for (size_t i = 0; i < keys.size(); ++i) {
      Tag* c = new_Tag();
      c->key = keys[i];
      c->id = static_cast<int>(i);
      // A new cell still points to the next free cell. Without this the last cell of the chain
      // would run on into the free list.
      c->_rest = nullptr;
      if (tail != nullptr)
        tail->_rest = c;
      else
        head = c;
      tail = c;
    }
    return head;
  }
  // Key and id together show the order of ties, which keys alone would hide.
  static std::vector<std::pair<int, int>> contents(Tag* c) {
    std::vector<std::pair<int, int>> v;
    for (; c != nullptr; c = c->_rest) v.emplace_back(c->key, c->id);
    return v;
  }
  // Comparing instead of subtracting keeps the sign right even for keys whose difference would
  // overflow.
  static int by_key(Tag* a, Tag* b) { return a->key < b->key ? -1 : a->key > b->key ? 1 : 0; }
  // Strictly before: equal keys give FALSE both ways, and the boolean sort needs that to keep
  // their order.
  static Boolean key_before(Tag* a, Tag* b) { return a->key < b->key ? TRUE : FALSE; }
};

TEST_F(Pool_Test, ConsecutiveAllocationsComeOutChainedAcrossRefills) {
  const unsigned blocks = Tag_Pool::stat_tov;
  Tag* previous = new_Tag();
  // With the first cell this takes 1301 cells at 500 a block, so at least two refills fall inside
  // the loop.
  for (int i = 0; i < 1300; ++i) {
    Tag* c = new_Tag();
    // The link left in a cell must name the cell handed out next, also where one block ends and
    // another begins.
    ASSERT_EQ(previous->_rest, c) << i;
    previous = c;
  }
  EXPECT_GE(Tag_Pool::stat_tov, blocks + 2);

  // A free list of one cell: the refill comes first, and the cell handed
  // out still points to the next one.
  while (alloc_Tag()->_rest != nullptr) new_Tag();
  // The loop above stops with exactly one free cell, the state in which the next request must
  // refill.
  const unsigned before = Tag_Pool::stat_tov;
  Tag* last = new_Tag();
  EXPECT_EQ(Tag_Pool::stat_tov, before + 1);
  // The link was completed by the refill before the cell was handed out. Had the refill waited for
  // the next request, it would be null here.
  EXPECT_EQ(last->_rest, alloc_Tag());
  EXPECT_EQ(new_Tag(), last->_rest);
}

TEST_F(Pool_Test, ReturningCells) {
  Tag* root = alloc_Tag();
  EXPECT_EQ(kill_Tag(nullptr), nullptr);
  EXPECT_EQ(alloc_Tag(), root);

  Tag* c = chain({1, 2, 3});
  Tag* second = c->_rest;
  // Releasing one cell returns the rest of its chain and puts the cell at the head of the free
  // list, so it is also the next one handed out.
  EXPECT_EQ(kill_Tag(c), second);
  EXPECT_EQ(alloc_Tag(), c);
  EXPECT_EQ(new_Tag(), c);
  // Counted after c has been taken out again, so the two cells released below are the whole
  // difference.
  const int free_before = free_cells(alloc_Tag());
  kill_all_Tag(second);
  EXPECT_EQ(alloc_Tag(), second);
  EXPECT_EQ(free_cells(alloc_Tag()), free_before + 2);
  free_all_Tag(nullptr);

  Tag* d = chain({4, 5});
  Tag* e = copy_Tag(d);
  EXPECT_EQ(contents(e), contents(d));
  EXPECT_NE(e, d);
  EXPECT_EQ(e->_rest->_rest, nullptr);
  EXPECT_EQ(copy_Tag(nullptr), nullptr);
  Tag* one = copy_one_Tag(d);
  // The copy shares the tail of d, so releasing both chains in full would return that tail twice.
  EXPECT_EQ(one->_rest, d->_rest);  // the link is copied too
  EXPECT_EQ(size_Tag(append_Tag(d, e)), 4);
  EXPECT_EQ(append_Tag(nullptr, e), e);
  // Appending relinks d in place: it now reads 4, 5, 4, 5, and skipping three cells lands on the
  // second cell of e.
  EXPECT_EQ(rest_Tag(d, 3), e->_rest);
  EXPECT_EQ(size_Tag(nullptr), 0);
}

TEST_F(Pool_Test, StatisticsRightAfterInitialisation) {
  init_Objet_Tag();
  const int f = how_much_Tag();
  EXPECT_EQ(f, static_cast<int>(Tag_Pool::last_block_cells) - 1);  // all but the sentinel
  char expected[200];
  // The free count is split by the block size of 500: 499 free cells would print as 0 block(s) +
  // 499.
  std::snprintf(expected, sizeof expected,
                "Nb block Tag = 1, Nb elts par block= 500, taille elt= %u,\n libre = %d block(s) + %d\n",
                static_cast<unsigned>(sizeof(Tag)), f / 500, f % 500);
  EXPECT_EQ(log(), expected);
  // The sentinel links to itself, so following its link stays on it instead of reaching null.
  EXPECT_EQ(Tag_Pool::z->_rest, Tag_Pool::z);
}

TEST_F(Pool_Test, VariableSizeCellsAreRebuiltWhenTheWordCountChanges) {
  stair_words = 3;
  init_Objet_Stair();
  // On a 64-bit build this is 16 + 12 = 28 bytes, rounded up to 32 for the alignment of the
  // pointer.
  EXPECT_EQ(Stair_Pool::cell_size, (sizeof(Stair) + 12 + alignof(Stair) - 1) / alignof(Stair) * alignof(Stair));
  Stair* root = alloc_Stair();
  init_Objet_Stair();  // same word count: nothing happens
  EXPECT_EQ(alloc_Stair(), root);
  stair_words = 4;
  init_Objet_Stair();
  // Three and four words both give 32-byte cells on a 64-bit build, so the new root is what shows
  // that the word count, not the size, triggers the rebuild.
  EXPECT_NE(alloc_Stair(), root);
  EXPECT_EQ(Stair_Pool::cell_size, sizeof(Stair) + 16);
  for (int i = 0; i < 600; ++i) ASSERT_EQ(reinterpret_cast<std::uintptr_t>(new_Stair()) % alignof(Stair), 0u);
}

size_t blocks_taken = 0;
void* counting_malloc(size_t n) {
  ++blocks_taken;
  return internal_Tov_malloc(n);
}

// A process that alternates between two word counts (two numbers of
// variables) takes up the pool of each again, with its free cells, instead
// of new blocks at every change.
TEST_F(Pool_Test, AlternatingWordCountsTakeUpThePoolOfEachAgain) {
  stair_words = 2;
  init_Objet_Stair();
  Stair* two = alloc_Stair();
  stair_words = 6;
  init_Objet_Stair();
  Stair* six = alloc_Stair();
  Tov_malloc = counting_malloc;
  blocks_taken = 0;
  for (int round = 0; round < 20; ++round) {
    stair_words = round % 2 ? 6 : 2;
    init_Objet_Stair();
    EXPECT_EQ(alloc_Stair(), round % 2 ? six : two) << round;
    EXPECT_EQ(Stair_Pool::cell_size, round % 2 ? sizeof(Stair) + 24 : sizeof(Stair) + 8);
    kill_Stair(new_Stair());
  }
  Tov_malloc = internal_Tov_malloc;
  EXPECT_EQ(blocks_taken, 0u);
}

TEST_F(Pool_Test, SortPutsEqualKeysOfTheSecondRunFirst) {
  // The two cells form runs of one each. On a tie the cell of the second run is taken first, so id
  // 1 precedes id 0.
  EXPECT_EQ(contents(trier_Tag(chain({7, 7}), by_key)), (std::vector<std::pair<int, int>>{{7, 1}, {7, 0}}));
  EXPECT_EQ(contents(trier_Tag(chain({3, 1, 2}), by_key)), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 0}}));
  EXPECT_EQ(trier_Tag(nullptr, by_key), nullptr);
  Tag* single = chain({5});
  EXPECT_EQ(trier_Tag(single, by_key), single);
  // The boolean sort keeps equal keys in their order.
  EXPECT_EQ(contents(trier_boolean_Tag(chain({7, 7}), key_before)), (std::vector<std::pair<int, int>>{{7, 0}, {7, 1}}));

  // The two merges on runs ended by the sentinel.
  Tag* a = chain({4});
  Tag* b = chain({4});
  b->id = 1;
  // The internal merges take runs that end in the sentinel, not in null as the chains from chain()
  // do.
  a->_rest = b->_rest = Tag_Pool::z;
  EXPECT_EQ(internal_merge_Tag(a, b, by_key), b);
  // The first merge linked b to a, so both runs are cut back to one cell before the next merge.
  a->_rest = b->_rest = Tag_Pool::z;
  EXPECT_EQ(internal_merge_boolean_Tag(a, b, key_before), a);
  // A run that is only the sentinel counts as empty, and the other run comes back as it is.
  EXPECT_EQ(internal_merge_Tag(Tag_Pool::z, a, by_key), a);
}

TEST_F(Pool_Test, SortsAgreeWithStableSortsOnRandomChains) {
  std::mt19937 rng(5);
  for (int round = 0; round < 200; ++round) {
    // Lengths run from 0 to 299, so the empty chain can come up too.
    const size_t n = rng() % 300;
    std::vector<int> keys(n);
    // Only 20 different keys, so longer chains are full of ties.
    for (int& k : keys) k = static_cast<int>(rng() % 20);
    std::vector<std::pair<int, int>> expected;
    for (size_t i = 0; i < n; ++i) expected.emplace_back(keys[i], static_cast<int>(i));
    // Equal keys: reversed by the int sort, kept by the boolean one.
    std::vector<std::pair<int, int>> reversed(expected.rbegin(), expected.rend());
    // A stable sort of the reversed input leaves equal keys with their ids descending, the order
    // the int sort must give.
    std::stable_sort(reversed.begin(), reversed.end(), [](auto x, auto y) { return x.first < y.first; });
    std::stable_sort(expected.begin(), expected.end(), [](auto x, auto y) { return x.first < y.first; });

    const int free_before = free_cells(alloc_Tag());
    const unsigned blocks_before = Tag_Pool::stat_tov;
    Tag* c = chain(keys);
    ASSERT_EQ(contents(trier_Tag(c, by_key)), reversed);
    Tag* d = chain(keys);
    ASSERT_EQ(contents(trier_boolean_Tag(d, key_before)), expected);
    // The head cell of each sort went back to the pool.
    const int added = static_cast<int>(500 * (Tag_Pool::stat_tov - blocks_before));
    // The two sorted chains are not released, so each round uses up 2n cells. From 600 free cells
    // with n = 100 and no refill, 400 must remain; a head cell kept by a sort would make the count
    // too small.
    ASSERT_EQ(free_cells(alloc_Tag()) + 2 * static_cast<int>(n), free_before + added);
  }
}

TEST_F(Pool_Test, SortedInsertion) {
  Tag* x = chain({5});
  EXPECT_EQ(merge_boolean_Tag(x, nullptr, key_before), x);
  Tag* l = chain({1, 4, 8});
  Tag* y = chain({4});
  y->id = 9;
  // The new 4 goes behind the 4 already there, so id 9 follows id 1 in the final list.
  l = merge_boolean_Tag(y, l, key_before);
  Tag* z = chain({0});
  z->id = 7;
  // A key below all others becomes the new head, so the result must be assigned back.
  l = merge_boolean_Tag(z, l, key_before);
  Tag* w = chain({9});
  l = merge_boolean_Tag(w, l, key_before);
  EXPECT_EQ(contents(l), (std::vector<std::pair<int, int>>{{0, 7}, {1, 0}, {4, 1}, {4, 9}, {8, 2}, {9, 0}}));
}

TEST_F(Pool_Test, PrivateZones) {
  alignas(Tag) static unsigned char memory[10 * sizeof(Tag)];
  Tag* zone = creat_zone_Tag(sizeof memory, memory);
  // All ten cells are usable: a private zone gives up none for a sentinel.
  EXPECT_EQ(size_Tag(zone), 10);
  Tag* root = alloc_Tag();
  // The zone and the free list of the pool trade places, so allocations now come from the local
  // memory.
  swap_zone_Tag(zone);
  EXPECT_EQ(reinterpret_cast<unsigned char*>(new_Tag()), memory);
  swap_zone_Tag(zone);
  EXPECT_EQ(alloc_Tag(), root);
  // The second swap gave back what was left of the zone, which begins one cell further on because
  // the first was handed out.
  EXPECT_EQ(reinterpret_cast<unsigned char*>(zone), memory + sizeof(Tag));
}

// ---------------------------------------------------------------------------
// Term cells.

class Term_Pool_Test : public Kernel_Test {
 protected:
  void SetUp() override {
    Kernel_Test::SetUp();
    want_quiet = FALSE;
    want_offset_primes = 0;
    set_VGF(2);
    init_BigDexp();
    set_nb_var_BigDexp(5);  // three words
    // An initialisation with an unchanged word count does nothing. The -1 matches no word count,
    // so each test starts with a freshly built pool.
    DMP__BigDexp__VGF_Pool::last_objet = -1;
    init_Objet_DMP__BigDexp__VGF();
  }
  static DMP__BigDexp__VGF term(long c, const std::vector<unsigned>& x) {
    DMP__BigDexp__VGF t = new_DMP__BigDexp__VGF();
    t->_lc = cVGF(c);
    t->_rest = nullptr;
    // All exponents are cleared first because x may name fewer than the five variables.
    null_BigDexp(degree_DMP__BigDexp__VGF(t));
    for (size_t j = 0; j < x.size(); ++j) ranger_BigDexp(degree_DMP__BigDexp__VGF(t), x[j], static_cast<int>(j));
    return t;
  }
};

TEST_F(Term_Pool_Test, CellsAreRoundedAndAligned) {
  EXPECT_EQ(DMP__BigDexp__VGF_Pool::cell_size, 32u);  // 16 + 3 words, rounded up
  EXPECT_EQ(DMP__BigDexp__VGF_Pool::per_block, 50000u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(reinterpret_cast<std::uintptr_t>(new_DMP__BigDexp__VGF()) % 16, 0u);
  const std::string grown = log();
  EXPECT_NE(grown.find("\n>>> Extend Memory (DMP__BigDexp__VGF) "), std::string::npos);
  // 50000 cells of 32 bytes make the 1600000 octets.
  EXPECT_NE(grown.find(" 1 alloc:1600000 octets\n"), std::string::npos);

  DMP__BigDexp__VGF_Pool::last_objet = -1;
  init_Objet_DMP__BigDexp__VGF();
  const int f = how_much_DMP__BigDexp__VGF();
  EXPECT_EQ(f, static_cast<int>(DMP__BigDexp__VGF_Pool::last_block_cells) - 1);
  // The statistics give the size before rounding, 16 + 12 = 28, although the cells lie 32 bytes
  // apart.
  EXPECT_NE(
      log().find("Nb block DMP__BigDexp__VGF = 1, Nb elts par block= 50000, taille elt= 28,\n libre = 0 block(s) + "),
      std::string::npos);

  want_quiet = TRUE;
  DMP__BigDexp__VGF_Pool::last_objet = -1;
  init_Objet_DMP__BigDexp__VGF();
  want_quiet = FALSE;
  EXPECT_EQ(log(), "");
}

TEST_F(Term_Pool_Test, CopiesCarryNewCoefficients) {
  DMP__BigDexp__VGF p = term(5, {1, 0, 2});
  p->_rest = term(-1, {0, 1});
  DMP__BigDexp__VGF q = copy_DMP__BigDexp__VGF(p);
  ASSERT_EQ(size_DMP__BigDexp__VGF(q), 2);
  for (DMP__BigDexp__VGF s = p, t = q; s != nullptr; s = s->_rest, t = t->_rest) {
    EXPECT_NE(t, s);
    // Each copied term has residues of its own, so changing the copy in place leaves the original
    // alone.
    EXPECT_NE(t->_lc._rep, s->_lc._rep);
    EXPECT_TRUE(comp_EQ(t->_lc, s->_lc));
    EXPECT_TRUE(eq_BigDexp(degree_DMP__BigDexp__VGF(t), degree_DMP__BigDexp__VGF(s)));
  }
  DMP__BigDexp__VGF one = copy_one_DMP__BigDexp__VGF(p);
  // Only the first term is new; the tail is shared with p, and that is why one is later released
  // as a single cell.
  EXPECT_EQ(one->_rest, p->_rest);
  EXPECT_NE(one->_lc._rep, p->_lc._rep);

  EXPECT_EQ(kill_DMP__BigDexp__VGF(nullptr), nullptr);
  EXPECT_EQ(kill_DMP__BigDexp__VGF(one), p->_rest);
  kill_all_DMP__BigDexp__VGF(q);
  EXPECT_EQ(alloc_DMP__BigDexp__VGF(), q);

  init_Objet_Statistiques_DMP__BigDexp__VGF();
  Stats_DMP__BigDexp__VGF* s = new_Statistiques_DMP__BigDexp__VGF();
  EXPECT_EQ(s->_rest, alloc_Statistiques_DMP__BigDexp__VGF());
  s->index = 3;
  kill_top_Statistiques_DMP__BigDexp__VGF(s);
  EXPECT_EQ(alloc_Statistiques_DMP__BigDexp__VGF(), s);
}

}  // namespace
