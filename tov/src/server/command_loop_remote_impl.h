// The remote commands of the command loop, generic over the loop instance:
// computations on the lists the loop keeps (the last basis, the reduction
// list, the last list read from the text source), the variable names, and
// the replies that send those lists.
#pragma once

#include <algorithm>

#include "admin/printers.h"
#include "src/server/command_loop_control.h"
#include "src/server/command_loop_impl.h"
#include "src/server/reader.h"

namespace loop_family {

template <class T>
typename T::List homogenised_if_asked(typename T::List l) {
  return want_homog_before_compute ? T::Ops::homog_d(l, last_variable<T>()) : l;
}

template <class T>
void cmd_rmt_groebner(BUS& bus) {
  const int d = read_tagged_int(bus);
  if (want_verbose_remote) Output("Calcul de la base de groebner debug=%d\n", d);
  T::last_time = remote_groebner<T>(homogenised_if_asked<T>(read_word_and_list<T>(bus)), d);
}

template <class T>
void cmd_rmt_recompute(BUS& bus) {
  const int d = read_tagged_int(bus);
  remote_trace("Ajoute a la base de groebner courrante la Liste Reduction ");
  if (want_homog_before_compute) remote_trace("homogene");
  remote_trace(" et recalcule une base de Groebner\n");
  Output("Add %u polynoms\n", static_cast<unsigned>(T::Ops::Lists::Pool::size(T::collected)));
  // The basis is consumed by the computation: the list worked on holds a
  // copy of it after the collected normal forms.
  typename T::List l = homogenised_if_asked<T>(T::collected);
  T::collected = nullptr;
  l = T::Ops::Lists::Pool::append(l, T::Ops::Lists::copy_all(T::basis));
  T::last_time = remote_groebner<T>(l, d);
  Output("Time %.2f sec, dim = %d\n", T::last_time, T::dim);
}

template <class T>
void cmd_rmt_compute_gbasis_last(BUS&) {
  remote_trace("Calcule la base de Groebner de la derniere liste de polynomes\n");
  const float t = delay();
  typename T::List l = homogenised_if_asked<T>(T::last_lpol);
  T::last_lpol = nullptr;
  replace_list<T>(T::basis, groebner_basis<T>(l));
  T::last_lpol = T::Ops::Lists::copy_all(T::basis);
  T::last_time = delay() - t + aux_cpu;
  aux_cpu = 0;
}

template <class T>
void cmd_rmt_pretend_gbasis(BUS& bus) {
  remote_trace("Lire sur le bus une liste de polynomes et on admet que c'est une base de Groebner\n");
  accept_as_basis<T>(read_word_and_list<T>(bus));
}

template <class T>
void cmd_rmt_pretend_gbasis_last(BUS&) {
  remote_trace("La derniere liste de polynomes est transformee en base de Groebner sans verification\n");
  const float t = delay();
  T::last_lpol = sorted<T>(T::last_lpol);
  accept_as_basis<T>(T::Ops::Lists::copy_all(T::last_lpol));
  T::Ops::hMonic_List(T::last_lpol);
  T::last_time = delay() - t;
}

template <class T>
void cmd_rmt_use_as_reduc(BUS&) {
  remote_trace("Liste Reduction <- Derniere base de groebner\n");
  replace_list<T>(T::reduc, T::Ops::Lists::copy_all(T::basis));
}

template <class T>
void cmd_rmt_reverse_reduc(BUS&) {
  remote_trace("Liste Reduction <- reverse(Liste reduction)\n");
  typename T::List r = T::Ops::Lists::reverse(T::reduc);
  T::Ops::Lists::Pool::give_back_all(T::reduc, false);  // the spine only: r holds the elements
  T::reduc = r;
}

// The total degree of p over every variable.  The polynomial layer's
// totalDegree reads the degree of the first block only, which in a
// two-block order is not the total degree.
template <class T>
unsigned total_degree(typename T::Poly p) {
  unsigned d = 0;
  for (; p != nullptr; p = p->_rest) d = std::max(d, T::Ops::Ord::totalDegree(T::Ops::deg(p)));
  return d;
}

// The normal form of p by the reduction list; a nonzero one goes in front
// of the collected normal forms.  Returns it.
template <class T>
typename T::Poly reduce_and_collect(typename T::Poly p, typename T::C& a) {
  p = T::Normal::normalForm_d(p, T::reduc, a);
  if (p != nullptr) T::collected = T::Ops::Lists::cons(p, T::collected);
  return p;
}

template <class T>
void cmd_rmt_normal_form(BUS& bus) {
  remote_trace("Forme normale d'un polynome par Liste Reduction\n");
  typename T::Poly p = read_polynomial<T>(bus);
  const float t = delay();
  const unsigned before = total_degree<T>(p);
  typename T::C a = T::Ops::D::from_int(1);
  p = reduce_and_collect<T>(p, a);
  Output(p != nullptr ? "<>" : "=");
  Output(" 0 (deg %u -> deg %u)\n", before, total_degree<T>(p));
  Output("Time %2f sec\n", delay() - t);
}

template <class T>
void cmd_rmt_normal_form_last(BUS&) {
  remote_trace("Forme normale du dernier polynome par Liste Reduction\n");
  const float t = delay();
  T::last_pol_coef = T::Ops::D::from_int(1);
  // last_pol stays owned by its slot; the collected list holds a copy.
  T::last_pol = T::Normal::normalForm_d(T::last_pol, T::reduc, T::last_pol_coef);
  if (T::last_pol != nullptr) T::collected = T::Ops::Lists::cons(T::Ops::copy_poly(T::last_pol), T::collected);
  T::last_time = delay() - t;
}

template <class T>
void cmd_rmt_map_normal_form_last(BUS&) {
  remote_trace("Map normalform(.,Liste Reduction) sur la derniere liste\n");
  const float t = delay();
  for (typename T::List c = T::last_lpol; c != nullptr; c = c->_rest) {
    typename T::C a = T::Ops::D::from_int(1);
    Output(reduce_and_collect<T>(c->_first, a) != nullptr ? "+" : "*");
    c->_first = nullptr;  // consumed by the normal form
  }
  T::Ops::Lists::Pool::give_back_all(T::last_lpol, false);
  T::last_lpol = nullptr;
  Output("Time %2f sec\n", delay() - t);
}

template <class T>
void cmd_rmt_sort_last(BUS&) {
  remote_trace("Trier la derniere liste de polynomes\n");
  T::last_lpol = sorted<T>(T::last_lpol);
}

template <class T>
void cmd_rmt_dehomog(BUS&) {
  remote_trace("Desomogeneise la derniere base de groebner\n");
  T::basis = T::Ops::de_homog_d(T::basis, last_variable<T>());
}

template <class T>
void cmd_rmt_hilbert(BUS& bus) {
  verboselevel = read_tagged_int(bus);
  remote_trace("Calcul de la fonction de Hilbert de la derniere base calculee\n");
  const float t = delay();
  int dim = 0, deg = 0;
  hilbert_of_last_basis<T>(nullptr, dim, deg);
  Output("Hilbert time %.2f sec dim= %d deg= %d \n", delay() - t, dim, deg);
}

// The names of block 0 from the peer, after the leading extras and before
// the trailing ones, which keep their names.  The leading extras keep their
// places; the listed names start again right after them.
template <class T>
void cmd_rmt_list_variables(BUS& bus) {
  const int first = T::lead_extras();
  const int end = T::Ops::Ord::n() - T::end_extras();
  current_id_vars[0] = static_cast<unsigned>(first);
  for (int j = first; j < end; ++j) add_variable(read_symbol(bus).c_str(), 0);
  for (int j = 0; j < T::end_extras(); ++j)
    if (memo_lvar[j] != nullptr) add_variable(memo_lvar[j], 0);
}

template <class T>
void cmd_rmt_send_variables(BUS& bus) {
  const UI32 count = current_id_vars[0];
  bus.ecrirei(&count, 4);
  for (UI32 j = 0; j < count; ++j) {
    const char* name = internal_id_vars[0][j];
    bus.out_Atome(name != nullptr ? name : "");
  }
  bus.flush();
}

template <class T>
void cmd_rmt_send_gbasis(BUS& bus) {
  T::Ops::Lists::out(bus, T::basis);
  bus << T::last_time;
  reply_int(bus, T::dim);
}

template <class T>
void cmd_rmt_send_last_pol(BUS& bus) {
  T::Ops::out(bus, T::last_pol);
  T::Ops::kill_all(T::last_pol);
  T::last_pol = nullptr;
  reply_float(bus, T::last_time);
}

template <class T>
void cmd_rmt_send_last_lpol(BUS& bus) {
  T::Ops::Lists::out(bus, T::last_lpol);
  bus.flush();
}

template <class T>
void cmd_rmt_send_dimension(BUS& bus) {
  reply_int(bus, T::dim);
}

template <class T>
void cmd_rmt_see_last(BUS&) {
  remote_trace("Affichage sous forme fortran de la derniere liste et du dernier polynome\n");
  Fortran << "last pol " << T::last_pol << "\n" << "last lpol " << T::last_lpol << "\n";
  Fortran.flush();
}

template <class T>
inline constexpr Loop_Entry remote_family[] = {
    {MSG_TOV_RMT_GROEBNER, cmd_rmt_groebner<T>},
    {MSG_TOV_RMT_RECOMPUTE, cmd_rmt_recompute<T>},
    {MSG_TOV_RMT_COMPUTE_GBASIS_LAST, cmd_rmt_compute_gbasis_last<T>},
    {MSG_TOV_RMT_PRETEND_GBASIS, cmd_rmt_pretend_gbasis<T>},
    {MSG_TOV_RMT_PRETEND_GBASIS_LAST, cmd_rmt_pretend_gbasis_last<T>},
    {MSG_TOV_RMT_USE_AS_REDUC, cmd_rmt_use_as_reduc<T>},
    {MSG_TOV_RMT_REVERSE_REDUC, cmd_rmt_reverse_reduc<T>},
    {MSG_TOV_RMT_NORMAL_FORM, cmd_rmt_normal_form<T>},
    {MSG_TOV_RMT_NORMAL_FORM_LAST, cmd_rmt_normal_form_last<T>},
    {MSG_TOV_RMT_MAP_NORMAL_FORM_LAST, cmd_rmt_map_normal_form_last<T>},
    {MSG_TOV_RMT_SORT_LAST, cmd_rmt_sort_last<T>},
    {MSG_TOV_RMT_DEHOMOG, cmd_rmt_dehomog<T>},
    {MSG_TOV_RMT_HILBERT, cmd_rmt_hilbert<T>},
    {MSG_TOV_RMT_LIST_VARIABLES, cmd_rmt_list_variables<T>},
    {MSG_TOV_RMT_SEND_VARIABLES, cmd_rmt_send_variables<T>},
    {MSG_TOV_RMT_SEND_GBASIS, cmd_rmt_send_gbasis<T>},
    {MSG_TOV_RMT_SEND_LAST_POL, cmd_rmt_send_last_pol<T>},
    {MSG_TOV_RMT_SEND_LAST_LPOL, cmd_rmt_send_last_lpol<T>},
    {MSG_TOV_RMT_SEND_DIMENSION, cmd_rmt_send_dimension<T>},
    {MSG_TOV_RMT_SEE_LAST, cmd_rmt_see_last<T>},
    {MSG_TOV_UNKNOWN, nullptr},
};

}  // namespace loop_family
