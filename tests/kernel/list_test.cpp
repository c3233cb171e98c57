// Lists: spines over the polynomial cells, and the text forms and hashes
// over small element types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel_support.h"
#include "list_fixtures.h"
#include "src/kernel/cells_DMP__BigDexp__VGF.h"

namespace {

using Poly = DMP__BigDexp__VGF;
using List = List_DMP__BigDexp__VGF;

// Exercises the list functions by comparing addresses as well as contents, which tells a shared
// cell or element from a copied one. This fixture sets up the coefficients, exponents and cell
// pools, and its helpers turn vectors into lists and back. Asking a pool for a cell right after a
// release shows which cell went back last. The text tests need no polynomials and compare printed
// forms and hashes over small element types.
class List_Test : public Kernel_Test {
 protected:
  void SetUp() override {
    Kernel_Test::SetUp();
    want_offset_primes = 0;
    set_VGF(1);
    init_BigDexp();
    set_nb_var_BigDexp(3);
    init_Objet_DMP__BigDexp__VGF();
    init_List_DMP__BigDexp__VGF();
    init_List_List_DMP__BigDexp__VGF();
  }
  // A one-term polynomial c * x0^e.
  static Poly term(long c, unsigned e = 0) {
    Poly t = new_DMP__BigDexp__VGF();
    t->_lc = cVGF(c);
    t->_rest = nullptr;
    null_BigDexp(degree_DMP__BigDexp__VGF(t));
    ranger_BigDexp(degree_DMP__BigDexp__VGF(t), e, 0);
    return t;
  }
  static List list(const std::vector<Poly>& v) {
    List l = nullptr;
    for (auto it = v.rbegin(); it != v.rend(); ++it) l = cons_List_DMP__BigDexp__VGF(*it, l);
    return l;
  }
  // Returns the pointers themselves, so comparing two such vectors tests that the lists hold the
  // same polynomials and not merely equal ones.
  static std::vector<Poly> elements(List l) {
    std::vector<Poly> v;
    for (; l != nullptr; l = rest_List_DMP__BigDexp__VGF(l)) v.push_back(first_List_DMP__BigDexp__VGF(l));
    return v;
  }
  static std::vector<List> cells(List l) {
    std::vector<List> v;
    for (; l != nullptr; l = l->_rest) v.push_back(l);
    return v;
  }
};

TEST_F(List_Test, ElementAccess) {
  const Poly a = term(1), b = term(2), c = term(3);
  const List l = list({a, b, c});
  EXPECT_EQ(size_List_DMP__BigDexp__VGF(l), 3);
  EXPECT_EQ(elt_List_DMP__BigDexp__VGF(l, 0), a);
  // Positions count from 1; 0 and below give the first element, and a position past the end gives
  // nullptr.
  EXPECT_EQ(elt_List_DMP__BigDexp__VGF(l, -4), a);
  EXPECT_EQ(elt_List_DMP__BigDexp__VGF(l, 1), a);
  EXPECT_EQ(elt_List_DMP__BigDexp__VGF(l, 3), c);
  EXPECT_EQ(elt_List_DMP__BigDexp__VGF(l, 4), nullptr);
  EXPECT_EQ(elt_List_DMP__BigDexp__VGF(nullptr, 1), nullptr);
  EXPECT_EQ(safe_rest_List_DMP__BigDexp__VGF(nullptr), nullptr);
  EXPECT_EQ(rest_List_DMP__BigDexp__VGF(l, 2u), l->_rest->_rest);
  EXPECT_EQ(size_first_List_DMP__BigDexp__VGF(nullptr), -1);
  a->_rest = term(4);
  // The length is that of the first polynomial, now 2 terms, and not of the list; a null list
  // gives -1.
  EXPECT_EQ(size_first_List_DMP__BigDexp__VGF(l), 2);
}

TEST_F(List_Test, DeleteRemovesEveryOccurrenceAndReturnsTheCells) {
  const Poly p = term(1), q = term(2), r = term(3);
  const List l = list({p, q, p, r, p});
  const std::vector<List> before = cells(l);
  const List kept = delete_List_DMP__BigDexp__VGF(p, l);
  EXPECT_EQ(elements(kept), (std::vector<Poly>{q, r}));
  // The spine is changed in place: the kept list begins at the old second cell, and l must not be
  // used afterwards because its first cell has been released.
  EXPECT_EQ(kept, before[1]);
  // The last cell removed is on top of the free list.
  EXPECT_EQ(alloc_List_DMP__BigDexp__VGF(), before[4]);
  EXPECT_EQ(delete_List_DMP__BigDexp__VGF(q, list({q})), nullptr);
  EXPECT_EQ(delete_List_DMP__BigDexp__VGF(q, nullptr), nullptr);
}

TEST_F(List_Test, NewSpines) {
  const Poly a = term(1), b = term(2), c = term(3);
  const List one = list({a});
  const List rev1 = reverse_List_DMP__BigDexp__VGF(one);
  // A one-element list is given a new cell too, so the result may be relinked without touching the
  // input.
  EXPECT_NE(rev1, one);
  EXPECT_EQ(elements(rev1), (std::vector<Poly>{a}));
  EXPECT_EQ(reverse_List_DMP__BigDexp__VGF(nullptr), nullptr);
  const List l = list({a, b, c});
  EXPECT_EQ(elements(reverse_List_DMP__BigDexp__VGF(l)), (std::vector<Poly>{c, b, a}));
  EXPECT_EQ(elements(l), (std::vector<Poly>{a, b, c}));

  const List cat = concat_List_DMP__BigDexp__VGF(nullptr, l);
  EXPECT_EQ(elements(cat), elements(l));
  for (List x : cells(cat))
    for (List y : cells(l)) EXPECT_NE(x, y);
  EXPECT_EQ(concat_List_DMP__BigDexp__VGF(nullptr, nullptr), nullptr);
  EXPECT_EQ(elements(concat_List_DMP__BigDexp__VGF(list({c}), list({a, b}))), (std::vector<Poly>{c, a, b}));
  const List appended = append_List_DMP__BigDexp__VGF(list({c}), list({a}));
  EXPECT_EQ(elements(appended), (std::vector<Poly>{c, a}));
}

TEST_F(List_Test, DeepCopiesAndReleases) {
  const Poly a = term(5, 2), b = term(7);
  const List l = list({a, b});
  const List d = copy_List_DMP__BigDexp__VGF(l);
  ASSERT_EQ(size_List_DMP__BigDexp__VGF(d), 2);
  for (int i = 1; i <= 2; ++i) {
    const Poly x = elt_List_DMP__BigDexp__VGF(l, i), y = elt_List_DMP__BigDexp__VGF(d, i);
    EXPECT_NE(x, y);
    EXPECT_TRUE(comp_EQ(x->_lc, y->_lc));
    // The coefficients have equal values but separate storage, so changing one copy leaves the
    // other intact.
    EXPECT_NE(x->_lc._rep, y->_lc._rep);
    EXPECT_TRUE(eq_BigDexp(degree_DMP__BigDexp__VGF(x), degree_DMP__BigDexp__VGF(y)));
  }
  const List_List_DMP__BigDexp__VGF ll = cons_List_List_DMP__BigDexp__VGF(l, nullptr);
  const List_List_DMP__BigDexp__VGF dd = copy_all_List_List_DMP__BigDexp__VGF(ll);
  EXPECT_NE(first_List_List_DMP__BigDexp__VGF(dd), l);
  EXPECT_NE(first_List_DMP__BigDexp__VGF(first_List_List_DMP__BigDexp__VGF(dd)), a);
  EXPECT_EQ(size_first_List_List_DMP__BigDexp__VGF(dd), 2);

  // Taken before the release, since d may not be read once its cells are back in the pool.
  const Poly last = elt_List_DMP__BigDexp__VGF(d, 2);
  kill_all_List_DMP__BigDexp__VGF(d);
  EXPECT_EQ(alloc_DMP__BigDexp__VGF(), last);  // the polynomials went back first
  EXPECT_EQ(alloc_List_DMP__BigDexp__VGF(), d);
  const List second = l->_rest;
  EXPECT_EQ(kill_List_DMP__BigDexp__VGF(l), second);
  EXPECT_EQ(free_List_DMP__BigDexp__VGF(nullptr), nullptr);
}

int by_coefficient(List a, List b) {
  const unsigned x = coerce_unsigned(a->_first->_lc), y = coerce_unsigned(b->_first->_lc);
  // Compared and not subtracted, because a difference of unsigned values would wrap: 1 - 2 is a
  // large number and not a negative one.
  return x < y ? -1 : x > y ? 1 : 0;
}

TEST_F(List_Test, SortingLists) {
  const Poly a = term(3), b = term(1), c = term(2);
  EXPECT_EQ(elements(trier_List_DMP__BigDexp__VGF(list({a, b, c}), by_coefficient)), (std::vector<Poly>{b, c, a}));
  const List x = list({c});
  x->_rest = nullptr;
  // Merges the runs {2} and {1, 3}, both already in order; the callback answers whether its first
  // argument comes strictly before the second.
  const List sorted = merge_boolean_List_DMP__BigDexp__VGF(
      x, list({b, a}), [](List p, List q) { return by_coefficient(p, q) < 0 ? TRUE : FALSE; });
  EXPECT_EQ(elements(sorted), (std::vector<Poly>{b, c, a}));
}

// ---------------------------------------------------------------------------
// Text forms, hashes and header lists over the small element types.

class List_Text_Test : public Kernel_Test {};

TEST_F(List_Text_Test, PrintersOfEmptyAndNonEmptyLists) {
  const List_int empty = nullptr;
  const List_int one = cons_List_int(7, nullptr);
  const List_int two = cons_List_int(1, cons_List_int(2, nullptr));

  Memory_Stream out;
  Fortran_Print f(out.file());
  f << empty << ";" << two << ";";
  Vardo_Print v(out.file());
  v << empty << ";" << two;
  EXPECT_EQ(out.text(), "[];[1,2];{};{1 , 2}");

  Memory_Stream lisp;
  FILE* saved = lisp_file;
  // Lisp writes to this global, which must be put back before the memory stream is closed at the
  // end of the test.
  lisp_file = lisp.file();
  Lisp << empty << ";" << one << ";" << two;
  lisp_file = saved;
  EXPECT_EQ(lisp.text(), "NIL;(7);(1 2)");

  const List_List_int ll = cons_List_List_int(two, cons_List_List_int(nullptr, nullptr));
  Pretty << ll << empty;
  Pretty.flush();
  // The text [[1,2],[]][] is 12 characters wide, and a line of blanks of that width is expected
  // above and below it.
  const std::string blanks(12, ' ');
  EXPECT_EQ(log(), blanks + "\n[[1,2],[]][]\n" + blanks + "\n");
}

TEST_F(List_Text_Test, HashesFollowTheElements) {
  const List_int l = cons_List_int(3, cons_List_int(200, nullptr));
  UI32 h = 9;
  // A step shifts the hash by 8 bits, adds the element and reduces: from 9 this gives 9*256+3 =
  // 2307, then 2307*256+200 = 590792.
  for (UI32 e : {3u, 200u}) h = ((h << 8) + e) % 16777213u;
  EXPECT_EQ(Hash_List_int(l, 9), h);
  const List_List_int ll = cons_List_List_int(l, cons_List_List_int(l, nullptr));
  const UI32 inner = Hash_List_int(l, 0);
  // An inner list is hashed from 0 and the result is added like an element, here twice as ll holds
  // l twice.
  EXPECT_EQ(Hash_List_List_int(ll, 0), (((0u << 8) + inner) % 16777213u * 256u + inner) % 16777213u);
  EXPECT_EQ(Hash_List_int(nullptr, 5), 5u);
}

TEST_F(List_Text_Test, HeaderListsPrintThePolynomialsWithoutTheirHeader) {
  // The value 0 of the header cells must not show up; the printed values come from _rest, where 42
  // and 43 are.
  Stub header{0, nullptr}, body{42, nullptr}, header2{0, nullptr}, body2{43, nullptr};
  header._rest = &body;
  header2._rest = &body2;
  const List_Stub l = cons_List_Stub(&header, cons_List_Stub(&header2, nullptr));
  const Garb_List_Stub g(l);
  EXPECT_EQ(static_cast<List_Stub>(g), l);
  Pretty << g << Garb_List_Stub(nullptr);
  Pretty.flush();
  const std::string blanks(11, ' ');
  EXPECT_EQ(log(), blanks + "\n[42 , 43][]\n" + blanks + "\n");

  Memory_Stream lisp;
  FILE* saved = lisp_file;
  lisp_file = lisp.file();
  Lisp << g;
  lisp_file = saved;
  EXPECT_EQ(lisp.text(), "(42 43)");
}

}  // namespace
