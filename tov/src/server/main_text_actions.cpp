// The actions of the text-file mode beside the Groebner basis and the
// normal forms: display, change of ordering, the special computations and
// the transformations of the list.
#include <cstdio>

#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "admin/string_or_file.h"
#include "src/algorithms/NBODY__DMP__BigDexp__VGF.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"
#include "src/algorithms/ordering.h"
#include "src/kernel/hilbert.h"
#include "src/server/command_loop.h"
#include "src/server/main.h"
#include "src/server/reader.h"
#include "src/server/server_state.h"
#include "src/server/signals.h"
#include "src/server/writers.h"

namespace {

using List = List_DMP__BigDexp__VGF;
using Poly = DMP__BigDexp__VGF;

void print(List l) { Affiche << l << '\n'; }

// The polynomial followed by its derivatives by variables 0 .. k-1, each
// put in front of r.
List with_derivatives(List l, unsigned k) {
  List r = nullptr;
  for (List c = l; c != nullptr; c = c->_rest) {
    r = cons_List_DMP__BigDexp__VGF(c->_first, r);
    for (unsigned v = 0; v < k; ++v)
      r = cons_List_DMP__BigDexp__VGF(differentiate_d(copy_DMP__BigDexp__VGF(c->_first), static_cast<int>(v)), r);
  }
  free_all_List_DMP__BigDexp__VGF(l);
  return r;
}

// The elements at the positions 7 to 20 and 38 of the reversed list, those
// that it holds.
List robot_selection(List l) {
  List reversed = reverse_List_DMP__BigDexp__VGF(l);
  const int length = size_List_DMP__BigDexp__VGF(reversed);
  List kept = nullptr;
  List* tail = &kept;
  const auto keep = [&](int position) {
    if (position > length) return;
    *tail = cons_List_DMP__BigDexp__VGF(copy_DMP__BigDexp__VGF(elt_List_DMP__BigDexp__VGF(reversed, position)), nullptr);
    tail = &(*tail)->_rest;
  };
  for (int position = 7; position <= 20; ++position) keep(position);
  keep(38);
  free_all_List_DMP__BigDexp__VGF(reversed);
  kill_all_List_DMP__BigDexp__VGF(l);
  return kept;
}

void display_output(List l) {
  if (want_output && want_vardo_output) {
    out_vardo_txt_BigDexp(Vardo);
    Vardo << l;
    Vardo.flush();
  } else if (want_tablix_output && want_pipe) {
    tablix_output(file_name, l);
  } else if (want_kronecker_output && want_pipe) {
    kronecker_output(l);
  } else if (want_magma1_output && want_pipe) {
    magma1_output(l);
  } else {
    if (want_ntl_output)
      afficher_NTL_VGF();
    else if (want_pipe)
      result_header(RESULT_DISPLAY);
    if (want_robot_display) {
      Output("\n#C robot display by Tov\n\n");
      l = robot_selection(l);
    }
    if (want_ntl_output)
      NTL_List_DMP__BigDexp__VGF(l);
    else
      print(l);
  }
  replace_list(memo_last_Groebner, l);
}

void print_lex(List_DMP__BigLexp__VGF lex) {
  Fortran << lex;
  Fortran.flush();
  kill_all_List_DMP__BigLexp__VGF(lex);
}

void action_pretend(List l) {
  if (l != nullptr) {
    Hilb_Poly red = nullptr;
    int dim = 0, deg = 0;
    Hilb_Poly num = start_Hilbert(l, red, dim, deg);
    hilbert_report(num, red, dim, deg);
    if (red != num) free_all_Hilb_Poly(red);
    free_all_Hilb_Poly(num);
  }
  replace_list(memo_last_Groebner, l);
}

// The first three polynomials and the rest of the list; false (with an
// error) when the list is shorter.
bool split3(List l, Poly& p1, Poly& p2, Poly& p3, List& rest, int needed) {
  if (size_List_DMP__BigDexp__VGF(l) < needed) {
    Erreur("This computation needs a list of at least %d polynomials\n", needed);
    return false;
  }
  p1 = l->_first;
  p2 = l->_rest->_first;
  p3 = needed > 2 ? l->_rest->_rest->_first : nullptr;
  rest = needed > 2 ? l->_rest->_rest->_rest : l->_rest->_rest;
  return true;
}

void action_multZ(List l) {
  Poly p1, p2, p3;
  List rest;
  if (!split3(l, p1, p2, p3, rest, 3)) return replace_list(memo_last_Groebner, l);
  VGF a = cVGF(1);
  Poly q = multZ(p1, neg_DMP__BigDexp__VGF_d(copy_DMP__BigDexp__VGF(p2)), p3, rest, a);
  List r = cons_List_DMP__BigDexp__VGF(q, cons_List_DMP__BigDexp__VGF(Coerce_from_VGF_DMP__BigDexp__VGF_d(a), nullptr));
  if (want_pipe) result_header(RESULT_INVERSE);
  print(r);
  replace_list(memo_last_Groebner, r);
}

void action_nbody(List l) {
  Poly p1, p2, p3;
  List rest;
  if (!split3(l, p1, p2, p3, rest, 2)) return replace_list(memo_last_Groebner, l);
  List r = traitement_nbody(p1, p2, rest);
  if (want_pipe) result_header(RESULT_INVERSE);
  print(r);
  replace_list(memo_last_Groebner, r);
}

void action_compact(List l) {
  List r = nullptr;
  for (List c = l; c != nullptr; c = c->_rest) {
    if (want_map_canonic) r = cons_List_DMP__BigDexp__VGF(canonic_DMP__BigDexp__VGF(c->_first), r);
    if (want_map_orbit) r = cons_List_DMP__BigDexp__VGF(orbit_DMP__BigDexp__VGF(c->_first), r);
    r = cons_List_DMP__BigDexp__VGF(compact_DMP__BigDexp__VGF_d(copy_DMP__BigDexp__VGF(c->_first)), r);
  }
  if (want_pipe) result_header(RESULT_COMPACT);
  print(r);
  kill_all_List_DMP__BigDexp__VGF(r);
  replace_list(memo_last_Groebner, l);
}

void action_log(List l) {
  List r = linear_Groebner__BigDexp__VGF_d(log_List_DMP__BigDexp__VGF(l));
  analyse_system(r);
  kill_all_List_DMP__BigDexp__VGF(r);
  kill_all_List_DMP__BigDexp__VGF(l);
  dim_of_basis = -1;
  Output("#C Serveur: %.2f sec\n", delay());
}

void action_matrix(List l, String_or_File& sof) {
  List second = parse_List_DMP__BigDexp__VGF(sof);
  unsigned n = 0;
  List_List_DMP__BigDexp__VGF m = construct_Matrix(l, second, n);
  if (want_pipe) matrix_header(n);
  Fortran << m << "\n";
  Fortran.flush();
  kill_all_List_List_DMP__BigDexp__VGF(m);
  kill_all_List_DMP__BigDexp__VGF(second);
  replace_list(memo_last_Groebner, l);
}

void action_intersect(List l, String_or_File& sof) {
  if (want_pipe) result_header(RESULT_INTERSECTION);
  List second = parse_List_DMP__BigDexp__VGF(sof);
  List r = want_quotient ? quotient_SUCRE__DMP__BigDexp__VGF_dd(l, second)
                         : intersect_SUCRE__DMP__BigDexp__VGF_dd(l, second);
  Fortran << r << "\n";
  Fortran.flush();
  replace_list(memo_last_Groebner, r);
}

}  // namespace

void text_file_action_display(List l) {
  if (want_stats_coefs) display_stats_coef(l);
  if (want_symmetric) {
    for (List c = l; c != nullptr; c = c->_rest) c->_first = tosym_DMP__BigDexp__VGF_d(c->_first);
  } else if (want_problem) {
    l = problem1(l);
  }
  if (want_eval_var_one >= 0) l = eval_var_one_List_DMP__BigDexp__VGF_d(l, want_eval_var_one);
  if (want_differentiate_output > 0) l = with_derivatives(l, want_differentiate_output);
  display_output(l);
}

void text_file_action_change(List l, String_or_File& sof) {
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
    print_lex(degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(l));
    Affiche << end_of_math;
  }
  replace_list(memo_last_Groebner, l);
}

void text_file_action_other(char type, List l, String_or_File& sof) {
  switch (type) {
    case 'p':
      return action_pretend(l);
    case 'V':
      return action_multZ(l);
    case 'W':
      return action_nbody(l);
    case 'U': {
      List r = GSL_unform(l);
      if (want_pipe) result_header(RESULT_GB);
      print(r);
      return replace_list(memo_last_Groebner, r);
    }
    case 'S':
      // Both square-free forms give the empty list in this build.
      if (want_pipe) result_header(RESULT_GB);
      print(nullptr);
      break;
    case 'C':
      return action_compact(l);
    case 'P':
      print(l);
      break;
    case 'R':
      if (!want_pipe2) Output("# %u real root(s)\n", 0u);
      break;
    case 'L':
      return action_log(l);
    case 'Z':
      return action_matrix(l, sof);
    case 'I':
      return action_intersect(l, sof);
    case 'l':
      if (want_pipe) result_header(RESULT_TRIANGULAR);
      break;
    case 'D':
    case 'G':
      break;
    case 'h':
      l = homog_d(l, DMP__BigDexp__VGF_Ops::Ord::n() - 1);
      Affiche << "Homog: " << l << '\n';
      break;
    default:
      Output("Unknown type %c of file!\n", type);
      break;
  }
  replace_list(memo_last_Groebner, l);
}
