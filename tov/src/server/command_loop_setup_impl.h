// The set-up commands of the command loop that depend on the polynomial
// instance: the list to work on, the variables and the coefficient domain
// (the instance's own set_module and set_vect).  The control commands are
// in loop_io.h.
#pragma once

#include "src/server/command_loop_impl.h"

namespace loop_family {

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
