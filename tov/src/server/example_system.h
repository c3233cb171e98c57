// The example system of the servers' example mode, for either polynomial
// instance.
#pragma once

#include "admin/options.h"
#include "src/server/server_state.h"

// The system the options choose for n variables (random, binary, Katsura,
// else cyclic), sorted as the servers compute on it.
template <class Ops>
typename Ops::List example_system(int n) {
  typename Ops::List l;
  if (want_random_input)
    l = Ops::random_List(want_random_deg, want_random_dim);
  else if (want_bin_sample)
    l = Ops::exemple_binaire_List(n, want_homog);
  else if (want_kat_sample)
    l = Ops::katsura_List(n, want_homog);
  else
    l = Ops::cyclic_List(n, want_homog);
  return Ops::Lists::Pool::sort(l, &Ops::comp_List);
}
