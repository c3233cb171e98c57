// The command loop of the stand-alone server over a word channel: one
// command per call of BUS::parse, its results kept between commands, its
// replies on the same channel.
//
// Every list slot below owns its list: a command that replaces one releases
// the list it held, and a slot that takes another slot's list takes a copy.
// Values from the peer are checked before they size or index anything; a
// refused command writes an error line and the loop goes on.
#pragma once

#include <string>

#include "admin/bus.h"
#include "admin/printers.h"
#include "admin/string_or_file.h"
#include "src/kernel/DMP__BigDexp__VGF.h"
#include "src/kernel/DMP__BigLexp__VGF.h"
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
// Nesting limit of command files loaded by LOAD.
constexpr int MAX_LOAD_DEPTH = 16;
// Largest count of variables or of primes a peer may declare.
constexpr UI32 MAX_LOOP_VARIABLES = 500;
constexpr UI32 MAX_LOOP_PRIMES = 20000;


// --- the dispatch table (src/server/loop_io.h) -------------------------------
// The families of commands, each a table ending with a null command.
extern const Loop_Entry setup_commands[];
extern const Loop_Entry compute_commands[];
extern const Loop_Entry remote_commands[];
extern const Loop_Entry file_commands[];

// --- readers and helpers shared by the families -----------------------------
// A list: its opening code word, then the elements up to the closing one.
List_DMP__BigDexp__VGF read_word_and_list(BUS& bus);
// A polynomial: its first code word, then the rest.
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

// The trace lines of the remote commands: written with want_verbose_remote.
void remote_trace(const char* text);
