// The server library's interface for the engine.
#include "src/algorithms/lib_interface.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "admin/files.h"
#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "src/algorithms/normal_forms.h"
#include "src/algorithms/ordering.h"
#include "src/kernel/hilbert.h"

namespace {

// The coefficient heap's mark under the prime vector of the current
// request.
Garbage_State request_mark;
bool have_request_mark = false;

// Halfword h of a raw term, read by value from the 32-bit word holding it
// (halfword 2k is the low half of word k), as the engine packs them.
unsigned raw_half(const UI16* e, int h) {
  UI32 w;
  std::memcpy(&w, e + 2 * (h >> 1), sizeof w);
  return (w >> ((h & 1) * 16)) & 0xFFFFu;
}

void set_raw_half(UI16* e, int h, unsigned v) {
  UI32 w;
  std::memcpy(&w, e + 2 * (h >> 1), sizeof w);
  const int shift = (h & 1) * 16;
  w = (w & ~(0xFFFFu << shift)) | ((v & 0xFFFFu) << shift);
  std::memcpy(e + 2 * (h >> 1), &w, sizeof w);
}

void check_vmax(UI32 vmax, const char* who) {
  if (vmax > size_of_vectors)
    Fatal("%s: %u residues per coefficient asked for a vector of %u primes\n", who, vmax, size_of_vectors);
}

void check_count(I32 n, const char* who) {
  if (n < 0) Fatal("%s: a negative term count %d\n", who, n);
}

// The list of polynomials built by `coef`(i) and the raw exponents of e[i].
template <class Coef>
List_DMP__BigDexp__VGF receive(List_DMP__BigDexp__VGF l, UI16* const* e, I32 n, Coef coef) {
  const int nv = Nombre_variables_BigDexp();
  DMP__BigDexp__VGF p = nullptr;
  DMP__BigDexp__VGF* tail = &p;
  for (I32 i = 0; i < n; ++i) {
    Objet_BigDexp m;
    set_null_BigDexp(m);
    for (int j = 0; j < nv; ++j) ranger_BigDexp(m, raw_half(e[i], j + 2), j);
    *tail = DMP__BigDexp__VGF_Ops::new_term(coef(i), m);
    tail = &(*tail)->_rest;
  }
  *tail = nullptr;
  // Terms in any order, equal monomials added, zero sums dropped.
  return cons_List_DMP__BigDexp__VGF(DMP__BigDexp__VGF_Ops::normalize_d(p), l);
}

// Moves the first n terms of l's first polynomial into the arrays; missing
// terms get zero slots.  The term cells and the list cell go back to their
// pools, with any terms beyond n.
template <class Ops, class Lst, class Ord>
Lst send(Lst l, UI16* const* e, UI32* const* cfs, I32 n, UI32 vmax) {
  if (l == nullptr) return nullptr;
  const int nv = Ord::n();
  auto p = l->_first;
  for (I32 i = 0; i < n; ++i) {
    for (int j = 0; j < nv; ++j) set_raw_half(e[i], j + 2, p != nullptr ? Ord::extraire(Ops::deg(p), j) : 0);
    for (UI32 k = 0; k < vmax; ++k) cfs[k][i] = p != nullptr ? Rep(p->_lc)[k] : 0;
    if (p != nullptr) p = Ops::kill_term(p);
  }
  Ops::kill_all(p);
  Lst rest = l->_rest;
  Ops::Lists::Pool::give_back(l, false);
  return rest;
}

// Restores a setting when the request ends, fatal errors included.
template <class T>
struct Keep_Setting {
  T& place;
  T saved;
  explicit Keep_Setting(T& p) : place(p), saved(p) {}
  ~Keep_Setting() { place = saved; }
};

// The polynomial of one constant term.
DMP__BigDexp__VGF constant(const VGF& c) {
  Objet_BigDexp z;
  set_null_BigDexp(z);
  return monom_DMP__BigDexp__VGF(z, c);
}

void free_cells(List_DMP__BigDexp__VGF l) { List_DMP__BigDexp__VGF_Ops::Pool::give_back_all(l, false); }

// The normal form and multiplier of each polynomial of lp0, by `reduce`.
template <class Reduce>
List_DMP__BigDexp__VGF normal_forms(List_DMP__BigDexp__VGF lp0, Reduce reduce) {
  List_DMP__BigDexp__VGF r = nullptr;
  List_DMP__BigDexp__VGF* tail = &r;
  for (List_DMP__BigDexp__VGF c = lp0; c != nullptr; c = c->_rest) {
    VGF a;
    DMP__BigDexp__VGF nf = reduce(c->_first, a);
    c->_first = nullptr;
    *tail = cons_List_DMP__BigDexp__VGF(nf, nullptr);
    tail = &(*tail)->_rest;
    *tail = cons_List_DMP__BigDexp__VGF(constant(a), nullptr);
    tail = &(*tail)->_rest;
  }
  free_cells(lp0);
  return r;
}

// One monomial with coefficient 1 per exponent array, pushed in front.
List_DMP__BigDexp__VGF monomials(BigDexp* e, UI32 n) {
  const int nv = Nombre_variables_BigDexp();
  List_DMP__BigDexp__VGF l = nullptr;
  for (UI32 i = 0; i < n; ++i) {
    const UI16* h = reinterpret_cast<const UI16*>(e[i]);
    Objet_BigDexp m;
    set_null_BigDexp(m);
    for (int j = 0; j < nv; ++j) ranger_BigDexp(m, raw_half(h, j), j);
    l = cons_List_DMP__BigDexp__VGF(monom_DMP__BigDexp__VGF(m, cVGF(1)), l);
  }
  return l;
}

struct Hilbert_Data {
  int dim = 0, deg = 0, num_deg = -1;
};

// The numerator (into out when given), dimension and degree of the ideal
// of the monomials e, inside a mark of the coefficient heap.
Hilbert_Data hilbert_of(BigDexp* e, UI32 n, I32* out, I32 maxi) {
  Garbage_State mark;
  save_tov_state_VGF(&mark);
  want_quiet = TRUE;
  List_DMP__BigDexp__VGF l = monomials(e, n);
  Hilbert_Data h;
  Hilb_Poly red = nullptr;
  Hilb_Poly num = start_Hilbert(l, red, h.dim, h.deg);
  if (out != nullptr) h.num_deg = coerce_Hilbert(out, static_cast<unsigned>(maxi), num);
  kill_all_List_DMP__BigDexp__VGF(l);
  restore_tov_state_VGF(&mark);
  return h;
}

}  // namespace

void Tov_urgent_init() {
  Tov_set_library_mode(true);
  Tov_catch_fatal([] {
    human_user = FALSE;
    Fortran.attach(stdout);
    tov_stderr = stderr;
    set_TOVHOME("./varnel__DMP__Dexp__GF");
    init_admin();
    init_pretty();
    init_SUCRE__DMP__BigDexp__VGF();
    init_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF();
    // Inside the host the library's log goes to standard error: standard
    // output is the host's.
    log_output = stderr;
    axiom_output = log_output;
    Fortran.attach(axiom_output);
    Vardo.attach(axiom_output);
    want_quiet = want_pipe = want_pipe2 = want_fortran = TRUE;
  });
}

I32 Tov_set_vars(I32 n, I32 k1) {
  return Tov_catch_fatal([&] {
    set_SUCRE__DMP__BigDexp__VGF(n, k1, 0);
    return I32{1};
  });
}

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
    std::vector<UI32> scratch(vmax);
    return receive(l, e, n, [&](I32 i) {
      for (UI32 k = 0; k < vmax; ++k) scratch[k] = cfs[k][i];
      return pretend_block_VGF(scratch.data(), vmax);
    });
  });
}

List_DMP__BigDexp__VGF Tov_receive_Poly(List_DMP__BigDexp__VGF l, UI16* const* e, const UI32* cf, I32 n) {
  return Tov_catch_fatal([&] {
    check_count(n, "Tov_receive_Poly");
    return receive(l, e, n, [&](I32 i) { return pretend_VGF(cf[i]); });
  });
}

I32 Tov_size_Poly(List_DMP__BigLexp__VGF l) {
  return l != nullptr ? static_cast<I32>(size_DMP__BigLexp__VGF(l->_first)) : -1;
}

I32 Tov_size_Poly(List_DMP__BigDexp__VGF l) {
  return l != nullptr ? static_cast<I32>(size_DMP__BigDexp__VGF(l->_first)) : -1;
}

List_DMP__BigDexp__VGF Tov_send_Poly_multi(List_DMP__BigDexp__VGF l, UI16* const* e, UI32* const* cfs, I32 n,
                                           UI32 vmax) {
  return Tov_catch_fatal([&] {
    check_vmax(vmax, "Tov_send_Poly_multi");
    return send<DMP__BigDexp__VGF_Ops, List_DMP__BigDexp__VGF, BigDexp_Order>(l, e, cfs, n, vmax);
  });
}

List_DMP__BigLexp__VGF Tov_send_Poly_multi_lex(List_DMP__BigLexp__VGF l, UI16* const* e, UI32* const* cfs, I32 n,
                                               UI32 vmax) {
  return Tov_catch_fatal([&] {
    check_vmax(vmax, "Tov_send_Poly_multi_lex");
    return send<DMP__BigLexp__VGF_Ops, List_DMP__BigLexp__VGF, BigLexp_Order>(l, e, cfs, n, vmax);
  });
}

void Tov_send_Poly(List_DMP__BigDexp__VGF, UI16* const*, UI32*, I32) {
  Tov_catch_fatal([]() -> int { Fatal(" in Tov_send_Poly need multi (2) !\n"); });
  std::abort();
}

void Tov_send_Poly_lex(List_DMP__BigLexp__VGF, UI16* const*, UI32*, I32) {
  Tov_catch_fatal([]() -> int { Fatal(" in Tov_send_Poly need multi !\n"); });
  std::abort();
}

List_DMP__BigLexp__VGF Tov_fast_changer_order(List_DMP__BigDexp__VGF l4, I32* nb, Boolean sqfr, Boolean minpol) {
  return Tov_catch_fatal([&] {
    Keep_Setting<Boolean> keep(want_squarefreeform);
    want_fglm_compute_minpol = -3;
    set_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(Nombre_variables_BigDexp(), 0, 0);
    if (sqfr) want_squarefreeform = TRUE;
    List_DMP__BigLexp__VGF r = compute_C_Mult_by_xi__BigDexp__VGF(l4, -3, minpol ? FALSE : TRUE, TRUE);
    kill_all_List_DMP__BigDexp__VGF(l4);
    ordering::old_base = nullptr;
    *nb = size_List_DMP__BigLexp__VGF(r);
    return r;
  });
}

List_DMP__BigDexp__VGF Tov_normalForm(List_DMP__BigDexp__VGF lp0, List_DMP__BigDexp__VGF l) {
  return Tov_catch_fatal([&] {
    List_DMP__BigDexp__VGF r = normal_forms(
        lp0, [&](DMP__BigDexp__VGF q, VGF& a) { return normalForm_NORMAL__DMP__BigDexp__VGF_d(q, l, a); });
    kill_all_List_DMP__BigDexp__VGF(l);
    return r;
  });
}

List_DMP__BigDexp__VGF Tov_univ_normalForm(List_DMP__BigDexp__VGF lp0, List_DMP__BigDexp__VGF l,
                                           List_DMP__BigDexp__VGF locs) {
  return Tov_catch_fatal([&] {
    List_DMP__BigDexp__VGF r = normal_forms(lp0, [&](DMP__BigDexp__VGF q, VGF& a) {
      Stderr("Take NF of deg %d --> ", static_cast<int>(totalDegree(q)));
      for (List_DMP__BigDexp__VGF c = locs; c != nullptr; c = c->_rest) {
        List_DMP__BigDexp__VGF f = cons_List_DMP__BigDexp__VGF(c->_first, nullptr);
        q = exquo_DMP__BigDexp__VGF(q, f);
        free_cells(f);
      }
      Stderr("%d \n", static_cast<int>(totalDegree(q)));
      return univ_normalForm_NORMAL__DMP__BigDexp__VGF_d(q, l, a);
    });
    kill_all_List_DMP__BigDexp__VGF(l);
    kill_all_List_DMP__BigDexp__VGF(locs);
    return r;
  });
}

I32 Tov_compute_Hilbert(I32* out, I32 maxi, BigDexp* e, UI32 n, I32* dg, I32* di) {
  return Tov_catch_fatal([&] {
    const Hilbert_Data h = hilbert_of(e, n, out, maxi);
    *dg = h.num_deg;
    *di = h.dim;
    return I32{1};
  });
}

I32 Tov_compute_Degree(BigDexp* e, UI32 n, I32* dg, I32* di) {
  return Tov_catch_fatal([&] {
    const Hilbert_Data h = hilbert_of(e, n, nullptr, 0);
    *dg = h.deg;
    *di = h.dim;
    return I32{1};
  });
}
