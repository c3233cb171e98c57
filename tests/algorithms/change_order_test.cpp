// The change of ordering reached through the library interface: what it
// gives back to the pools when it fails part way.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "algo_support.h"
#include "src/algorithms/lib_interface.h"
#include "src/algorithms/ordering.h"

namespace {

template <class Cell>
std::set<const void*> free_cells(Cell* root) {
  std::set<const void*> s;
  for (Cell* c = root; c != nullptr && s.insert(c).second; c = c->_rest) {
  }
  return s;
}

// The primes the engine's handler would hear of, and the free cells of the
// list and term pools at that moment (before the request's own clean-up).
std::vector<UI32> unlucky_primes_seen;
std::set<const void*> free_list_cells, free_term_cells;
void record_unlucky_prime(UI32 prime, I32, const char*) {
  unlucky_primes_seen.push_back(prime);
  free_list_cells = free_cells(List_DMP__BigDexp__VGF_Pool::root);
  free_term_cells = free_cells(DMP__BigDexp__VGF_Pool::root);
}

class Change_Order : public Algo_Test {
 protected:
  void SetUp() override {
    Algo_Test::SetUp();
    init_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF();
    want_pipe2 = FALSE;
    use(2, 2);
    set_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(2, 0, 0);
    unlucky_primes_seen.clear();
    Tov_set_unlucky_prime_handler(&record_unlucky_prime);
  }
  void TearDown() override {
    Tov_set_unlucky_prime_handler(nullptr);
    want_squarefreeform = FALSE;
    Algo_Test::TearDown();
  }
  // A coefficient that is 0 modulo the first prime and 1 modulo the second.
  static VGF vanishing_at_first_prime() {
    const UI32 words[2] = {0, 1};
    return pretend_block_VGF(words, 2);
  }
  // The cells of a list and of its polynomials.
  static std::set<const void*> list_cells(List l) {
    std::set<const void*> s;
    for (; l != nullptr; l = l->_rest) s.insert(l);
    return s;
  }
  static std::set<const void*> term_cells(List l) {
    std::set<const void*> s;
    for (; l != nullptr; l = l->_rest)
      for (Poly t = l->_first; t != nullptr; t = t->_rest) s.insert(t);
    return s;
  }
  // The cells now free that were not free at the handler's call.
  template <class Cell>
  static std::set<const void*> freed_since_handler(Cell* root, const std::set<const void*>& before) {
    std::set<const void*> s;
    for (const void* c : free_cells(root))
      if (before.count(c) == 0) s.insert(c);
    return s;
  }
  static bool within(const std::set<const void*>& a, const std::set<const void*>& b) {
    for (const void* c : a)
      if (b.count(c) == 0) return false;
    return true;
  }
};

// (x1^2 - x1, x0^2 - x0 - c x0 x1 + c x1) with c = 0 modulo the first prime
// and 1 modulo the second: four points of a grid modulo the first, three
// points (one of them double) modulo the second.  The last variable takes
// two values, so the square-free parametrisation falls back on the basis of
// the radical, whose computation meets c as a leading coefficient: the
// first prime is unlucky, and the request gives no result.  What the
// request gives back after that is the basis handed in, if anything: never
// cells that went back to the pools and were taken again meanwhile.
TEST_F(Change_Order, AnUnluckyPrimeInTheRadicalBasisGivesBackOnlyTheInput) {
  Poly g = P("x0^2-x0");
  g = add_DMP__BigDexp__VGF_dd(g, scal_DMP__BigDexp__VGF(vanishing_at_first_prime(), P("-x0*x1+x1")));
  List G = list_of({P("x1^2-x1"), g});
  const std::set<const void*> G_lists = list_cells(G), G_terms = term_cells(G);
  I32 nb = -1;
  List_DMP__BigLexp__VGF r = Tov_fast_changer_order(G, &nb, TRUE, FALSE);
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(nb, 0);
  ASSERT_EQ(unlucky_primes_seen, std::vector<UI32>{all_primes_VGF()[0]});
  EXPECT_TRUE(within(freed_since_handler(List_DMP__BigDexp__VGF_Pool::root, free_list_cells), G_lists));
  EXPECT_TRUE(within(freed_since_handler(DMP__BigDexp__VGF_Pool::root, free_term_cells), G_terms));
}

// (x0^2, x1^2) is not in shape position modulo any prime: with no refusal
// asked for, the change is a fatal error, after which the staircase and the
// matrix's normal forms are back in their pools.
TEST_F(Change_Order, AFatalErrorOfTheChangeGivesTheMatrixBack) {
  fresh_term_pool();
  List G = list_of({P("x0^2"), P("x1^2")});
  const long before = cells_in_use();
  EXPECT_NE(fatal_of([&] { compute_C_Mult_by_xi__BigDexp__VGF(G, -3, TRUE, TRUE); }).find("sparse FGLM failed"),
            std::string::npos);
  EXPECT_EQ(cells_in_use(), before);
  EXPECT_EQ(ordering::base_irred, nullptr);
  kill_all_List_DMP__BigDexp__VGF(G);
}

}  // namespace
