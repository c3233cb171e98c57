// The server library's interface for the engine.
#include "src/algorithms/lib_interface.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "admin/files.h"
#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"
#include "src/algorithms/normal_forms.h"
#include "src/algorithms/ordering.h"
#include "src/algorithms/lib_interface_impl.h"
#include "src/kernel/hilbert.h"

namespace {

// The coefficient heap's mark under the prime vector of the current
// request.
Garbage_State request_mark;
// False until the first Tov_set_Coeffs saves the mark; from then on it stays true and later calls
// restore to that mark.
bool have_request_mark = false;

// A count equal to the vector length passes: with 4 primes, 4 residues are accepted and 5 are
// fatal.
void check_vmax(UI32 vmax, const char* who) {
  if (vmax > size_of_vectors)
    Fatal("%s: %u residues per coefficient asked for a vector of %u primes\n", who, vmax, size_of_vectors);
}

// Zero is allowed: the loop of receive then builds no term, but the list still grows by one
// polynomial.
void check_count(I32 n, const char* who) {
  if (n < 0) Fatal("%s: a negative term count %d\n", who, n);
}

template <class Ops, class Lst>
Lst send_residues(Lst l, UI16* const* e, UI32* const* cfs, I32 n, UI32 vmax) {
  // send calls this before it frees the term, so the coefficient can still be read. Past the last
  // term p is null and the slots get zeros: 3 terms sent with n = 5 zero slots 3 and 4 for each of
  // the vmax primes.
  return lib_interface::send<Ops>(l, e, n, [&](I32 i, typename Ops::Poly p) {
    for (UI32 k = 0; k < vmax; ++k) cfs[k][i] = p != nullptr ? Rep(p->_lc)[k] : 0;
  });
}

// The numerator (into out when given), dimension and degree of the ideal
// of the monomials e (16-bit exponents), inside a mark of the coefficient
// heap.
lib_interface::Hilbert_Data hilbert_of(BigDexp* e, UI32 n, I32* out, I32 maxi) {
  Garbage_State mark;
  // Saved before cVGF(1) makes the first coefficient, so the restore below covers them all.
  save_tov_state_VGF(&mark);
  want_quiet = TRUE;
  // These arrays have no two-halfword header, so variable j is halfword j itself: variable 3 is
  // the high half of word 1, where receive would read halfword 5.
  List_DMP__BigDexp__VGF l = lib_interface::monomials<DMP__BigDexp__VGF_Ops>(
      e, n, [] { return cVGF(1); }, [](BigDexp m, int j) { return lib_interface::raw_half(reinterpret_cast<const UI16*>(m), j); });
  lib_interface::Hilbert_Data h = lib_interface::hilbert_of<DMP__BigDexp__VGF_Ops>(l, out, maxi);
  // h holds plain integers and out has already been dealt with, so the result does not depend on
  // the coefficients released here.
  restore_tov_state_VGF(&mark);
  return h;
}

// The square-free minimal polynomial of variable i modulo G, as a
// polynomial of the degree order.
DMP__BigDexp__VGF squarefree_minimal_polynomial(List_DMP__BigDexp__VGF G, int i) {
  List_DMP__BigLexp__VGF m = compute_C_Mult_by_xi__BigDexp__VGF(G, i, FALSE, TRUE);
  DMP__BigDexp__VGF p = nullptr;
  DMP__BigDexp__VGF* tail = &p;
  for (DMP__BigLexp__VGF t = m != nullptr ? m->_first : nullptr; t != nullptr; t = t->_rest) {
    Order_Word e[TOV_MONOMIAL_WORDS];
    DMP__BigDexp__VGF_Ops::Ord::null(e);
    DMP__BigDexp__VGF_Ops::Ord::ranger(e, DMP__BigLexp__VGF_Ops::Ord::extraire(DMP__BigLexp__VGF_Ops::deg(t), i), i);
    *tail = DMP__BigDexp__VGF_Ops::new_term(copy(t->_lc), e);
    tail = &(*tail)->_rest;
  }
  *tail = nullptr;
  kill_all_List_DMP__BigLexp__VGF(m);
  return DMP__BigDexp__VGF_Ops::normalize_d(p);
}

// The basis of the radical of the zero-dimensional ideal of G: G with the
// square-free minimal polynomial of every variable, which makes the ideal
// radical (Seidenberg's lemma).  G goes back to its pools once the basis
// is made; when its computation fails (an unlucky prime), G is still the
// caller's to give back.
List_DMP__BigDexp__VGF radical_basis(List_DMP__BigDexp__VGF G) {
  List_DMP__BigDexp__VGF l = copy_all_List_DMP__BigDexp__VGF(G);
  for (int i = 0; i < Nombre_variables_BigDexp(); ++i)
    l = cons_List_DMP__BigDexp__VGF(squarefree_minimal_polynomial(G, i), l);
  List_DMP__BigDexp__VGF r = Groebner_SUCRE__DMP__BigDexp__VGF_d(l, 0, 0);
  kill_all_List_DMP__BigDexp__VGF(G);
  ordering::old_base = nullptr;
  return r;
}

// The square-free parametrisation of G (which may be replaced).  When the
// ideal is not radical the minimal polynomial of the last variable can be
// of lower degree than the staircase's size, though the radical is in
// shape position (the ideal (x^2, y)): the sparse FGLM cannot reach it
// from G, and the basis of the radical replaces G.  When the radical is
// not in shape position either, the change fails as usual.
List_DMP__BigLexp__VGF squarefree_parametrisation(List_DMP__BigDexp__VGF& G) {
  Boolean refused = FALSE;
  List_DMP__BigLexp__VGF r = try_compute_C_Mult_by_xi__BigDexp__VGF(G, -3, TRUE, refused);
  if (!refused) return r;
  Stderr("[radical]");
  G = radical_basis(G);
  return compute_C_Mult_by_xi__BigDexp__VGF(G, -3, TRUE, TRUE);
}

}  // namespace

// The lambda must capture nothing, since urgent_init takes a plain function pointer.
void Tov_urgent_init() {
  lib_interface::urgent_init([] {
    init_SUCRE__DMP__BigDexp__VGF();
    init_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF();
  });
}

I32 Tov_set_vars(I32 n, I32 k1) {
  return Tov_catch_fatal([&] {
    set_SUCRE__DMP__BigDexp__VGF(n, k1, 0);
    return I32{1};
  });
}

// Coefficients made before this call must not be used after it. The arguments are checked first,
// so an empty vector is fatal before the heap or the primes change.
void Tov_set_Coeffs(UI32 vect, const UI32* pi) {
  Tov_catch_fatal([&] {
    if (vect == 0 || pi == nullptr) Fatal("Tov_set_Coeffs: an empty prime vector\n");
    // Everything the previous requests made in the heap is dead by now.
    if (have_request_mark)
      restore_tov_state_VGF(&request_mark);
    else
      save_tov_state_VGF(&request_mark);
    have_request_mark = true;
    want_set_vectorize = static_cast<I32>(vect);
    set_module_VGF(pi[0]);
    set_VGF(vect, pi);
  });
}

List_DMP__BigDexp__VGF Tov_receive_Poly_multi(List_DMP__BigDexp__VGF l, UI16* const* e, UI32* const* cfs, I32 n,
                                              UI32 vmax) {
  return Tov_catch_fatal([&] {
    check_vmax(vmax, "Tov_receive_Poly_multi");
    check_count(n, "Tov_receive_Poly_multi");
    // One buffer serves every term: for term 7 and vmax 3 it gathers cfs[0][7], cfs[1][7] and
    // cfs[2][7], and the next term overwrites it.
    std::vector<UI32> scratch(vmax);
    return lib_interface::receive<DMP__BigDexp__VGF_Ops>(l, e, n, [&](I32 i) {
      for (UI32 k = 0; k < vmax; ++k) scratch[k] = cfs[k][i];
      return pretend_block_VGF(scratch.data(), vmax);
    });
  });
}

List_DMP__BigDexp__VGF Tov_receive_Poly(List_DMP__BigDexp__VGF l, UI16* const* e, const UI32* cf, I32 n) {
  return Tov_catch_fatal([&] {
    check_count(n, "Tov_receive_Poly");
    return lib_interface::receive<DMP__BigDexp__VGF_Ops>(l, e, n, [&](I32 i) { return pretend_VGF(cf[i]); });
  });
}

// Measures the first polynomial, the one the next send takes; -1 tells an empty list from a
// polynomial without terms.
I32 Tov_size_Poly(List_DMP__BigLexp__VGF l) {
  return l != nullptr ? static_cast<I32>(size_DMP__BigLexp__VGF(l->_first)) : -1;
}

I32 Tov_size_Poly(List_DMP__BigDexp__VGF l) {
  return l != nullptr ? static_cast<I32>(size_DMP__BigDexp__VGF(l->_first)) : -1;
}

// Returns l without its first polynomial, so a whole list is sent by passing each result to the
// next call. A null l gives null and leaves the arrays untouched.
List_DMP__BigDexp__VGF Tov_send_Poly_multi(List_DMP__BigDexp__VGF l, UI16* const* e, UI32* const* cfs, I32 n,
                                           UI32 vmax) {
  return Tov_catch_fatal([&] {
    check_vmax(vmax, "Tov_send_Poly_multi");
    return send_residues<DMP__BigDexp__VGF_Ops>(l, e, cfs, n, vmax);
  });
}

List_DMP__BigLexp__VGF Tov_send_Poly_multi_lex(List_DMP__BigLexp__VGF l, UI16* const* e, UI32* const* cfs, I32 n,
                                               UI32 vmax) {
  return Tov_catch_fatal([&] {
    // Checked before send frees any cell, so a vmax that is too large leaves l intact.
    check_vmax(vmax, "Tov_send_Poly_multi_lex");
    return send_residues<DMP__BigLexp__VGF_Ops>(l, e, cfs, n, vmax);
  });
}

void Tov_send_Poly(List_DMP__BigDexp__VGF, UI16* const*, UI32*, I32) {
  Tov_catch_fatal([]() -> int { Fatal(" in Tov_send_Poly need multi (2) !\n"); });
  // The function is declared noreturn, so control must not reach its end even if Tov_catch_fatal
  // comes back.
  std::abort();
}

void Tov_send_Poly_lex(List_DMP__BigLexp__VGF, UI16* const*, UI32*, I32) {
  Tov_catch_fatal([]() -> int { Fatal(" in Tov_send_Poly need multi !\n"); });
  std::abort();
}

List_DMP__BigLexp__VGF Tov_fast_changer_order(List_DMP__BigDexp__VGF l4, I32* nb, Boolean sqfr, Boolean minpol) {
  return Tov_catch_fatal([&] {
    lib_interface::Keep_Setting<Boolean> keep(want_squarefreeform);
    want_fglm_compute_minpol = -3;
    set_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(Nombre_variables_BigDexp(), 0, 0);
    if (sqfr) want_squarefreeform = TRUE;
    List_DMP__BigLexp__VGF r = nullptr;
    try {
      r = sqfr && !minpol ? squarefree_parametrisation(l4)
                          : compute_C_Mult_by_xi__BigDexp__VGF(l4, -3, minpol ? FALSE : TRUE, TRUE);
    } catch (const Tov_Unlucky_Prime& u) {
      // No result: the engine drops the prime and computes again.
      Tov_unlucky_prime_handler()(u.prime, u.proven, u.what());
    }
    kill_all_List_DMP__BigDexp__VGF(l4);
    ordering::old_base = nullptr;
    *nb = size_List_DMP__BigLexp__VGF(r);
    return r;
  });
}

List_DMP__BigDexp__VGF Tov_normalForm(List_DMP__BigDexp__VGF lp0, List_DMP__BigDexp__VGF l) {
  return Tov_catch_fatal([&] {
    // Each input gives two entries, so 3 polynomials return a list of 6. l serves every reduction
    // and can be released only after the last.
    List_DMP__BigDexp__VGF r = lib_interface::normal_forms<DMP__BigDexp__VGF_Ops>(
        lp0, [&](DMP__BigDexp__VGF q, VGF& a) { return normalForm_NORMAL__DMP__BigDexp__VGF_d(q, l, a); });
    kill_all_List_DMP__BigDexp__VGF(l);
    return r;
  });
}

List_DMP__BigDexp__VGF Tov_univ_normalForm(List_DMP__BigDexp__VGF lp0, List_DMP__BigDexp__VGF l,
                                           List_DMP__BigDexp__VGF locs) {
  return Tov_catch_fatal([&] {
    List_DMP__BigDexp__VGF r = nullptr;
    try {
      r = lib_interface::univ_normal_forms<DMP__BigDexp__VGF_Ops>(
          lp0, locs, [&](DMP__BigDexp__VGF q, VGF& a) { return univ_normalForm_NORMAL__DMP__BigDexp__VGF_d(q, l, a); });
    } catch (const Tov_Fatal_Error& e) {
      // Modulo a lone prime the minimal polynomial may have lost a degree
      // (the prime is unlucky, and nothing in the vector shows it), and a
      // localising polynomial then divides it no more: with the engine's
      // handler, another prime tells.  No result.
      if (size_of_vectors != 1 || Tov_unlucky_prime_handler() == nullptr) throw;
      Tov_unlucky_prime_handler()(all_primes_VGF()[0], 0, e.what());
    }
    kill_all_List_DMP__BigDexp__VGF(l);
    kill_all_List_DMP__BigDexp__VGF(locs);
    return r;
  });
}

I32 Tov_compute_Hilbert(I32* out, I32 maxi, BigDexp* e, UI32 n, I32* dg, I32* di) {
  return Tov_catch_fatal([&] {
    // dg receives the degree of the numerator here, not the degree of the ideal as in
    // Tov_compute_Degree.
    const lib_interface::Hilbert_Data h = hilbert_of(e, n, out, maxi);
    *dg = h.num_deg;
    *di = h.dim;
    return I32{1};
  });
}

I32 Tov_compute_Degree(BigDexp* e, UI32 n, I32* dg, I32* di) {
  return Tov_catch_fatal([&] {
    // A null out skips the copy of the numerator, so num_deg stays -1 and maxi is not read.
    const lib_interface::Hilbert_Data h = hilbert_of(e, n, nullptr, 0);
    *dg = h.deg;
    *di = h.dim;
    return I32{1};
  });
}
