// Example systems, cyclic symmetry and the status handler of the
// polynomial layer.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "poly_support.h"

namespace {

// Compares generated example systems with expected polynomials, then exercises rotations of the
// variables, canonical forms, permutations and the status text. A system is checked in order
// against literal text or, for four variables, as a set against an input file. The variable count
// is global state that the generators check, so set_vars comes before the calls that depend on it.
class Examples_Test : public Poly_Test {
 protected:
  static void expect_list(List l, const std::vector<std::string>& polys) {
    // Checked first because the loop below advances l once per expected text and would run off a
    // shorter list.
    ASSERT_EQ(size_List_DMP__BigDexp__VGF(l), static_cast<int>(polys.size()));
    for (const std::string& s : polys) {
      EXPECT_POLY_EQ(l->_first, P(s));
      l = l->_rest;
    }
  }
  // The list read from a reference input of tests/data, in its order.
  static std::vector<std::string> reference(const char* name) { return data_polys(name); }
};

TEST_F(Examples_Test, CyclicKatsuraAndBinarySystems) {
  expect_list(cyclic_List_DMP__BigDexp__VGF(3, FALSE), {"x0*x1+x1*x2+x2*x0", "x0+x1+x2", "x0*x1*x2-1"});
  expect_list(katsura_List_DMP__BigDexp__VGF(3, FALSE),
              {"x0+2*x1+2*x2-1", "2*x0*x1+2*x1*x2-x1", "x0^2+2*x1^2+2*x2^2-x0"});
  expect_list(exemple_binaire_List_DMP__BigDexp__VGF(2, FALSE), {"x0+2*x1+4", "x1^2-x1", "x0^2-x0"});
  // Homogenised by the last variable.
  expect_list(cyclic_List_DMP__BigDexp__VGF(3, TRUE), {"x0+x1", "x0*x1-x2^2"});
  expect_list(katsura_List_DMP__BigDexp__VGF(3, TRUE), {"x0+2*x1-x2", "x0^2+2*x1^2-x0*x2"});
  // With the flag, the last of the three variables only homogenises: this is the system for 2
  // above, with 4 turned into 4*x2 and x1 into x1*x2.
  expect_list(exemple_binaire_List_DMP__BigDexp__VGF(3, TRUE), {"x0+2*x1+4*x2", "x1^2-x1*x2", "x0^2-x0*x2"});
}

// The systems of four variables against the reference inputs, as sets.
TEST_F(Examples_Test, FourVariableSystemsMatchTheReferenceInputs) {
  set_vars(4);
  // The argument counts variables, so katsura3.in, numbered one lower, goes with 4.
  for (const auto& [name, l] : {std::pair{"cyclic4.in", cyclic_List_DMP__BigDexp__VGF(4, FALSE)},
                                std::pair{"katsura3.in", katsura_List_DMP__BigDexp__VGF(4, FALSE)}}) {
    // Both sides go through the same printer, so their texts can be compared; sets ignore the
    // order of the polynomials.
    std::set<std::string> ours, theirs;
    for (List c = l; c != nullptr; c = c->_rest) ours.insert(fortran_of(c->_first));
    for (const std::string& s : reference(name)) theirs.insert(fortran_of(P(s)));
    EXPECT_EQ(ours, theirs) << name;
  }
}

TEST_F(Examples_Test, SystemsNeedTheirVariables) {
  EXPECT_EQ(fatal_of([] { cyclic_List_DMP__BigDexp__VGF(5, FALSE); }),
            "cyclic(5): needs between 1 and 3 variables (3 declared)\n");
  // One variable is taken by the homogenising, hence a minimum of 2.
  EXPECT_EQ(fatal_of([] { katsura_List_DMP__BigDexp__VGF(1, TRUE); }),
            "katsura(1, homog): needs between 2 and 3 variables (3 declared)\n");
  EXPECT_EQ(fatal_of([] { exemple_binaire_List_DMP__BigDexp__VGF(0, FALSE); }),
            "exemple_binaire(0): needs between 1 and 3 variables (3 declared)\n");
}

TEST_F(Examples_Test, RandomSystemsArePrintedThenStop) {
  EXPECT_EQ(fatal_of([] { random_List_DMP__BigDexp__VGF(2, 3); }), "fin temporaire\n");
  Poly M = all_monomes(2);
  Poly r = random_DMP__BigDexp__VGF(2, M);
  EXPECT_LE(size_DMP__BigDexp__VGF(r), size_DMP__BigDexp__VGF(M));
  // Three variables up to degree 2 give 1+3+6 = 10 monomials.
  EXPECT_EQ(size_DMP__BigDexp__VGF(M), 10);
}

TEST_F(Examples_Test, OrbitsAndCanonicalForms) {
  // A rotation maps x0*x1*x2 to itself, so it appears once, not with coefficient 3.
  EXPECT_POLY_EQ(orbit_DMP__BigDexp__VGF(P("x0*x1*x2")), P("x0*x1*x2"));
  EXPECT_POLY_EQ(orbit_DMP__BigDexp__VGF(P("5*x0^2")), P("5*x0^2+5*x1^2+5*x2^2"));
  EXPECT_POLY_EQ(orbit_DMP__BigDexp__VGF(P("x0+2*x0*x1")), P("x0+x1+x2+2*x0*x1+2*x1*x2+2*x0*x2"));
  set_vars(2);
  EXPECT_POLY_EQ(canonic_DMP__BigDexp__VGF(P("x0^2")), P("x0^2"));
  set_vars(3);
  Poly sym = P("x0^2+x1^2+x2^2+3*x0*x1+3*x1*x2+3*x2*x0+7");
  // Compacting uses up its operand, and sym is needed again below. Its seven terms form orbits of
  // 3, 3 and 1, hence three representatives.
  Poly c = compact_DMP__BigDexp__VGF_d(copy_DMP__BigDexp__VGF(sym));
  EXPECT_EQ(size_DMP__BigDexp__VGF(c), 3);
  EXPECT_POLY_EQ(orbit_DMP__BigDexp__VGF(c), sym);
}

// A polynomial that is not cyclically symmetric would never be used up.
TEST_F(Examples_Test, CompactingAnAsymmetricPolynomialEnds) {
  EXPECT_EQ(fatal_of([] { compact_DMP__BigDexp__VGF_d(P("x0^2+x1")); }),
            "compact_DMP__BigDexp__VGF_d: the polynomial is not cyclically symmetric\n");
}

TEST_F(Examples_Test, SymmetricRepresentativesOwnTheirCoefficients) {
  Poly p = P("3*x0^2*x1+5*x0*x1^2+2*x0*x1*x2+x2");
  Poly s = tosym_DMP__BigDexp__VGF(p);
  // The terms kept have exponents (2,1,0) and (1,1,1), which do not rise from x0 to x2; (1,2,0)
  // and (0,0,1) are dropped.
  EXPECT_POLY_EQ(s, P("3*x0^2*x1+2*x0*x1*x2"));
  for (Poly t = s; t != nullptr; t = t->_rest)
    for (Poly u = p; u != nullptr; u = u->_rest) EXPECT_NE(t->_lc._rep, u->_lc._rep);
  // Scales s in place; a shared coefficient would change p too, which the next check would show.
  scal_DMP__BigDexp__VGF(cVGF(2), s);
  EXPECT_POLY_EQ(p, P("3*x0^2*x1+5*x0*x1^2+2*x0*x1*x2+x2"));
  EXPECT_POLY_EQ(tosym_DMP__BigDexp__VGF_d(p), P("3*x0^2*x1+2*x0*x1*x2"));
  EXPECT_POLY_EQ(keep_first_var_DMP__BigDexp__VGF_d(P("x0*x1+x1^2+x2+4")), P("x0*x1+4"));
}

TEST_F(Examples_Test, PermutationsResortTheTerms) {
  const int perm[] = {2, 0, 1};
  // perm[j] is the new index of variable j: x0^2 becomes x2^2 and x1 becomes x0.
  EXPECT_POLY_EQ(permut_DMP__BigDexp__VGF_d(P("x0^2+3*x1"), perm), P("x2^2+3*x0"));
  const int bad[] = {0, 0, 1};
  EXPECT_EQ(fatal_of([&] { permut_DMP__BigDexp__VGF_d(P("x0"), bad); }),
            "permut_DMP__BigDexp__VGF: not a permutation of the 3 variables\n");
  EXPECT_EQ(fatal_of([&] { permut_fast_DMP__BigDexp__VGF(P("x0"), perm); }), "ici\n");
  EXPECT_EQ(fatal_of([] { ntl_factor(P("x0"), FALSE); }), "NTL not compiled\n");
  EXPECT_EQ(sqfr_DMP__BigDexp__VGF(P("x0")), nullptr);
  EXPECT_EQ(uspensky(P("x0")), nullptr);
}

TEST_F(Examples_Test, StatusHandlerNamesTheOperationInProgress) {
  // Empties the log, since the text must begin with the handler's first line.
  log();
  DMP__BigDexp__VGF_handler();
  std::string text = log();
  EXPECT_EQ(text.rfind("Polynomes(DMP__BigDexp__VGF) a coef Entier INT (Compatible with Quarn 1) codage classique \n", 0),
            0u)
      << text;
  EXPECT_NE(text.find("Nb block DMP__BigDexp__VGF = "), std::string::npos);
  EXPECT_NE(text.find("package DMP__BigDexp__VGF non actif ou pas d'infos !\n"), std::string::npos);
  info_string_DMP__BigDexp__VGF = "Reduction rapide";
  DMP__BigDexp__VGF_handler();
  EXPECT_NE(log().find("package DMP__BigDexp__VGF: Reduction rapide\n"), std::string::npos);
  // This is a global, cleared so that later tests see no operation in progress.
  info_string_DMP__BigDexp__VGF = nullptr;
}

}  // namespace
