// Remote commands of the command loop: computations on the lists the loop
// keeps (the last basis, the reduction list, the last list read from the
// text source), the variable names, and the replies that send those lists.
#include "admin/options.h"
#include "admin/report.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"
#include "src/algorithms/ordering.h"
#include "src/kernel/hilbert.h"
#include "src/server/command_loop.h"
#include "src/server/reader.h"
#include "src/server/server_state.h"

namespace {

int last_variable() { return DMP__BigDexp__VGF_Ops::Ord::n() - 1; }

List_DMP__BigDexp__VGF homogenised_if_asked(List_DMP__BigDexp__VGF l) {
  return want_homog_before_compute ? homog_d(l, last_variable()) : l;
}

List_DMP__BigDexp__VGF sorted(List_DMP__BigDexp__VGF l) {
  return trier_List_DMP__BigDexp__VGF(l, comp_List_DMP__BigDexp__VGF);
}

void cmd_rmt_groebner(BUS& bus) {
  const int d = read_tagged_int(bus);
  if (want_verbose_remote) Output("Calcul de la base de groebner debug=%d\n", d);
  memo_last_time_Groebner = remote_groebner(homogenised_if_asked(read_word_and_list(bus)), d);
}

void cmd_rmt_recompute(BUS& bus) {
  const int d = read_tagged_int(bus);
  remote_trace("Ajoute a la base de groebner courrante la Liste Reduction ");
  if (want_homog_before_compute) remote_trace("homogene");
  remote_trace(" et recalcule une base de Groebner\n");
  Output("Add %u polynoms\n", static_cast<unsigned>(size_List_DMP__BigDexp__VGF(memo_list_reduc)));
  // The basis is consumed by the computation: the list worked on holds a
  // copy of it after the collected normal forms.
  List_DMP__BigDexp__VGF l = homogenised_if_asked(memo_list_reduc);
  memo_list_reduc = nullptr;
  l = append_List_DMP__BigDexp__VGF(l, copy_all_List_DMP__BigDexp__VGF(memo_last_Groebner));
  memo_last_time_Groebner = remote_groebner(l, d);
  Output("Time %.2f sec, dim = %d\n", memo_last_time_Groebner, dim_of_basis);
}

void cmd_rmt_compute_gbasis_last(BUS&) {
  remote_trace("Calcule la base de Groebner de la derniere liste de polynomes\n");
  const float t = delay();
  List_DMP__BigDexp__VGF l = homogenised_if_asked(last_lpol);
  last_lpol = nullptr;
  replace_list(memo_last_Groebner, groebner_basis(l));
  last_lpol = copy_all_List_DMP__BigDexp__VGF(memo_last_Groebner);
  memo_last_time_Groebner = delay() - t + aux_cpu;
  aux_cpu = 0;
}

void cmd_rmt_pretend_gbasis(BUS& bus) {
  remote_trace("Lire sur le bus une liste de polynomes et on admet que c'est une base de Groebner\n");
  accept_as_basis(read_word_and_list(bus));
}

void cmd_rmt_pretend_gbasis_last(BUS&) {
  remote_trace("La derniere liste de polynomes est transformee en base de Groebner sans verification\n");
  const float t = delay();
  last_lpol = sorted(last_lpol);
  accept_as_basis(copy_all_List_DMP__BigDexp__VGF(last_lpol));
  hMonic_List_DMP__BigDexp__VGF(last_lpol);
  memo_last_time_Groebner = delay() - t;
}

void cmd_rmt_use_as_reduc(BUS&) {
  remote_trace("Liste Reduction <- Derniere base de groebner\n");
  replace_list(memo_last_reduc_Groebner, copy_all_List_DMP__BigDexp__VGF(memo_last_Groebner));
}

void cmd_rmt_reverse_reduc(BUS&) {
  remote_trace("Liste Reduction <- reverse(Liste reduction)\n");
  List_DMP__BigDexp__VGF r = reverse_List_DMP__BigDexp__VGF(memo_last_reduc_Groebner);
  free_all_List_DMP__BigDexp__VGF(memo_last_reduc_Groebner);  // the spine only: r holds the elements
  memo_last_reduc_Groebner = r;
}

// The normal form of p by the reduction list; a nonzero one goes in front
// of the collected normal forms.  Returns it.
DMP__BigDexp__VGF reduce_and_collect(DMP__BigDexp__VGF p, VGF& a) {
  p = normalForm_NORMAL__DMP__BigDexp__VGF_d(p, memo_last_reduc_Groebner, a);
  if (p != nullptr) memo_list_reduc = cons_List_DMP__BigDexp__VGF(p, memo_list_reduc);
  return p;
}

void cmd_rmt_normal_form(BUS& bus) {
  remote_trace("Forme normale d'un polynome par Liste Reduction\n");
  DMP__BigDexp__VGF p = read_polynomial(bus);
  const float t = delay();
  const unsigned before = p != nullptr ? totalDegree(p) : 0;
  VGF a = cVGF(1);
  p = reduce_and_collect(p, a);
  Output(p != nullptr ? "<>" : "=");
  Output(" 0 (deg %u -> deg %u)\n", before, p != nullptr ? totalDegree(p) : 0u);
  Output("Time %2f sec\n", delay() - t);
}

void cmd_rmt_normal_form_last(BUS&) {
  remote_trace("Forme normale du dernier polynome par Liste Reduction\n");
  const float t = delay();
  last_pol_coef = cVGF(1);
  // last_pol stays owned by its slot; the collected list holds a copy.
  last_pol = normalForm_NORMAL__DMP__BigDexp__VGF_d(last_pol, memo_last_reduc_Groebner, last_pol_coef);
  if (last_pol != nullptr)
    memo_list_reduc = cons_List_DMP__BigDexp__VGF(copy_DMP__BigDexp__VGF(last_pol), memo_list_reduc);
  memo_last_time_Groebner = delay() - t;
}

void cmd_rmt_map_normal_form_last(BUS&) {
  remote_trace("Map normalform(.,Liste Reduction) sur la derniere liste\n");
  const float t = delay();
  for (List_DMP__BigDexp__VGF c = last_lpol; c != nullptr; c = c->_rest) {
    VGF a = cVGF(1);
    Output(reduce_and_collect(c->_first, a) != nullptr ? "+" : "*");
    c->_first = nullptr;  // consumed by the normal form
  }
  free_all_List_DMP__BigDexp__VGF(last_lpol);
  last_lpol = nullptr;
  Output("Time %2f sec\n", delay() - t);
}

void cmd_rmt_sort_last(BUS&) {
  remote_trace("Trier la derniere liste de polynomes\n");
  last_lpol = sorted(last_lpol);
}

void cmd_rmt_dehomog(BUS&) {
  remote_trace("Desomogeneise la derniere base de groebner\n");
  memo_last_Groebner = de_homog_d(memo_last_Groebner, last_variable());
}

void cmd_rmt_change(BUS&) {
  remote_trace("Algorithme FGLM a partir de la derniere base !\n");
  const float t = delay();
  set_up_lex_side();
  replace_lex_list(memo_lex_Groebner,
                   degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(memo_last_Groebner));
  Output("Time %.2f sec\n", delay() - t);
}

void cmd_rmt_hilbert(BUS& bus) {
  verboselevel = read_tagged_int(bus);
  remote_trace("Calcul de la fonction de Hilbert de la derniere base calculee\n");
  const float t = delay();
  int dim = 0, deg = 0;
  hilbert_of_last_basis(nullptr, dim, deg);
  Output("Hilbert time %.2f sec dim= %d deg= %d \n", delay() - t, dim, deg);
}

// The names of block 0 from the peer, after the leading extras and before
// the trailing ones, which keep their names.  The names start again at the
// first place of the block.
void cmd_rmt_list_variables(BUS& bus) {
  const int first = extra_nb_vars_BigDexp;
  const int end = DMP__BigDexp__VGF_Ops::Ord::n() - extra_nb_end_vars_BigDexp;
  current_id_vars[0] = 0;
  for (int j = first; j < end; ++j) add_variable(read_symbol(bus).c_str(), 0);
  for (int j = 0; j < extra_nb_end_vars_BigDexp; ++j)
    if (memo_lvar[j] != nullptr) add_variable(memo_lvar[j], 0);
}

void cmd_rmt_send_variables(BUS& bus) {
  const UI32 count = current_id_vars[0];
  bus.ecrirei(&count, 4);
  for (UI32 j = 0; j < count; ++j) {
    const char* name = internal_id_vars[0][j];
    bus.out_Atome(name != nullptr ? name : "");
  }
  bus.flush();
}

void cmd_rmt_send_gbasis(BUS& bus) {
  out_List_DMP__BigDexp__VGF(bus, memo_last_Groebner);
  bus << memo_last_time_Groebner;
  reply_int(bus, dim_of_basis);
}

void cmd_rmt_send_glbasis(BUS& bus) {
  out_List_DMP__BigLexp__VGF(bus, memo_lex_Groebner);
  bus << memo_last_time_Groebner;
  reply_int(bus, dim_of_basis);
}

void cmd_rmt_send_last_pol(BUS& bus) {
  DMP__BigDexp__VGF_Ops::out(bus, last_pol);
  kill_all_DMP__BigDexp__VGF(last_pol);
  last_pol = nullptr;
  reply_float(bus, memo_last_time_Groebner);
}

void cmd_rmt_send_last_lpol(BUS& bus) {
  out_List_DMP__BigDexp__VGF(bus, last_lpol);
  bus.flush();
}

void cmd_rmt_send_dimension(BUS& bus) { reply_int(bus, dim_of_basis); }

void cmd_rmt_see_last(BUS&) {
  remote_trace("Affichage sous forme fortran de la derniere liste et du dernier polynome\n");
  Fortran << "last pol " << last_pol << "\n" << "last lpol " << last_lpol << "\n";
  Fortran.flush();
}

}  // namespace

const Loop_Entry remote_commands[] = {
    {MSG_TOV_RMT_GROEBNER, cmd_rmt_groebner},
    {MSG_TOV_RMT_RECOMPUTE, cmd_rmt_recompute},
    {MSG_TOV_RMT_COMPUTE_GBASIS_LAST, cmd_rmt_compute_gbasis_last},
    {MSG_TOV_RMT_PRETEND_GBASIS, cmd_rmt_pretend_gbasis},
    {MSG_TOV_RMT_PRETEND_GBASIS_LAST, cmd_rmt_pretend_gbasis_last},
    {MSG_TOV_RMT_USE_AS_REDUC, cmd_rmt_use_as_reduc},
    {MSG_TOV_RMT_REVERSE_REDUC, cmd_rmt_reverse_reduc},
    {MSG_TOV_RMT_NORMAL_FORM, cmd_rmt_normal_form},
    {MSG_TOV_RMT_NORMAL_FORM_LAST, cmd_rmt_normal_form_last},
    {MSG_TOV_RMT_MAP_NORMAL_FORM_LAST, cmd_rmt_map_normal_form_last},
    {MSG_TOV_RMT_SORT_LAST, cmd_rmt_sort_last},
    {MSG_TOV_RMT_DEHOMOG, cmd_rmt_dehomog},
    {MSG_TOV_RMT_CHANGE, cmd_rmt_change},
    {MSG_TOV_RMT_HILBERT, cmd_rmt_hilbert},
    {MSG_TOV_RMT_LIST_VARIABLES, cmd_rmt_list_variables},
    {MSG_TOV_RMT_SEND_VARIABLES, cmd_rmt_send_variables},
    {MSG_TOV_RMT_SEND_GBASIS, cmd_rmt_send_gbasis},
    {MSG_TOV_RMT_SEND_GLBASIS, cmd_rmt_send_glbasis},
    {MSG_TOV_RMT_SEND_LAST_POL, cmd_rmt_send_last_pol},
    {MSG_TOV_RMT_SEND_LAST_LPOL, cmd_rmt_send_last_lpol},
    {MSG_TOV_RMT_SEND_DIMENSION, cmd_rmt_send_dimension},
    {MSG_TOV_RMT_SEE_LAST, cmd_rmt_see_last},
    {MSG_TOV_UNKNOWN, nullptr},
};
