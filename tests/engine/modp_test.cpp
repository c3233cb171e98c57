// What the prime-field build does differently: 16-bit residues, the
// inversion by recursion, the linear algebra on compressed rows.
#include <random>

#include "f4.h"
#include "harness.h"
#include "residues.h"

using namespace quarn_test;

namespace {

TEST(PrimeField, InverseByRecursion) {
  use_test_host();
  for (UI32 p : {7u, 32003u, 65521u, 2u}) {
    for (UI32 a = 1; a < p && a < 3000; a++) ASSERT_EQ((UI64)a * inv_Dom(a, p) % p, 1u) << a << " mod " << p;
  }
  EXPECT_EQ(inv_Dom(3, 7), 5u);
  EXPECT_EQ(fatal_of([] { inv_Dom(0, 65521); }), "non inversible !\n");
}

// Reduced bases modulo one small prime, against the references.
std::vector<std::string> basis_mod(const tesk::System& sys, UI32 p) {
  setup_engine((unsigned)sys.n1, (unsigned)sys.n2, {p});
  set_new_symb(0);
  std::vector<Dpol> F;
  for (const auto& q : sys.polys) F.push_back(make_dpol(q));
  want_mingbasis_strong = 1;
  want_automatique = 0;
  nb_of_renormed = 0;
  std::vector<Dpol> G(kMaxiBase);
  double t;
  UI32 n = gbasis(F.data(), (UI32)F.size(), G.data(), &t);
  std::vector<tesk::Poly> basis;
  for (UI32 i = 0; i < n; i++) basis.push_back(from_dpol(G[i], 0));
  return tesk::normalised_basis(basis, sys.vars, p);
}

TEST(PrimeField, ReferenceBasesModuloSmallPrimes) {
  for (auto [name, ref, p] : std::vector<std::tuple<const char*, const char*, UI32>>{
           {"katsura5_mod65521.in", "katsura5_mod65521.gb", 65521},
           {"cyclic5_mod32003.in", "cyclic5_mod32003.gb", 32003},
           {"katsura5.in", "katsura5.gb", 65521},
           {"katsura4_elim.in", "katsura4_elim.gb", 32003},
           {"cyclic5.in", "cyclic5.gb", 7919},
           {"noon3.in", "noon3.gb", 65521},
       }) {
    tesk::System sys = read_data(name);
    auto want = tesk::normalised_basis(read_basis(ref, sys.vars), sys.vars, p);
    EXPECT_EQ(basis_mod(sys, p), want) << name << " modulo " << p;
  }
}

TEST(PrimeField, StepDegreesAbove127AreTheDegreeError) {
  tesk::System sys;
  sys.vars = {"x", "y"};
  sys.n1 = 2;
  // x^64 y - 1 and x y^64 - 1: the first pair has degree 128.
  sys.polys.push_back(tesk::parse_poly("x^64*y-1", sys.vars, 1, 127));
  sys.polys.push_back(tesk::parse_poly("x*y^64-1", sys.vars, 2, 127));
  setup_engine(2, 0, {65521});
  static Dpol F[2], G[16];
  F[0] = make_dpol(sys.polys[0]);
  F[1] = make_dpol(sys.polys[1]);
  double t;
  // (No owning objects inside a call that ends in a fatal error.)
  std::string msg = fatal_of([&] { gbasis(F, 2, G, &t); });
  EXPECT_EQ(msg, "You should recompile with BIGNNI=1 (degree =128)\n"
                 "This build computes up to degree 127; this step has degree 128.\n");
}

}  // namespace
