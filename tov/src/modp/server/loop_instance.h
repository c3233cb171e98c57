// The loop instance of the prime-field build: what the generic command
// families (src/server/command_loop_impl.h) compute on, and the tables of
// their instances here.
#pragma once

#include <vector>

#include "src/modp/SUCRE__DMP__DRLDRL__GFC.h"
#include "src/modp/server/header.h"
#include "src/modp/server/loop.h"
#include "src/server/loop_io.h"

namespace modp_server {

struct Loop_Instance {
  using Ops = DMP__DRLDRL__GFC_Ops;
  using Sugar = SUGAR__DMP__DRLDRL__GFC_Ops;
  using Sucre = SUCRE__DMP__DRLDRL__GFC_Ops;
  using Normal = NORMAL__DMP__DRLDRL__GFC_Ops;
  using List = List_DMP__DRLDRL__GFC;
  using Poly = DMP__DRLDRL__GFC;
  using LList = List_List_DMP__DRLDRL__GFC;
  using C = GFC;

  static inline List& basis = last_basis;
  static inline int& dim = basis_dim;
  static inline List& reduc = memo_last_reduc_Groebner;
  static inline List& collected = memo_list_reduc;
  static inline LList& triang_sets = memo_last_triang_sets;
  static inline Poly& last_pol = modp_server::last_pol;
  static inline C& last_pol_coef = modp_server::last_pol_coef;
  static inline List& last_lpol = modp_server::last_lpol;
  static inline String_or_File& source = file_to_parse;
  static inline float& last_time = memo_last_time_Groebner;

  static int lead_extras() { return extra_nb_vars_DRLDRL; }
  static int end_extras() { return extra_nb_end_vars_DRLDRL; }
  // set_module_GFC: a prime of 65535 or more, 0 or a composite is its
  // fatal error.
  static void set_module(BUS& bus);
  // One prime only in this build: the words are read and dropped.
  static void set_vect(BUS& bus);
  // Nothing: a residue lies inside its term, below 65535, and stays
  // readable under any prime.
  static std::vector<UI32> coefficient_domain() { return {}; }
  static void release_own_values() {}
  static bool zero_dimensional(List l) { return Ops::dimension0(l); }
  static void replace_triang_sets(LList c) { adopt_triang_sets(c); }
  static int init_file_parse(String_or_File& sof) { return modp_server::init_file_parse(sof); }
  static Poly parse(String_or_File& sof) { return parse_DMP__DRLDRL__GFC(sof); }
  static List parse_List(String_or_File& sof) { return parse_List_DMP__DRLDRL__GFC(sof); }
};

// The instances of the generic families, one unit each.
extern const Loop_Entry* const setup_commands;
extern const Loop_Entry* const compute_commands;
extern const Loop_Entry* const remote_commands;
extern const Loop_Entry* const file_commands;

}  // namespace modp_server
