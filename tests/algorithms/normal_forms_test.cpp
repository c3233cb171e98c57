// Normal forms: the full reduction and its variants, the cofactor form and
// exact division, the multiplication matrix, the rational univariate form
// and the linear solver.
#include <gtest/gtest.h>

#include <string>

#include "algo_support.h"

namespace {

class Normal_Test : public Algo_Test {};

TEST_F(Normal_Test, ReducedPolynomialIsItsOwnNormalFormAndTheBasisStays) {
  List G = polys({"x0^2-x1", "x1^2-x2"});
  const std::vector<std::string> before = texts(G);
  VGF a = cVGF(7);
  Poly r = normalForm__BigDexp__VGF_d(P("x0*x1+x2+3"), G, a);
  EXPECT_POLY_EQ(r, P("x0*x1+x2+3"));
  EXPECT_TRUE(is_one(a));
  EXPECT_EQ(texts(G), before);
  // Head and tail reduced: x0^3 -> x0*x1, x1^2 in the tail -> x2.
  r = GC_normalForm__BigDexp__VGF_d(P("x0^3+2*x1^2+1"), G, a);
  EXPECT_POLY_EQ(r, P("x0*x1+2*x2+1"));
  EXPECT_TRUE(is_one(a));
  EXPECT_EQ(texts(G), before);
  EXPECT_EQ(reducible__BigDexp__VGF(P("x1^3"), G), G->_rest->_first);
  EXPECT_EQ(reducible__BigDexp__VGF(P("x0*x1"), G), nullptr);
}

// The kept variants leave on the heap only the result and the multiplier
// (or the cofactor): the temporaries of the reduction are released.
TEST_F(Normal_Test, KeptVariantsReleaseTheirTemporaries) {
  use(2, 3);
  List G = polys({"x0^2-x1*x2-3", "x1^3-x0-x2+1"});
  for (int round = 0; round < 3; ++round) {
    Poly p = random_poly(12, 9);
    VGF a;
    Poly plain = normalForm__BigDexp__VGF_d(copy_DMP__BigDexp__VGF(p), G, a);
    const unsigned char* before = tov_bignum_heap.tas;
    Poly kept = GC_normalForm__BigDexp__VGF_d(copy_DMP__BigDexp__VGF(p), G, a);
    const long used = static_cast<long>(tov_bignum_heap.tas - before);
    const long room = static_cast<long>((size_DMP__BigDexp__VGF(p) + size_DMP__BigDexp__VGF(kept) + 1) * 4 * 2);
    EXPECT_LE(used, room) << "round " << round;
    EXPECT_POLY_EQ(kept, plain);
    Poly q = nullptr;
    before = tov_bignum_heap.tas;
    Poly r = GC_byNormalForm__BigDexp__VGF_d(copy_DMP__BigDexp__VGF(p), G, a, q);
    EXPECT_LE(
        static_cast<long>(tov_bignum_heap.tas - before),
        static_cast<long>((size_DMP__BigDexp__VGF(p) + size_DMP__BigDexp__VGF(r) + size_DMP__BigDexp__VGF(q) + 1) * 8));
  }
}

TEST_F(Normal_Test, NonMonicBasisIsRefused) {
  List G = polys({"2*x0-1"});
  VGF a;
  EXPECT_EQ(fatal_of([&] { normalForm__BigDexp__VGF_d(P("x0"), G, a); }), "Reduce by a non monic polynomial !\n");
}

TEST_F(Normal_Test, ListVariantKeepsNonzeroFormsInReverseOrder) {
  List G = polys({"x0-x1"});
  List L = polys({"x0+1", "x0-x1", "x0^2"});
  List r = list_normalForm(L, G);
  ASSERT_EQ(size_List_DMP__BigDexp__VGF(r), 2);
  EXPECT_POLY_EQ(r->_first, P("x1^2"));
  EXPECT_POLY_EQ(r->_rest->_first, P("x1+1"));
  EXPECT_POLY_EQ(L->_first, P("x0+1"));  // the list itself is left alone
}

TEST_F(Normal_Test, UnivariateNormalFormByHorner) {
  List G = polys({"x0^2-x1"});
  VGF a;
  Poly r = univ_normalForm_NORMAL__DMP__BigDexp__VGF_d(P("x2^3+x2"), G, a);
  EXPECT_POLY_EQ(r, P("x2^3+x2"));
  EXPECT_EQ(err(), "polynome de degree total 3\nRotate by X^2\n");
  // Reduced after every step: x2^4 + x2 modulo x2^2 - 1 is x2 + 1.
  List H = polys({"x2^2-1"});
  r = univ_normalForm_NORMAL__DMP__BigDexp__VGF_d(P("x2^4+x2"), H, a);
  EXPECT_POLY_EQ(r, P("x2+1"));
  EXPECT_TRUE(is_one(a));
}

// a * p = q * g1 + r for a first element that is not monic, and
// a * p - q * g1 - r a multiple of the second (monic) element.
TEST_F(Normal_Test, CofactorIdentityOnRandomInputs) {
  use(2, 3);
  for (int round = 0; round < 20; ++round) {
    Poly g1 = random_poly(4, 4);
    Poly g2 = hMonic_DMP__BigDexp__VGF(random_poly(3, 3));
    if (constante_DMP__BigDexp__VGF(g1) || constante_DMP__BigDexp__VGF(g2)) continue;
    List G = cons_List_DMP__BigDexp__VGF(g1, round % 2 == 0 ? cons_List_DMP__BigDexp__VGF(g2, nullptr) : nullptr);
    Poly p = random_poly(8, 7);
    VGF a;
    Poly q = nullptr;
    Poly r = byNormalForm__BigDexp__VGF_d(copy_DMP__BigDexp__VGF(p), G, a, q);
    // No term of r is reducible by G.
    for (Poly t = r; t != nullptr; t = t->_rest)
      EXPECT_EQ(reducible__BigDexp__VGF(monom_DMP__BigDexp__VGF(Degree_DMP__BigDexp__VGF(t), cVGF(1)), G), nullptr);
    Poly lhs = mult_DMP__BigDexp__VGF_dd(Coerce_from_VGF_DMP__BigDexp__VGF_d(copy(a)), copy_DMP__BigDexp__VGF(p));
    Poly rest = add_DMP__BigDexp__VGF_dd(lhs, neg_DMP__BigDexp__VGF_d(add_DMP__BigDexp__VGF_dd(
                                                  mult_DMP__BigDexp__VGF(q, g1), copy_DMP__BigDexp__VGF(r))));
    if (G->_rest == nullptr) {
      EXPECT_EQ(rest, nullptr) << "round " << round;
    } else if (rest != nullptr) {
      EXPECT_NO_THROW(exquo_DMP__BigDexp__VGF(rest, g2)) << "round " << round;
    }
  }
}

TEST_F(Normal_Test, CofactorOfAReducedTailCompletesTheResult) {
  List G = polys({"x1"});
  VGF a;
  Poly q = nullptr;
  Poly r = GC_byNormalForm__BigDexp__VGF_d(P("x0+x1"), G, a, q);
  EXPECT_POLY_EQ(r, P("x0"));
  EXPECT_POLY_EQ(q, P("1"));
  EXPECT_TRUE(is_one(a));
}

TEST_F(Normal_Test, ExactDivisionDividesOutTheMultiplier) {
  Poly f = P("3*x0^2-x1+5");
  Poly g = P("2*x0*x1-7*x2^2+1");
  EXPECT_POLY_EQ(exquo_DMP__BigDexp__VGF(mult_DMP__BigDexp__VGF(f, g), f), g);
  EXPECT_POLY_EQ(exquo_DMP__BigDexp__VGF(P("x0^2-1"), P("x0+1")), P("x0-1"));
  EXPECT_EQ(fatal_of([] { exquo_DMP__BigDexp__VGF(P("x0+1"), P("x0")); }),
            "Error in exquo: not exact quotient of polynomials\n");
}

TEST_F(Normal_Test, SquarefreePart) {
  List L = polys({"x0^3-3*x0+2"});  // (x0 - 1)^2 (x0 + 2)
  List r = squarefree(L);
  ASSERT_EQ(size_List_DMP__BigDexp__VGF(r), 1);
  EXPECT_POLY_EQ(hMonic_DMP__BigDexp__VGF(r->_first), P("x0^2+x0-2"));
}

TEST_F(Normal_Test, LinearSystemsGiveTheReducedEchelonForm) {
  List r = linear_Groebner__BigDexp__VGF_d(polys({"x0+x1", "x0-x1", "2*x0"}));
  EXPECT_EQ(texts(r), texts(polys({"x0", "x1"})));
  EXPECT_EQ(linear_Groebner__BigDexp__VGF_d(nullptr), nullptr);
  r = linear_Groebner__BigDexp__VGF_d(cons_List_DMP__BigDexp__VGF(nullptr, polys({"2*x1+4*x2-2", "x0+x1"})));
  EXPECT_EQ(monic_set(r), monic_set({"x1+2*x2-1", "x0-2*x2+1"}));
}

TEST_F(Normal_Test, RationalUnivariateForm) {
  // Fewer than two polynomials, or a last polynomial of two terms: no change.
  for (List l : {polys({"x2^3-x2-1"}), polys({"x0-x2", "x2^2-2"})}) {
    const std::vector<std::string> before = texts(l);
    EXPECT_EQ(GSL_form(l), FALSE);
    EXPECT_EQ(texts(l), before);
  }
  // f = x1^2 - x1 - 1 (the last), f' made monic x1 - 1/2; the tail x1 of
  // x0^2 + x1 becomes NF(x1 * (x1 - 1/2)) = x1/2 + 1.
  use(1, 2);
  List l = polys({"x1^2-x1-1", "x0^2+x1"});
  ASSERT_EQ(GSL_form(l), TRUE);
  ASSERT_EQ(size_List_DMP__BigDexp__VGF(l), 2);
  EXPECT_POLY_EQ(l->_first, P("x1^2-x1-1"));
  EXPECT_POLY_EQ(l->_rest->_first,
                 add_DMP__BigDexp__VGF_dd(P("x0^2"), scal_DMP__BigDexp__VGF(inv(cVGF(2)), P("x1+2"))));
  EXPECT_EQ(fatal_of([] {
              GSL_unform(polys({"x0^2+x1", "x1^2-x1-1"}));
            }),
            "inverse_decomp_step1_DMP__BigDexp__VGF not done\n");
}

// The coordinates of x * m: x * m minus their combination of the standard
// monomials lies in the ideal.
class Matrix_Test : public Normal_Test {
 protected:
  static void expect_rows_hold(List G, LList rows, Poly E) {
    const int x = Dexp::Ord::n() - 1;
    Poly m = E;
    for (LList row = rows; row != nullptr; row = row->_rest, m = m->_rest) {
      ASSERT_NE(m, nullptr);
      Poly xm = monom_DMP__BigDexp__VGF(Degree_DMP__BigDexp__VGF(m), cVGF(1));
      Dexp::Ord::ranger_add(Degree_DMP__BigDexp__VGF(xm), 1, x);
      Poly e = E;
      for (List c = row->_first; c != nullptr; c = c->_rest, e = e->_rest) {
        if (c->_first == nullptr) continue;
        Poly term = monom_DMP__BigDexp__VGF(Degree_DMP__BigDexp__VGF(e), cVGF(-1));
        xm = add_DMP__BigDexp__VGF_dd(xm, mult_DMP__BigDexp__VGF_dd(term, copy_DMP__BigDexp__VGF(c->_first)));
      }
      VGF a;
      EXPECT_EQ(normalForm__BigDexp__VGF_d(xm, G, a), nullptr);
    }
    EXPECT_EQ(m, nullptr);
  }
};

TEST_F(Matrix_Test, RowsHoldAndLazyRowsAgree) {
  use(1, 2);
  List G = GC_groebner__BigDexp__VGF_d(polys({"x0^2+x1^2-5", "x0*x1-2"}));
  unsigned n = 0;
  LList rows = construct_Matrix(G, nullptr, n);
  EXPECT_EQ(n, 4u);
  Poly E = escalier_block1_DMP__BigDexp__VGF(G);
  expect_rows_hold(G, rows, E);
  want_nf_lazy = TRUE;
  unsigned n2 = 0;
  LList lazy = construct_Matrix(G, nullptr, n2);
  ASSERT_EQ(n2, n);
  for (LList a = rows, b = lazy; a != nullptr; a = a->_rest, b = b->_rest)
    EXPECT_EQ(texts(a->_first), texts(b->_first));
}

TEST_F(Matrix_Test, ProductInTheIdealGivesAZeroRow) {
  use(1, 2);
  List G = polys({"x1^2", "x0"});  // staircase 1, x1; x1 * x1 lies in the ideal
  for (Boolean lazy : {FALSE, TRUE}) {
    want_nf_lazy = lazy;
    unsigned n = 0;
    LList rows = construct_Matrix(G, nullptr, n);
    ASSERT_EQ(n, 2u);
    ASSERT_EQ(size_List_List_DMP__BigDexp__VGF(rows), 2);
    EXPECT_EQ(texts(rows->_first), texts(polys({"0", "1"})));
    EXPECT_EQ(rows->_rest->_first->_first, nullptr);
    EXPECT_EQ(rows->_rest->_first->_rest->_first, nullptr);
  }
}

}  // namespace
