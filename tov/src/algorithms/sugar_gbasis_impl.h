// The main loop of Buchberger's algorithm with the sugar strategy, the
// inter-reduction of its result, and the package's set-up and status.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "src/algorithms/sugar.h"

// Runs Buchberger's algorithm from an input list to a basis, and reports on its progress and on
// how it ended. gbasis guards run, which loads the input, hands critical pairs to main_step until
// none is left or a stop condition holds, then lets finish classify and tidy the result. Inside a
// run, G is the basis that new pairs are made from and F the list of reducers; their cells differ
// but point to the same polynomials. The result of gbasis still carries sugar headers: Gbasis
// strips them, and minGbasis takes that unstripped result, reduces it and strips it.
template <class A>
void Sugar<A>::init() {
  if (init_done) return;
  init_done = true;
  X::init();
}

template <class A>
void Sugar<A>::set(int n, int block, unsigned third) {
  X::set(n, block, static_cast<int>(third));
  Pair_Pool::init();
}

template <class A>
const char* Sugar<A>::stop_text(Sugar_Stop s) {
  switch (s) {
    case Sugar_Stop::None:
      return "no run";
    case Sugar_Stop::Complete:
      return "complete Groebner basis";
    case Sugar_Stop::Unit_Ideal:
      return "unit ideal: no solution";
    case Sugar_Stop::Interrupted:
      return "interrupted: a partial basis, not a complete Groebner basis";
    case Sugar_Stop::Degree_Window:
      return "truncated by the degree window: not a complete Groebner basis";
    case Sugar_Stop::Dimension_Zero:
      return "stopped once the staircase was finite (EXITDIM0): not a complete Groebner basis";
  }
  return "";
}

template <class A>
void Sugar<A>::inter_info() {
  Inform("Algorithme du Sucre\n");
  if (X::handler != nullptr) X::handler();
  // A non-null info_string marks an active run. The pair list is local to that run and can't be
  // reached from here, so the flag asks main_step to print the count when it next starts a pair.
  if (info_string != nullptr) {
    Output("gbasis: %s\n", info_string);
    want_show_info = TRUE;
    return;
  }
  Inform((std::string("package SUGAR__") + A::suffix + " non actif !\n").c_str());
  if (last_stop != Sugar_Stop::None) Output("last gbasis run: %s\n", stop_text(last_stop));
}

// ---------------------------------------------------------------------------
// The phases of a run.

template <class A>
void Sugar<A>::add_pairs(Run& r, Poly f, unsigned s) {
  info_string = "Calcul des nouvelles paires critiques";
  // f must not be in r.G yet, or it would be paired with itself; both callers run updatF only
  // after this method.
  Pair N = make_pairs(r.G, f, s);
  info_string = "Mise a jour des paires critiques";
  // Only pairs older than f are tested against its leading monomial here. The new ones are sorted
  // and filtered among themselves, and the two lists are merged last.
  Pair old = critBonD(X::deg(pol(f)), r.D);
  N = critMTonD1(sort_pairs(N));
  r.D = updatD(N, old);
}

// The input, largest leading monomial first, as monic sugar polynomials
// with their degree as sugar; the inputs are not reduced by each other.
template <class A>
void Sugar<A>::load_input(Run& r, List l) {
  for (; l != nullptr; l = l->_rest) {
    Poly f = hMonic(X::link_one(X::copy_poly(l->_first)));
    const unsigned s = virtualDegree(f);
    // The first polynomial has no partner, so pairs start with the second.
    if (r.G != nullptr) add_pairs(r, f, s);
    r.G = updatF(f, s, r.G);
  }
  // F is filled once G is final for the input, with new cells on the same polynomials. F_tail ends
  // on the last cell's link, so main_step can append without walking the list.
  for (List c = r.G; c != nullptr; c = c->_rest) {
    *r.F_tail = Lists::cons(c->_first, nullptr);
    r.F_tail = &(*r.F_tail)->_rest;
  }
}

template <class A>
void Sugar<A>::star(char c) {
  if (want_pipe2)
    Stderr("%c", c);
  else if (!want_quiet)
    Outputc(c);
}

template <class A>
void Sugar<A>::degree_line(Run& r, Pair c) {
  // r.degree is the highest sugar met so far, so a pair at or below it prints nothing: sugars 3,
  // 4, 4, 3, 5 give [3][4][5].
  if (c->totdeg <= r.degree) return;
  r.degree = c->totdeg;
  if (want_pipe2) Stderr("[%u]", r.degree);
  if (want_quiet) return;
  if (r.redcrit == 0 && r.info == 0)
    Output("[%u]", r.degree);
  else
    Output("\n--------------------- degree %u ------------------\n", r.degree);
}

template <class A>
void Sugar<A>::show_result(Run& r, Pair c, Poly h) {
  if (r.redcrit == 1) X::print(Fortran << " reduced Critpair - Polynom : ", pol(h)) << "\n";
  if (r.info != 1) return;
  // The caller's own setting decides about the legend, because VERBOSE raises r.info to 1 during
  // the run and would otherwise bring it up too.
  if (r.caller_info == 1 && !r.legend_shown) {
    r.legend_shown = true;
    for (const char* line :
         {"You choose option  -info- abbrev. for the following information strings are:\n",
          "  ci  =>  Leading monomial  for critpair calculation\n", "  tci =>  Number of terms of polynomial i\n",
          "  cj  =>  Leading monomial  for critpair calculation\n", "  tcj =>  Number of terms of polynomial j\n",
          "  c   =>  Leading monomial of critpair polynomial\n", "  tc  =>  Number of terms of critpair polynomial\n",
          "  rc  =>  Leading monomial of redcritpair polynomial\n",
          "  trc =>  Number of terms of redcritpair polynomial\n",
          "  tF  =>  Number of polynomials in reduction list F\n", "  tD  =>  Number of critpairs still to do\n"})
      Inform(line);
  }
  // Builds a leading monomial with coefficient 1 for printing, or null for a zero polynomial.
  // These are temporary terms, freed at the end of the method.
  const auto monomial = [](Poly p) { return p == nullptr ? nullptr : X::monom(X::deg(p), D::from_int(1)); };
  Poly m1 = monomial(pol(c->poli)), m2 = monomial(pol(c->polj)), m3 = monomial(pol(h));
  const int t1 = X::Pool::size(pol(c->poli)), t2 = X::Pool::size(pol(c->polj)), t3 = X::Pool::size(pol(h));
  Fortran_Print pr = X::print(Fortran << "[ci: ", m1) << ",tci: " << t1;
  pr = X::print(pr << ",cj: ", m2) << ",tcj: " << t2;
  pr = X::print(pr << ",c:", m3) << ",tc: " << t3;
  pr = X::print(pr << ",rc: ", m3) << ",trc: " << t3;
  pr << ",tF: " << Lists::Pool::size(r.G) << ",tD: " << Pair_Pool::size(r.D) << "]\n";
  X::kill_all(m1);
  X::kill_all(m2);
  X::kill_all(m3);
}

template <class A>
void Sugar<A>::note_powers(Run& r, Poly h) {
  info_string = "Calcul de l'escalier";
  unsigned e = 0;
  const int v = Ord::is_power(X::deg(pol(h)), e);
  // A negative index means that the leading monomial is no pure power, which says nothing about
  // the staircase. A leading monomial x2^3 would set powers[2] to 3.
  if (v < 0) return;
  if (!want_quiet) Output("|x%d^%u|", v, e);
  if (e == 1) Stderr("x%d", v);
  r.powers[v] = static_cast<int>(e);
}

template <class A>
bool Sugar<A>::escalier_complet(const Run& r) {
  // The ideal has dimension zero when every variable has a pure power among the leading monomials.
  // With three variables, powers of 2, -1, 4 fail because of x1. The quasi-homogeneous case
  // exempts the last variable.
  const int count = want_qhomogene ? Ord::n() - 1 : Ord::n();
  for (int j = 0; j < count; ++j)
    if (r.powers[j] < 0) return false;
  return true;
}

template <class A>
void Sugar<A>::check_dimension(Run& r) {
  // Once the staircase is complete it stays so, hence dim0 is never reset and the test is skipped.
  // The number of solutions is still recomputed, since each new polynomial can lower it.
  if (!r.dim0 && !escalier_complet(r)) {
    dim_of_basis = -1;
    return;
  }
  r.dim0 = true;
  if (want_compute_nb_sol) {
    dim_of_basis = X::nb_sol_dim0(r.G);
    if (want_pipe2)
      Stderr("|%d|", dim_of_basis);
    else if (!want_quiet)
      Output("|%d|", dim_of_basis);
  } else {
    Inform("|?|");
  }
  // Emptying r.D is what ends the loop in run. If no pair was left, nothing is dropped and the
  // basis still counts as complete.
  if (r.exit_dim0 && r.D != nullptr) {
    r.dropped_at_dim0 = true;
    free_pairs(r.D);
    r.D = nullptr;
  }
}

template <class A>
auto Sugar<A>::unit_ideal(Run& r, Poly h) -> List {
  info_string = "pas de solutions";
  free_pairs(r.D);
  r.D = nullptr;
  // The polynomials are freed through G alone; F points to the same ones, so only its cells are
  // given back. h is in neither list yet and survives as the sole element of the result.
  for (List c = r.G; c != nullptr; c = c->_rest) kill_sugar(c->_first);
  Lists::Pool::give_back_all(r.G, false);
  Lists::Pool::give_back_all(r.F, false);
  r.G = r.F = nullptr;
  dim_of_basis = 0;
  // run returns without calling finish in this case, so the stop reason, the status string and the
  // history files are settled here.
  last_stop = Sugar_Stop::Unit_Ideal;
  info_string = nullptr;
  close_history();
  return Lists::cons(h, nullptr);
}

// One selected pair; false when the loop must end (the pair's sugar is
// above the degree window, or the ideal is the unit ideal, r.G then holding
// the result).
template <class A>
bool Sugar<A>::main_step(Run& r, Pair c) {
  info_string = "Choix d'une paire critique";
  safe_point();
  if (want_show_info) {
    want_show_info = FALSE;
    Output("Nombre de paires critiques: %d\n", Pair_Pool::size(r.D));
  }
  // Zero or less means no window. With a window of 5, a pair of sugar 6 ends the loop, and the
  // pairs still in r.D are left to finish. c has already left r.D, so it must be given back here.
  if (want_dGroebner > 0 && c->totdeg > static_cast<unsigned>(want_dGroebner)) {
    Pair_Pool::give_back(c, false);
    window_dropped = true;
    return false;
  }
  degree_line(r, c);
  info_string = "Calcul du sPol";
  Poly h = normalForm(c, r.F);
  if (r.verbose) r.redcrit = r.info = 1;
  // This reads both polynomials of the pair, so it has to come before c is given back.
  show_result(r, c, h);
  const unsigned s = c->totdeg;  // h inherits the pair's sugar
  Pair_Pool::give_back(c, false);
  if (pol(h) == nullptr) {
    info_string = "Calcul d'un sPol nul";
    star('*');
    kill_sugar(h);
    return true;
  }
  info_string = "sPol est non nul";
  star('+');
  if (X::constante(pol(h))) {
    r.G = unit_ideal(r, h);
    r.unit = true;
    return false;
  }
  // The order matters: pairs are made against the old G, then h joins F and G, and the dimension
  // is checked last because it counts solutions on the G that includes h.
  add_pairs(r, h, s);
  info_string = "Mise a jour de la liste des polynomes";
  *r.F_tail = Lists::cons(h, nullptr);
  r.F_tail = &(*r.F_tail)->_rest;
  r.G = updatF(h, s, r.G);
  note_powers(r, h);
  check_dimension(r);
  return true;
}

template <class A>
void Sugar<A>::end_message(Run& r) {
  const float t = delay() - r.start;
  if (want_interupt) {
    info_string = "Fin du calcul: stop";
    Output("\nInterupt: end of gbasis computation (%.2f sec)!\n", t);
    last_stop = Sugar_Stop::Interrupted;
    return;
  }
  info_string = "Fin du calcul";
  if (want_pipe2) Stderr("\nTime: %.2f sec\n", t);
  if (!want_quiet) {
    if (want_pipe2)
      Stderr("\nEnd of gbasis computation (%.2f sec)!\n", t);
    else
      Output("\nEnd of gbasis computation (%.2f sec)!\n", t);
  }
  // If both reasons apply, the degree window is the one reported. An interrupt has already
  // returned above and outranks them.
  last_stop = window_dropped      ? Sugar_Stop::Degree_Window
              : r.dropped_at_dim0 ? Sugar_Stop::Dimension_Zero
                                  : Sugar_Stop::Complete;
  if (last_stop != Sugar_Stop::Complete) Warning("gbasis: %s\n", stop_text(last_stop));
}

template <class A>
void Sugar<A>::basis_size(int info, List G) {
  if (info != 1) return;
  const int n = Lists::Pool::size(G);
  if (n == 1)
    Inform("  There is one Groebner Basis Polynomial \n");
  else
    Output("  There are %d Groebner Basis Polynomials.\n", n);
}

// Keeps the polynomials free of the eliminated variables (the first
// want_block ones).  Without a block there is nothing to eliminate: the
// basis stays whole, and the caller is told so.
template <class A>
auto Sugar<A>::eliminate(List G) -> List {
  if (want_block <= 0) {
    Warning("elimination asked for without a block of variables to eliminate: the basis is not filtered\n");
  } else {
    // unlink_if takes out the cells for which the first lambda holds, so is_eliminated is true for
    // a polynomial to keep. With want_block at 1, x0*x1 - x2 goes and x1*x2 - 1 stays.
    G = unlink_if(
        G, [](List c) { return !X::is_eliminated(pol(c->_first), want_block); },
        [](List c) {
          kill_sugar(c->_first);
          Lists::Pool::give_back(c, false);
        });
  }
  if (!want_quiet) Output("\n-- Restricted to %u pols\n", static_cast<unsigned>(Lists::Pool::size(G)));
  return G;
}

template <class A>
void Sugar<A>::finish(Run& r) {
  // end_message sets last_stop, which decides whether the history is checked for unused records.
  // That check needs the replay file open, so it precedes close_history.
  end_message(r);
  free_pairs(r.D);
  r.D = nullptr;
  if (last_stop == Sugar_Stop::Complete) check_history_used();
  basis_size(r.info, r.G);
  if (r.redcrit == 1 || r.info == 1) Inform("   THE GROEBNER BASIS POLYNOMIALS\n");
  // The value is still -2 when no pair gave a new polynomial, as check_dimension then never ran.
  // The question is put before elimination, while the basis is whole.
  if (dim_of_basis == -2 && want_compute_nb_sol) dim_of_basis = X::is_dim0(r.G);
  r.G = Lists::Pool::sort(r.G, &X::comp_garb_List);
  info_string = nullptr;
  close_history();
  if (want_elim) r.G = eliminate(r.G);
  Lists::Pool::give_back_all(r.F, false);
  r.F = nullptr;
}

// A fatal error inside a run (library mode throws) ends the run: the
// history channels are closed and the package is idle again.
template <class A>
auto Sugar<A>::gbasis(List l, int redcrit, int info, BUS* bus) -> List {
  try {
    return run(l, redcrit, info, bus);
  } catch (...) {
    info_string = nullptr;
    close_history();
    throw;
  }
}

template <class A>
auto Sugar<A>::run(List l, int redcrit, int info, BUS*) -> List {
  Run r;
  r.start = delay();
  r.verbose = std::getenv("VERBOSE") != nullptr;
  r.redcrit = redcrit;
  r.info = r.caller_info = info;
  // F_tail points into r itself while F is empty, so r must stay where it is: a copy would append
  // to the wrong list.
  r.F_tail = &r.F;
  info_string = "gbasis init";
  spol_computed = spol_replayed = 0;
  window_dropped = false;
  std::vector<int> powers(static_cast<size_t>(Ord::n() > 0 ? Ord::n() : 1), -1);
  r.powers = powers.data();
  // Pure powers among the input count towards the staircase too, for example x1^2 given by the
  // caller; note_powers only sees polynomials found later.
  for (List c = l; c != nullptr; c = c->_rest) {
    unsigned e = 0;
    const int v = Ord::is_power(X::deg(c->_first), e);
    if (v >= 0) powers[static_cast<size_t>(v)] = static_cast<int>(e);
  }
  dim_of_basis = -2;
  List sorted = Lists::Pool::sort(Lists::concat(l, nullptr), &X::comp_List);
  const char* exit0 = std::getenv("EXITDIM0");
  r.exit_dim0 = exit0 != nullptr && std::strcmp(exit0, "true") == 0;
  load_input(r, sorted);
  const UI32 print = want_use_hist || want_save_hist ? fingerprint(sorted) : 0;
  // The fingerprint reads the sorted list, so its cells can go back only now. load_input worked on
  // copies of the polynomials.
  Lists::Pool::give_back_all(sorted, false);
  open_history(print);
  r.D = sort_pairs(r.D);
  while (r.D != nullptr && !want_interupt) {
    Pair c = select_a_Critpair(r.D);
    if (c == nullptr || !main_step(r, c)) break;
  }
  // unit_ideal has already released the lists and set last_stop; finish would overwrite that
  // reason.
  if (r.unit) return r.G;
  finish(r);
  return r.G;
}

template <class A>
auto Sugar<A>::Gbasis(List l, int redcrit, int info, BUS* bus) -> List {
  List G = gbasis(l, redcrit, info, bus);
  for (List c = G; c != nullptr; c = c->_rest) c->_first = strip(c->_first);
  return G;
}

// Each element is tail-reduced by the ones after it, from the last but one
// up to the first: with the largest leading monomials first, only later
// elements can divide a tail term, so the result is the reduced basis.
template <class A>
void Sugar<A>::minGbasis(List G) {
  if (!want_interupt) {
    std::vector<List> cells;
    for (List c = G; c != nullptr; c = c->_rest) cells.push_back(c);
    if (want_pipe2) Stderr("\n");
    // The list has links in one direction only, hence the vector. With four cells the body runs
    // for 2, 1, 0, so each element meets reducers that are already reduced; with one cell or none
    // it does not run.
    for (size_t i = cells.size() > 1 ? cells.size() - 1 : 0; i-- > 0;) {
      if (want_pipe2 && !want_quiet) Stderr("<");
      credPol(cells[i]->_first, cells[i]->_rest);
      hMonic(cells[i]->_first);
    }
  }
  // Stripping stands outside the test so that an interrupted run, whose basis is left unreduced,
  // also gives plain polynomials.
  for (List c = G; c != nullptr; c = c->_rest) c->_first = strip(c->_first);
  Inform("\nEnd of minimal gbasis computation !\n");
}
