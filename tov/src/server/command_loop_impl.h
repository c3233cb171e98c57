// The command families of the command loop, generic over the loop instance
// of a build (T below); each build instantiates them once and puts their
// tables in its dispatch.  This header holds the readers and the shared
// steps the families use; command_loop_<family>_impl.h the families.
//
// A loop instance T names:
//   Ops, Sugar, Sucre, Normal  the polynomial instance and its packages;
//   List, Poly, LList, C       its list, polynomial, list of lists and
//                              coefficient types;
//   basis, dim                 the last basis and its solution count;
//   reduc, collected           the reduction list and the normal forms
//                              collected by the remote commands;
//   triang_sets                the last triangular sets;
//   last_pol, last_pol_coef, last_lpol, source, last_time
//                              the other state of the loop (see
//                              command_loop.h);
//   lead_extras(), end_extras() the extra-variable counts of its order;
//   set_module, set_vect       the commands on its coefficient domain;
//   coefficient_domain()       words that change when a change of the
//                              domain makes held values unreadable;
//   release_own_values()       releases what only its build's loop holds;
//   zero_dimensional(l)        whether the basis l has finitely many
//                              solutions (the preparation data needs it);
//   replace_triang_sets(c)     puts c into triang_sets;
//   init_file_parse, parse, parse_List  its text reader.
//
// Every list slot owns its list: a command that replaces one releases what
// it held, and a slot that takes another slot's list takes a copy.
#pragma once

#include <string>

#include "admin/bus.h"
#include "admin/options.h"
#include "admin/report.h"
#include "src/kernel/hilbert.h"
#include "src/server/loop_io.h"
#include "src/server/loop_paths.h"

namespace loop_family {

// --- readers ------------------------------------------------------------------

// A list: its opening code word, then the elements up to the closing one.
template <class T>
typename T::List read_word_and_list(BUS& bus) {
  bus.read_word();
  return T::Ops::read_List(bus);
}

// A polynomial: its first code word, then the rest.
template <class T>
typename T::Poly read_polynomial(BUS& bus) {
  Messages m;
  bus >> m;
  return T::Ops::read(bus, m);
}

// --- shared steps -------------------------------------------------------------

// Puts l into the slot, releasing what the slot held unless it is l.
template <class T>
void replace_list(typename T::List& slot, typename T::List l) {
  if (slot != l) T::Ops::Lists::kill_all(slot);
  slot = l;
}

// Every polynomial made monic, then the solution count into dim.
template <class T>
void accept_as_basis(typename T::List l) {
  T::Ops::hMonic_List(l);
  replace_list<T>(T::basis, l);
  T::dim = T::Ops::calculer_nb_solutions(T::basis);
}

// The Groebner basis of l (consumed), by the reducing driver or the
// non-reducing one; dim := the solution count the computation found (-1
// when it is not zero-dimensional).
template <class T>
typename T::List groebner_basis(typename T::List l, int redcrit = 0, int info = 0, bool reducing = true) {
  T::Sugar::dim_of_basis = -1;
  typename T::List basis = reducing ? T::Sucre::Groebner_d(l, redcrit, info, nullptr)
                                    : T::Sucre::NRGroebner_d(l, redcrit, info, nullptr);
  T::dim = T::Sugar::dim_of_basis;
  return basis;
}

// The remote Groebner step on l (consumed) with debug level d: the basis
// becomes the last basis; returns the CPU time plus aux_cpu.
template <class T>
float remote_groebner(typename T::List l, int d) {
  const float t = delay();
  const bool reducing = d < 128;
  if (!reducing) d -= 128;
  replace_list<T>(T::basis, groebner_basis<T>(l, d == 1, d == 2, reducing));
  const float elapsed = delay() - t + aux_cpu;
  aux_cpu = 0;
  return elapsed;
}

// The Hilbert series of the last basis: its reduced numerator and the
// dimension and degree, written on the channel when bus is not null.
template <class T>
void hilbert_of_last_basis(BUS* bus, int& dim, int& deg) {
  dim = deg = 0;
  Hilb_Poly red = nullptr;
  Hilb_Poly num = start_Hilbert(T::basis, red, dim, deg);
  if (bus != nullptr) out_Hilb_Poly(*bus, red, dim, deg);
  if (red != num) free_all_Hilb_Poly(red);
  free_all_Hilb_Poly(num);
}

// l sorted by the list order (greatest leading monomial first).
template <class T>
typename T::List sorted(typename T::List l) {
  return T::Ops::Lists::Pool::sort(l, &T::Ops::comp_List);
}

template <class T>
int last_variable() {
  return T::Ops::Ord::n() - 1;
}

}  // namespace loop_family
