// The set-up commands of the command loop that depend on the polynomial
// instance: the list to work on, the variables and the coefficient domain
// (the instance's own set_module and set_vect), and the run of a command
// that releases what the loop holds when the ring changes.  The control
// commands are in loop_io.h.
#pragma once

#include <utility>
#include <vector>

#include "src/server/command_loop_impl.h"

namespace loop_family {

// --- the ring of the values the loop holds ------------------------------------
//
// Every value the loop holds was built for the ring in force when it was
// made: its terms are cells of the width of that ring's monomials, and in
// the integer build its coefficients hold one residue per prime of that
// prime vector.  A command that declares another ring (set_nb_var,
// set_nb_block, a text header, and in the integer build set_vect and
// set_module) makes them unreadable with the new widths, so they are
// released, their terms to the pool of their own width: each command runs
// between a note of the ring and a check of it.  A command file run by a command notes and checks around
// each of its own commands, so the values it builds in the ring it
// declares stay.

struct Loop_Ring {
  int variables = 0;
  int first_block = 0;
  int term_words = 0;              // of a term cell, the width of its pool
  std::vector<UI32> coefficients;  // the instance's coefficient domain
  bool operator==(const Loop_Ring&) const = default;
};

template <class T>
Loop_Ring ring_in_force() {
  using Ord = typename T::Ops::Ord;
  return Loop_Ring{Ord::n(), Ord::first_block(), T::Ops::L::nb_dbl_block(), T::coefficient_domain()};
}

template <class T>
inline Loop_Ring noted_ring;

// Whether the loop holds a list, a polynomial or triangular sets.
template <class T>
bool holds_values() {
  return T::basis != nullptr || T::reduc != nullptr || T::collected != nullptr || T::triang_sets != nullptr ||
         T::last_pol != nullptr || T::last_lpol != nullptr;
}

// Releases the list in the slot, its terms cut for w words.
template <class T>
void release_list(typename T::List& slot, int w) {
  for (typename T::List c = slot; c != nullptr; c = c->_rest) T::Ops::Pool::give_back_all_to_width(c->_first, true, w);
  T::Ops::Lists::Pool::give_back_all(slot, false);
  slot = nullptr;
}

// Releases every list, polynomial and set the loop holds, their terms cut
// for w words, and makes the normal-form multiplier a new zero.
template <class T>
void release_held_values(int w) {
  for (typename T::List* slot : {&T::basis, &T::reduc, &T::collected, &T::last_lpol}) release_list<T>(*slot, w);
  for (typename T::LList c = T::triang_sets; c != nullptr; c = c->_rest) release_list<T>(c->_first, w);
  T::Ops::List_Lists::Pool::give_back_all(T::triang_sets, false);
  T::triang_sets = nullptr;
  T::Ops::Pool::give_back_all_to_width(T::last_pol, true, w);
  T::last_pol = nullptr;
  T::last_pol_coef = T::Ops::D::from_int(0);
  T::dim = -1;
  T::release_own_values();
}

// Runs one command; when it declared another ring, what the loop held is
// released.
template <class T>
void run_in_ring(Loop_Command run, BUS& bus) {
  noted_ring<T> = ring_in_force<T>();
  run(bus);
  Loop_Ring now = ring_in_force<T>();
  if (now == noted_ring<T>) return;
  if (holds_values<T>()) Warning("The ring changed: the bases and lists the loop held are released\n");
  release_held_values<T>(noted_ring<T>.term_words);
  noted_ring<T> = std::move(now);
}

// --- the commands ---------------------------------------------------------------

template <class T>
void cmd_begin(BUS& bus) {
  replace_list<T>(T::basis, T::Ops::read_List(bus));
}

// Declares n variables beside the extra ones, the first block holding k of
// them after the leading extras (no first block for set_nb_var, which the
// order then chooses); a count beyond the variable tables is refused.
template <class T>
void declare_variables(UI32 n, UI32 k, bool blocks) {
  if (n > MAX_LOOP_VARIABLES || k > n) {
    Erreur("Refused: %u variables with a first block of %u (at most %u variables)\n", n, k, MAX_LOOP_VARIABLES);
    return;
  }
  const int lead = T::lead_extras();
  const int total = static_cast<int>(n) + lead + T::end_extras();
  T::Sucre::set(total, blocks ? static_cast<int>(k) + lead : 0, 0);
}

template <class T>
void cmd_set_nb_var(BUS& bus) {
  declare_variables<T>(bus.read_word(), 0, false);
}

template <class T>
void cmd_set_nb_block(BUS& bus) {
  const UI32 n = bus.read_word();
  const UI32 k = bus.read_word();
  declare_variables<T>(n, k, true);
}

template <class T>
inline constexpr Loop_Entry setup_family[] = {
    {MSG_TOV_Begin, cmd_begin<T>},
    {MSG_TOV_set_module, T::set_module},
    {MSG_TOV_set_nb_var, cmd_set_nb_var<T>},
    {MSG_TOV_set_nb_block, cmd_set_nb_block<T>},
    {MSG_TOV_set_vect, T::set_vect},
    {MSG_TOV_UNKNOWN, nullptr},
};

}  // namespace loop_family
