// The actions of the integer build's text-file mode that need its own
// algorithms: the change of ordering, and the decomposition types, which
// compute nothing in this build.
#include <cstdio>

#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "admin/string_or_file.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"
#include "src/algorithms/ordering.h"
#include "src/server/command_loop.h"
#include "src/server/main.h"
#include "src/server/reader.h"
#include "src/server/server_state.h"
#include "src/server/writers.h"

namespace {

using List = List_DMP__BigDexp__VGF;
using Poly = DMP__BigDexp__VGF;

void print(List l) { Affiche << l << '\n'; }

// Takes over lex: the list is freed once printed, so callers must not use it afterwards.
void print_lex(List_DMP__BigLexp__VGF lex) {
  Fortran << lex;
  Fortran.flush();
  kill_all_List_DMP__BigLexp__VGF(lex);
}

// A reduced basis holding a constant is the unit ideal: its lex basis is
// the list [1], which the change of ordering, walking an empty staircase,
// does not build.
bool is_unit_ideal(List l) {
  for (List c = l; c != nullptr; c = c->_rest)
    if (c->_first != nullptr && constante_DMP__BigDexp__VGF(c->_first)) return true;
  return false;
}

List_DMP__BigLexp__VGF unit_lex() { return cons_List_DMP__BigLexp__VGF(one_DMP__BigLexp__VGF(), nullptr); }

}  // namespace

namespace {

// The change of ordering starts from the degree basis: a list read from a
// file is only taken as one with -pretend.
void action_change(List l, String_or_File& sof) {
  if (!want_pretend_gbasis) l = Groebner_SUCRE__DMP__BigDexp__VGF_d(l, 0, 0);
  if (want_pipe) result_header(RESULT_LEX);
  if (want_fglm_matrix) {
    generate_Mult_by_xn__BigDexp__VGF(l);
  } else if (want_fglm_ntl) {
    List S = parse_List_DMP__BigDexp__VGF(sof);
    List G = parse_List_DMP__BigDexp__VGF(sof);
    to_ntl_chg_order(size_List_DMP__BigDexp__VGF(l), S, G);
    kill_all_List_DMP__BigDexp__VGF(S);
    kill_all_List_DMP__BigDexp__VGF(G);
  } else if (want_fglm_compute_minpol != -1) {
    set_up_lex_side();
    List_DMP__BigLexp__VGF lex;
    if (want_fglm_compute_minpol == -2)
      lex = compute_C_Mult_by_xn__BigDexp__VGF(l);
    else if (want_fglm_compute_minpol == -3)
      lex = compute_C_Mult_by_xi__BigDexp__VGF(l, -3, TRUE, want_output);
    else
      lex = compute_C_Mult_by_xi__BigDexp__VGF(l, want_fglm_compute_minpol, FALSE, TRUE);
    print_lex(lex);
    if (want_fglm_prepare_ntl) Output("[%u]\n", characterisc_VGF());
    Affiche << end_of_math;
  } else if (want_staircase) {
    Poly s = staircase__BigDexp__VGF(l);
    Fortran << s;
    Fortran.flush();
    kill_all_DMP__BigDexp__VGF(s);
  } else {
    set_up_lex_side();
    print_lex(is_unit_ideal(l) ? unit_lex() : degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(l));
    Affiche << end_of_math;
  }
  replace_list(memo_last_Groebner, l);
}

}  // namespace

bool text_file_action_other(char type, List l, String_or_File& sof) {
  switch (type) {
    case 'c':
      action_change(l, sof);
      // Returns at once because action_change has already stored l; a break would store the same
      // list a second time.
      return true;
    case 'P':
      print(l);
      break;
    case 'l':
      if (want_pipe) result_header(RESULT_TRIANGULAR);
      break;
    case 'D':
    case 'G':
      // Nothing is computed for these types, but l still becomes the last basis below, as for 'P'
      // and 'l'.
      break;
    default:
      // l is neither stored nor freed here, so on false it is still the caller's to handle.
      return false;
  }
  replace_list(memo_last_Groebner, l);
  return true;
}
