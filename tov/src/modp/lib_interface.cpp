// The prime-field server library's interface for the engine.
#include "src/modp/lib_interface.h"

#include "admin/options.h"
#include "admin/report.h"
#include "src/algorithms/lib_interface_impl.h"
#include "src/modp/SUCRE__DMP__DRLDRL__GFC.h"
#include "src/modp/lextri.h"

namespace {

using Ops = DMP__DRLDRL__GFC_Ops;

void check_count(I32 n, const char* who) {
  if (n < 0) Fatal("%s: a negative term count %d\n", who, n);
}

// The callback gets the cell of term i, or null once the polynomial has run out; writing 0 there
// overwrites whatever the caller's array held in that slot.
List_DMP__DRLDRL__GFC send_residues(List_DMP__DRLDRL__GFC l, UI16* const* e, UI32* cf, I32 n) {
  return lib_interface::send<Ops>(l, e, n, [&](I32 i, DMP__DRLDRL__GFC p) { cf[i] = p != nullptr ? p->_lc._rep : 0; });
}

// Variable j of an engine monomial: byte j % 4 of word j / 4, read by value.
unsigned packed_byte(const UI32* m, int j) { return (m[j / 4] >> ((j % 4) * 8)) & 0xFFu; }

// Only exponents matter here, so each monomial is built with coefficient 1. A null `out` with
// `maxi` 0 is how Tov_compute_Degree asks for no coefficients.
lib_interface::Hilbert_Data hilbert_of(const UI32* const* e, UI32 n, I32* out, I32 maxi) {
  // Not restored on return, so the setting outlasts the call.
  want_quiet = TRUE;
  List_DMP__DRLDRL__GFC l = lib_interface::monomials<Ops>(e, n, [] { return cGFC(1); }, packed_byte);
  return lib_interface::hilbert_of<Ops>(l, out, maxi);
}

}  // namespace

void Tov_urgent_init() {
  lib_interface::urgent_init([] {
    init_SUCRE__DMP__DRLDRL__GFC();
    init_LEXTRI__DMP__DRLDRL__GFC();
  });
}

I32 Tov_set_vars(I32 n, I32 k1) {
  return Tov_catch_fatal([&] {
    set_SUCRE__DMP__DRLDRL__GFC(n, k1, 0);
    return I32{1};
  });
}

void Tov_set_Coeffs(UI32 vect, const UI32* pi) {
  Tov_catch_fatal([&] {
    if (vect == 0 || pi == nullptr) Fatal("Tov_set_Coeffs: no prime given\n");
    want_set_vectorize = static_cast<I32>(vect);
    // The modulus comes from pi[0] alone; set_GFC then gets the full count and array.
    set_module_GFC(static_cast<long>(pi[0]));
    set_GFC(vect, pi);
  });
}

// Coefficients come from the row cfs[0] only, term i's block starting at cfs[0][i]; with vmax = 1
// that is one residue per term.
List_DMP__DRLDRL__GFC Tov_receive_Poly_multi(List_DMP__DRLDRL__GFC l, UI16* const* e, UI32* const* cfs, I32 n,
                                             UI32 vmax) {
  return Tov_catch_fatal([&] {
    check_count(n, "Tov_receive_Poly_multi");
    // With n = 0 no coefficient is read, so a vmax of 0 is let through.
    if (n > 0 && vmax == 0) Fatal("Tov_receive_Poly_multi: no residue per coefficient\n");
    return lib_interface::receive<Ops>(l, e, n, [&](I32 i) { return pretend_block_GFC(&cfs[0][i], vmax); });
  });
}

List_DMP__DRLDRL__GFC Tov_receive_Poly(List_DMP__DRLDRL__GFC l, UI16* const* e, const UI32* cf, I32 n) {
  return Tov_catch_fatal([&] {
    check_count(n, "Tov_receive_Poly");
    return lib_interface::receive<Ops>(l, e, n, [&](I32 i) { return pretend_GFC(cf[i]); });
  });
}

// An empty list gives -1, which no term count can equal. The list is left as it was, so the size
// can be asked for before Tov_send_Poly to choose n.
I32 Tov_size_Poly(List_DMP__DRLDRL__GFC l) {
  return l != nullptr ? static_cast<I32>(size_DMP__DRLDRL__GFC(l->_first)) : -1;
}

List_DMP__DRLDRL__GFC Tov_send_Poly(List_DMP__DRLDRL__GFC l, UI16* const* e, UI32* cf, I32 n) {
  return Tov_catch_fatal([&] { return send_residues(l, e, cf, n); });
}

List_DMP__DRLDRL__GFC Tov_send_Poly_lex(List_DMP__DRLDRL__GFC l, UI16* const* e, UI32* cf, I32 n) {
  return Tov_catch_fatal([&] { return send_residues(l, e, cf, n); });
}

List_DMP__DRLDRL__GFC Tov_send_Poly_multi(List_DMP__DRLDRL__GFC l, UI16* const*, UI32* const*, I32, UI32) {
  kill_all_List_DMP__DRLDRL__GFC(l);
  return nullptr;
}

List_DMP__DRLDRL__GFC Tov_send_Poly_multi_lex(List_DMP__DRLDRL__GFC l, UI16* const*, UI32* const*, I32, UI32) {
  kill_all_List_DMP__DRLDRL__GFC(l);
  return nullptr;
}

// Both flags are ignored, and nb is written without a test, so it must point to a valid I32.
List_DMP__DRLDRL__GFC Tov_fast_changer_order(List_DMP__DRLDRL__GFC l4, I32* nb, Boolean, Boolean) {
  want_fglm_compute_minpol = -3;
  kill_all_List_DMP__DRLDRL__GFC(l4);
  *nb = -1;
  return nullptr;
}

List_DMP__DRLDRL__GFC Tov_normalForm(List_DMP__DRLDRL__GFC lp0, List_DMP__DRLDRL__GFC l) {
  return Tov_catch_fatal([&] {
    List_DMP__DRLDRL__GFC r = lib_interface::normal_forms<Ops>(
        lp0, [&](DMP__DRLDRL__GFC q, GFC& a) { return normalForm_NORMAL__DMP__DRLDRL__GFC_d(q, l, a); });
    // Released only now, since the callback reduces the polynomials of lp0 by l.
    kill_all_List_DMP__DRLDRL__GFC(l);
    return r;
  });
}

List_DMP__DRLDRL__GFC Tov_univ_normalForm(List_DMP__DRLDRL__GFC lp0, List_DMP__DRLDRL__GFC l,
                                          List_DMP__DRLDRL__GFC locs) {
  return Tov_catch_fatal([&] {
    // locs goes to the generic routine while the callback sees only l; both must live until the
    // last form is done.
    List_DMP__DRLDRL__GFC r = lib_interface::univ_normal_forms<Ops>(
        lp0, locs, [&](DMP__DRLDRL__GFC q, GFC& a) { return univ_normalForm_NORMAL__DMP__DRLDRL__GFC_d(q, l, a); });
    kill_all_List_DMP__DRLDRL__GFC(l);
    kill_all_List_DMP__DRLDRL__GFC(locs);
    return r;
  });
}

I32 Tov_compute_Hilbert(I32* out, I32 maxi, const UI32* const* e, UI32 n, I32* dg, I32* di) {
  return Tov_catch_fatal([&] {
    // num_deg is the numerator's degree, not the degree Tov_compute_Degree gives: for 1 + 2t the
    // first is 1, the second 1 + 2 = 3.
    const lib_interface::Hilbert_Data h = hilbert_of(e, n, out, maxi);
    *dg = h.num_deg;
    *di = h.dim;
    return I32{1};
  });
}

I32 Tov_compute_Degree(const UI32* const* e, UI32 n, I32* dg, I32* di) {
  return Tov_catch_fatal([&] {
    // No room is given for coefficients; that can affect num_deg, but only deg and dim are read.
    const lib_interface::Hilbert_Data h = hilbert_of(e, n, nullptr, 0);
    *dg = h.deg;
    *di = h.dim;
    return I32{1};
  });
}
