// The command loop and the main program of the prime-field stand-alone
// server.  The loop's state: the last basis and its solution count, the
// reduction list and the normal forms collected by the remote commands,
// the last polynomial and list read from the text source, the last
// triangular sets and the time of the last remote computation.
#pragma once

#include "admin/bus.h"
#include "admin/string_or_file.h"
#include "src/modp/DMP__DRLDRL__GFC.h"

namespace modp_server {

extern List_DMP__DRLDRL__GFC last_basis;
extern int basis_dim;  // -1 unless the last basis is zero-dimensional
extern List_DMP__DRLDRL__GFC memo_last_reduc_Groebner;  // "Liste Reduction"
extern List_DMP__DRLDRL__GFC memo_list_reduc;           // collected nonzero normal forms
extern DMP__DRLDRL__GFC last_pol;
extern GFC last_pol_coef;
extern List_DMP__DRLDRL__GFC last_lpol;
extern String_or_File file_to_parse;
// The last triangular sets, owned by the slot: each component has
// polynomials of its own, so the sets outlive the basis they came from.
extern List_List_DMP__DRLDRL__GFC memo_last_triang_sets;
extern float memo_last_time_Groebner;

// The Groebner basis of l (consumed); basis_dim := the solution count
// the computation found.
List_DMP__DRLDRL__GFC groebner_basis(List_DMP__DRLDRL__GFC l, int redcrit = 0, int info = 0, bool reducing = true);
// Puts l into the slot of the last basis, releasing what it held.
void replace_basis(List_DMP__DRLDRL__GFC l);
// Puts the components of a decomposition into memo_last_triang_sets.  They
// share polynomials with the basis and with each other, so the slot keeps
// a copy of each component; c's list cells are released.
void replace_triang_sets(List_List_DMP__DRLDRL__GFC c);
// Puts sets whose polynomials are their own (read from the channel) into
// the slot as they are.
void adopt_triang_sets(List_List_DMP__DRLDRL__GFC c);

// The first split of a two-step decomposition takes the variable count
// less 3; with fewer than 3 variables that count is negative, a fatal
// error.
int split_count();

}  // namespace modp_server

// The entry of the prime-field stand-alone server: never returns.
[[noreturn]] void Tov_main(int argc, char** argv);
