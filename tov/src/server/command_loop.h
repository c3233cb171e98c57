// The command loop of the stand-alone server over a word channel: one
// command per call of BUS::parse, its results kept between commands, its
// replies on the same channel.
//
// The command families are generic over the polynomial instance
// (src/server/command_loop_*_impl.h); this build's loop instance is
// Int_Loop.  Every list slot owns its list: a command that replaces one
// releases the list it held, and a slot that takes another slot's list
// takes a copy.  Values from the peer are checked before they size or
// index anything; a refused command writes an error line and the loop
// goes on.
#pragma once

#include <string>
#include <vector>

#include "admin/bus.h"
#include "admin/printers.h"
#include "admin/string_or_file.h"
#include "src/kernel/DMP__BigDexp__VGF.h"
#include "src/kernel/DMP__BigLexp__VGF.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"
#include "src/server/command_loop_control.h"
#include "src/server/reader.h"
#include "src/server/server_state.h"
#include "src/server/loop_io.h"
#include "src/server/loop_paths.h"

// --- state kept between commands -------------------------------------------
extern List_DMP__BigDexp__VGF memo_last_reduc_Groebner;  // "Liste Reduction"
extern List_DMP__BigDexp__VGF memo_list_reduc;           // collected nonzero normal forms
extern List_DMP__BigLexp__VGF memo_lex_Groebner;
extern List_List_DMP__BigDexp__VGF memo_last_triang_sets;
extern DMP__BigDexp__VGF last_pol;
extern VGF last_pol_coef;
extern List_DMP__BigDexp__VGF last_lpol;
extern String_or_File file_to_parse;
extern float memo_last_time_Groebner;

// --- settings ---------------------------------------------------------------
// Largest count of primes a peer may declare.
constexpr UI32 MAX_LOOP_PRIMES = 20000;

// --- the loop instance of this build (src/server/command_loop_impl.h) ---------
struct Int_Loop {
  using Ops = DMP__BigDexp__VGF_Ops;
  using Sugar = SUGAR__DMP__BigDexp__VGF_Ops;
  using Sucre = SUCRE__DMP__BigDexp__VGF_Ops;
  using Normal = NORMAL__DMP__BigDexp__VGF_Ops;
  using List = List_DMP__BigDexp__VGF;
  using Poly = DMP__BigDexp__VGF;
  using LList = List_List_DMP__BigDexp__VGF;
  using C = VGF;

  static inline List& basis = memo_last_Groebner;
  static inline int& dim = dim_of_basis;
  static inline List& reduc = memo_last_reduc_Groebner;
  static inline List& collected = memo_list_reduc;
  static inline LList& triang_sets = memo_last_triang_sets;
  static inline Poly& last_pol = ::last_pol;
  static inline C& last_pol_coef = ::last_pol_coef;
  static inline List& last_lpol = ::last_lpol;
  static inline String_or_File& source = file_to_parse;
  static inline float& last_time = memo_last_time_Groebner;

  static int lead_extras() { return extra_nb_vars_BigDexp; }
  static int end_extras() { return extra_nb_end_vars_BigDexp; }
  // set_module_VGF, with the system-error code when it fails.
  static void set_module(BUS& bus);
  // The vector length and the primes it reads; the count is checked before
  // anything is read, the primes before the domain changes.
  static void set_vect(BUS& bus);
  // The prime vector: a value built for one is unreadable with another.
  static std::vector<UI32> coefficient_domain();
  // Releases the lex basis, which only this build's loop holds; the lex
  // side takes a new ring only when a change of ordering sets it up, so
  // its terms are of the width in force.
  static void release_own_values();
  static bool zero_dimensional(List l);
  static void replace_triang_sets(LList c);
  static int init_file_parse(String_or_File& sof) { return ::init_file_parse(sof); }
  static Poly parse(String_or_File& sof) { return parse_DMP__BigDexp__VGF(sof); }
  static List parse_List(String_or_File& sof) { return parse_List_DMP__BigDexp__VGF(sof); }
};

// --- the dispatch table (src/server/loop_io.h) -------------------------------
// The families of commands, each a table ending with a null command: the
// generic ones of this build's instance, then the commands of the change
// of ordering to lex, which only this build has.
extern const Loop_Entry* const setup_commands;
extern const Loop_Entry* const compute_commands;
extern const Loop_Entry* const remote_commands;
extern const Loop_Entry* const file_commands;
extern const Loop_Entry lex_compute_commands[];
extern const Loop_Entry lex_remote_commands[];
extern const Loop_Entry lex_file_commands[];

// --- readers and steps shared with the main program -------------------------
List_DMP__BigDexp__VGF read_word_and_list(BUS& bus);
DMP__BigDexp__VGF read_polynomial(BUS& bus);

// Puts l into the slot, releasing what the slot held unless it is l.
void replace_list(List_DMP__BigDexp__VGF& slot, List_DMP__BigDexp__VGF l);
void replace_lex_list(List_DMP__BigLexp__VGF& slot, List_DMP__BigLexp__VGF l);
// Every polynomial made monic, then the solution count into dim_of_basis.
void accept_as_basis(List_DMP__BigDexp__VGF l);
// The Groebner basis of l (consumed), by the reducing driver or the
// non-reducing one; dim_of_basis := the solution count the computation
// found (-1 when it is not zero-dimensional).
List_DMP__BigDexp__VGF groebner_basis(List_DMP__BigDexp__VGF l, int redcrit = 0, int info = 0, bool reducing = true);
// The remote Groebner step on l (consumed) with debug level d: the basis
// becomes memo_last_Groebner; returns the CPU time plus aux_cpu.
float remote_groebner(List_DMP__BigDexp__VGF l, int d);
// Sets the lex side to the variables of the degree order.
void set_up_lex_side();
// The Hilbert series of memo_last_Groebner: its reduced numerator and the
// dimension and degree, written on the channel when bus is not null.
void hilbert_of_last_basis(BUS* bus, int& dim, int& deg);
