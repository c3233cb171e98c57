// The text-file mode of the stand-alone server: a list read from a text
// file (or the last basis of a replayed protocol file), then the action
// that the file's data keyword or the options choose.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "admin/bus.h"
#include "admin/files.h"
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

void header_if_pipe(Result_Kind kind) {
  if (want_pipe) result_header(kind);
}

void hilbert_lines(List basis, bool result_line) {
  Hilb_Poly red = nullptr;
  int dim = 0, deg = 0;
  Hilb_Poly num = start_Hilbert(basis, red, dim, deg);
  if (result_line)
    hilbert_result(num, red, dim, deg);
  else
    hilbert_report(num, red, dim, deg);
  if (red != num) free_all_Hilb_Poly(red);
  free_all_Hilb_Poly(num);
}

// The type that the options choose for a file of the keyword "begin".
char type_of_options() {
  const std::pair<bool, char> choices[] = {
      {want_immediate_display, 'd'}, {want_log_display, 'L'},    {want_hilbert_include, 'H'},
      {want_by_product, 'M'},        {want_robot_display, 'Z'},  {want_uspensky, 'R'},
      {want_unrr, 'U'},              {want_multZ, 'V'},          {want_nbody, 'W'},
      {want_prepare_generic != nullptr, 'G'}, {want_prepare_shape, 'G'}, {want_prepare_useless, 'P'},
      {want_map_normalForm, 'M'},    {want_decomp_step1, 'l'},   {want_compute_change, 'c'},
      {want_intersect, 'I'},         {want_map_fglm, 'f'},       {want_decomposition, 'D'},
      {want_squarefreeform, 'S'},    {want_map_compact || want_map_canonic || want_map_orbit, 'C'},
  };
  for (const auto& [on, type] : choices)
    if (on) return type;
  return 'b';
}

// The normal forms of the polynomials on the command line by the basis,
// each followed by its multiplier, the last polynomial first.
List command_line_normal_forms(List basis) {
  List given = import_List_DMP__BigDexp__VGF(poly_are_on_command_line);
  List r = nullptr;
  for (List c = given; c != nullptr; c = c->_rest) {
    VGF a = cVGF(1);
    Poly nf = GC_normalForm__BigDexp__VGF_d(c->_first, basis, a);
    r = cons_List_DMP__BigDexp__VGF(nf, cons_List_DMP__BigDexp__VGF(Coerce_from_VGF_DMP__BigDexp__VGF_d(a), r));
  }
  free_all_List_DMP__BigDexp__VGF(given);
  return r;
}

void action_basis(List l, float t) {
  if (!want_pretend_gbasis) l = groebner_basis(l);
  t = delay() - t;
  want_to_save = TRUE;
  if (want_output) header_if_pipe(RESULT_GB);
  if (want_hilbert && l != nullptr) hilbert_lines(l, false);
  if (poly_are_on_command_line != nullptr) {
    List r = command_line_normal_forms(l);
    kill_all_List_DMP__BigDexp__VGF(l);
    l = r;
  }
  if (want_eval_var_one >= 0) l = eval_var_one_List_DMP__BigDexp__VGF_d(l, want_eval_var_one);
  if (want_quiet) {
    Affiche << l << end_of_math << '\n';
  } else {
    Affiche << "Output: " << l << '\n';
  }
  Output("#C Time %.2f sec for computing a GB for a BigDexp ordering", t);
  Output("(Buchberger)\n");
  replace_list(memo_last_Groebner, l);
}

void action_hilbert_include(List l, float t) {
  want_to_save = want_fake = TRUE;
  want_dGroebner = 1000000;
  want_dGroebner_min = 99999;
  l = groebner_basis(l);
  (void)t;
  if (want_output) header_if_pipe(RESULT_HILBERT);
  if (l != nullptr) hilbert_lines(l, true);
  replace_list(memo_last_Groebner, l);
}

// Normal forms: the list to reduce and the basis come from the file or
// from the command line as the options say.
void action_normal_forms(List first, String_or_File& sof) {
  header_if_pipe(RESULT_NONE);
  List B, R;
  if (poly_are_on_command_line == nullptr) {
    R = first;
    B = parse_List_DMP__BigDexp__VGF(sof);
  } else if (!want_exquo) {
    B = first;
    R = import_List_DMP__BigDexp__VGF(poly_are_on_command_line);
  } else {
    B = import_List_DMP__BigDexp__VGF(poly_are_on_command_line);
    R = first;
  }
  hMonic_List_DMP__BigDexp__VGF(B);
  List kept = nullptr;
  List* tail = &kept;
  const auto keep = [&](Poly p) {
    *tail = cons_List_DMP__BigDexp__VGF(p, nullptr);
    tail = &(*tail)->_rest;
  };
  if (!want_by_product && want_pseudonormalf) Fortran << "[";
  for (List c = R; c != nullptr; c = c->_rest) {
    VGF a = cVGF(1);
    if (want_by_product) {
      Poly q = nullptr;
      Poly nf = GC_byNormalForm__BigDexp__VGF_d(c->_first, B, a, q);
      if (!want_exquo) {
        keep(nf);
        keep(q);
      } else if (nf == nullptr) {
        keep(q);
      } else {
        kill_all_DMP__BigDexp__VGF(nf);
        kill_all_DMP__BigDexp__VGF(q);
      }
    } else if (want_pseudonormalf) {
      Poly nf = GC_normalForm__BigDexp__VGF_d(c->_first, B, a);
      if (c != R) Fortran << " , ";
      if (nf == nullptr)
        Fortran << "0,0";
      else
        Fortran << nf << "," << Coerce_from_VGF_DMP__BigDexp__VGF_d(a);
      kill_all_DMP__BigDexp__VGF(nf);
    } else {
      Poly nf = hMonic_DMP__BigDexp__VGF(GC_normalForm__BigDexp__VGF_d(c->_first, B, a));
      if (nf != nullptr) keep(nf);
    }
    c->_first = nullptr;  // consumed by the normal form
  }
  if (!want_by_product && want_pseudonormalf)
    Fortran << "]";
  else
    Fortran << kept;
  Fortran << end_of_math << "\n";
  Fortran.flush();
  free_all_List_DMP__BigDexp__VGF(R);
  kill_all_List_DMP__BigDexp__VGF(kept);
  replace_list(memo_last_Groebner, B);
}

// A new file created for this run only: never an existing file, never
// through a link.
FILE* create_fixed_file(const char* name) {
  const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    Perror("Cannot create %s (it must not exist yet)", name);
    return nullptr;
  }
  return fdopen(fd, "w");
}

void action_save(List l) {
  Output("\nSauve en binaire dans output\n");
  FILE* f = create_fixed_file("output");
  if (f == nullptr) return;
  BUS channel(fileno(f));
  out_protocol_List_DMP__BigDexp__VGF(channel, l, FALSE);
  channel << MSG_TOV_QUIT;
  channel.flush();
  std::fclose(f);
}

void action_fglm_normal_forms(List basis, String_or_File& sof, float t) {
  hMonic_List_DMP__BigDexp__VGF(basis);
  Output("Lit dans le fichier texte une liste de  polynomes\n");
  List second = parse_List_DMP__BigDexp__VGF(sof);
  Output("Map (techn. FGLM) normalform(.,Liste Reduction) sur la derniere liste\n");
  List collected = nullptr;
  Poly m = nullptr, r = nullptr;
  for (List c = second; c != nullptr; c = c->_rest) {
    Poly p = c->_first;
    c->_first = nullptr;
    if (p == nullptr) continue;
    if (m == nullptr || !DMP__BigDexp__VGF_Ops::Ord::is_sub(Degree_DMP__BigDexp__VGF(p), Degree_DMP__BigDexp__VGF(m))) {
      Output("|");
      kill_all_DMP__BigDexp__VGF(m);
      m = monom_DMP__BigDexp__VGF(Degree_DMP__BigDexp__VGF(p), cVGF(1));
      r = nullptr;
    } else {
      Poly lead = monom_DMP__BigDexp__VGF(Degree_DMP__BigDexp__VGF(p), cVGF(1));
      if (r != nullptr) {
        Order_Word q[TOV_MONOMIAL_WORDS];
        DMP__BigDexp__VGF_Ops::Ord::sub(Degree_DMP__BigDexp__VGF(lead), Degree_DMP__BigDexp__VGF(m), q);
        kill_all_DMP__BigDexp__VGF(p);
        p = copy_dec_DMP__BigDexp__VGF(cVGF(1), q, r);
      }
      kill_all_DMP__BigDexp__VGF(m);
      m = lead;
    }
    VGF a = cVGF(1);
    r = normalForm_NORMAL__DMP__BigDexp__VGF_d(p, basis, a);
    Output(r != nullptr ? "+" : "*");
    if (r != nullptr) collected = cons_List_DMP__BigDexp__VGF(r, collected);
  }
  kill_all_DMP__BigDexp__VGF(m);
  free_all_List_DMP__BigDexp__VGF(second);
  Output("Time %2f sec\n", delay() - t);
  char name[] = "/tmp/output.XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) {
    Perror("Cannot create a file in /tmp");
  } else {
    Output("Affichage fortran dans fichier %s de Liste Reduction\n", name);
    Fortran_Print out(fdopen(fd, "w"));
    out << collected << "\n";
    out.kill();
  }
  kill_all_List_DMP__BigDexp__VGF(collected);
  replace_list(memo_last_Groebner, basis);
}

}  // namespace

void text_file_action_display(List l);
void text_file_action_change(List l, String_or_File& sof);
void text_file_action_other(char type, List l, String_or_File& sof);

void text_file_action(char type, List l, String_or_File& sof, float t) {
  switch (type) {
    case 'b':
      action_basis(l, t);
      return;
    case 'H':
      action_hilbert_include(l, t);
      return;
    case 'M':
      action_normal_forms(l, sof);
      return;
    case 's':
      action_save(l);
      break;
    case 'f':
      action_fglm_normal_forms(l, sof, t);
      return;
    case 'd':
      text_file_action_display(l);
      return;
    case 'c':
      text_file_action_change(l, sof);
      return;
    default:
      text_file_action_other(type, l, sof);
      return;
  }
  replace_list(memo_last_Groebner, l);
}

void text_file_mode() {
  char type = 'b';
  List l = nullptr;
  String_or_File sof;
  if (file_name == nullptr) Fatal("No input file\n");
  if (file_name[0] == '@') {
    BUS* channel = nullptr;
    replay_command_file(file_name + 1, channel);
    channel->kill();
    delete channel;
    l = memo_last_Groebner;
    memo_last_Groebner = nullptr;
  } else {
    sof = String_or_File(ouvrir(file_name, "r"));
    type = static_cast<char>(init_file_parse(sof));
    l = parse_List_DMP__BigDexp__VGF(sof);
  }
  if (extra_pol != nullptr) {
    const std::string wrapped = std::string("[") + extra_pol + "]";
    l = append_List_DMP__BigDexp__VGF(l, import_List_DMP__BigDexp__VGF(wrapped.c_str()));
  }
  const float t = delay();
  if (type == 'b') type = type_of_options();
  if (want_homog) l = homog_d(l, DMP__BigDexp__VGF_Ops::Ord::n() - 1);
  text_file_action(type, l, sof, t);
  sof.close();
}
