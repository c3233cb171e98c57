// Monomial blocks of the staircase and their lists.
#include "src/kernel/bloc.h"

#include <gtest/gtest.h>

#include "poly_support.h"

namespace {

// The block and list types are set up after the polynomial layer of the base fixture, since blocks
// hold polynomials.
class Bloc_Test : public Poly_Test {
 protected:
  void SetUp() override {
    Poly_Test::SetUp();
    init_Objet_Bloc();
    init_List_Bloc();
  }
  // A block with head monomial m (one term) and projection p.
  static Bloc block(const char* m, const char* p, I32 length) {
    // The block is filled by hand rather than through creat_List_Bloc, which refuses projections
    // that are not monic and sets the link itself.
    Bloc b = new_Bloc();
    b->_monom = P(m);
    b->_proj = P(p);
    b->_length = length;
    b->_rest = nullptr;
    return b;
  }
};

TEST_F(Bloc_Test, NullBlocksGiveNull) {
  EXPECT_EQ(kill_Bloc(nullptr), nullptr);
  EXPECT_EQ(kill_top_Bloc(nullptr), nullptr);
  EXPECT_EQ(copy_one_Bloc(nullptr), nullptr);
  EXPECT_EQ(copy_Bloc(nullptr), nullptr);
}

TEST_F(Bloc_Test, CopiesCarryTheZeroCoefficient) {
  Bloc b = block("3*x0*x1", "x1+2", 4);
  Bloc c = copy_one_Bloc(b);
  EXPECT_NE(c, b);
  EXPECT_NE(c->_monom, b->_monom);
  EXPECT_NE(c->_proj, b->_proj);
  // The source was built with coefficient 3, so copying clears the coefficient in the source as
  // well as in the copy. Only the exponents of a block's head can be relied on afterwards.
  EXPECT_TRUE(is_zero(b->_monom->_lc));
  EXPECT_TRUE(is_zero(c->_monom->_lc));
  EXPECT_TRUE(eq_BigDexp(Degree_DMP__BigDexp__VGF(c->_monom), Degree_DMP__BigDexp__VGF(P("x0*x1"))));
  EXPECT_POLY_EQ(c->_proj, P("x1+2"));
  EXPECT_EQ(c->_length, 4);
  // A chain is copied in order, the last link null.
  b->_rest = block("x2", "x2", 1);
  Bloc chain = copy_Bloc(b);
  ASSERT_NE(chain->_rest, nullptr);
  EXPECT_EQ(chain->_rest->_length, 1);
  EXPECT_EQ(chain->_rest->_rest, nullptr);
}

TEST_F(Bloc_Test, KillingReturnsTermsAndBlocks) {
  fresh_term_pool();
  // Taken after the pool is renewed and before anything is built. The three blocks below hold four
  // terms each, one in the head and three in the projection, and the count must return to this
  // value.
  const long before = cells_in_use();
  List_Bloc l = nullptr;
  for (int i = 0; i < 3; ++i) l = cons_List_Bloc(block("x0", "x0^2+x1+1", i), l);
  Bloc top = new_Bloc();
  top->_rest = nullptr;
  EXPECT_EQ(kill_top_Bloc(top), nullptr);
  kill_all_List_Bloc(l);
  EXPECT_EQ(cells_in_use(), before);
  Bloc b = block("x1", "x1", 2);
  Bloc next = block("x2", "x2", 1);
  b->_rest = next;
  // kill_Bloc gives back the link that followed the killed block, so a caller can go on along the
  // chain from the return value.
  EXPECT_EQ(kill_Bloc(b), next);
}

TEST_F(Bloc_Test, ListsPrintTheirFramingOnly) {
  List_Bloc l = nullptr;
  for (int i = 0; i < 3; ++i) l = cons_List_Bloc(block("x0", "x0", i), l);
  // Three blocks give two separators with nothing between them, and the empty list gives bare
  // brackets.
  EXPECT_EQ(fortran_text([&](Fortran_Print pr) { pr << l << static_cast<List_Bloc>(nullptr); }), "[,,][]");
  EXPECT_EQ(pretty_line([&] { Pretty << l; }), "[,,]");
  Memory_Stream v;
  Vardo_Print(v.file()) << l;
  EXPECT_EQ(v.text(), "{ ,  , }");
  Memory_Stream m;
  lisp_file = m.file();
  Lisp << l << static_cast<List_Bloc>(nullptr);
  // lisp_file is global and m is local to this test, so the output must be pointed back before m
  // goes away.
  lisp_file = stdout;
  EXPECT_EQ(m.text(), "(  )NIL");
}

TEST_F(Bloc_Test, BlocksAreNotHashed) {
  // An empty list leaves the incoming hash value, 99, as it is; only a list with a block reaches
  // the fatal error.
  EXPECT_EQ(Hash_List_Bloc(nullptr, 99), 99u);
  List_Bloc l = cons_List_Bloc(block("x0", "x0", 1), nullptr);
  EXPECT_EQ(fatal_of([&] { Hash_List_Bloc(l, 0); }), "Pas fait Hash_Bloc\n");
}

TEST_F(Bloc_Test, CreatingABlockNeedsAMonicProjection) {
  Poly proj = P("x1-3");
  // Remembered before the call, because creat_List_Bloc replaces the leading coefficient of the
  // projection it is given.
  const Implement_VGF old = proj->_lc._rep;
  List_Bloc l = creat_List_Bloc(P("x1"), proj, 2, nullptr);
  ASSERT_NE(l, nullptr);
  Bloc b = first_List_Bloc(l);
  // The block holds the very polynomial passed in, not a copy, so a later change through proj is
  // seen in the block too.
  EXPECT_EQ(b->_proj, proj);
  EXPECT_EQ(b->_length, 2);
  EXPECT_EQ(b->_rest, nullptr);
  EXPECT_TRUE(is_one(proj->_lc));
  EXPECT_NE(proj->_lc._rep, old);  // storage of its own
  List_Bloc l2 = creat_List_Bloc(P("x2"), P("x2"), 1, l);
  EXPECT_EQ(l2->_rest, l);
  EXPECT_EQ(fatal_of([] { creat_List_Bloc(P("x0"), nullptr, 1, nullptr); }),
            "creat_List_Bloc: the projection of the block is zero\n");
  EXPECT_EQ(fatal_of([] { creat_List_Bloc(P("x0"), P("2*x0+1"), 1, nullptr); }),
            "creat_List_Bloc: the projection of the block is not monic\n");
}

}  // namespace
