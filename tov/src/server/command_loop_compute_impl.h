// The computation commands of the command loop that reply on the channel,
// generic over the loop instance: Groebner bases, the preparation data of
// a basis for a peer, normal forms, bases and triangular sets taken as they
// are, the change-of-ordering placeholder, Hilbert series and the cyclic
// systems.
#pragma once

#include "admin/printers.h"
#include "src/server/command_loop_control.h"
#include "src/server/command_loop_impl.h"

namespace loop_family {

// The preparation data of a basis to Lib; a basis that is not
// zero-dimensional has no finite staircase to write.
template <class T>
void prepare(typename T::List basis) {
  // Without a stream there is nowhere to write, so this return comes before the dimension test and
  // gives no error line.
  if (Lib._file == nullptr) return;
  if (!T::zero_dimensional(basis)) {
    Erreur("No preparation data: the basis is not zero-dimensional\n");
    return;
  }
  T::Ops::Preparation(basis);
  Lib.flush();
}

template <class T>
void cmd_groebner(BUS& bus) {
  // The level precedes the list on the channel. It is read in its own statement because the
  // evaluation order of the arguments in the call below is not fixed.
  const int d = read_tagged_int(bus);
  const float t = remote_groebner<T>(read_word_and_list<T>(bus), d);
  T::Ops::Lists::out(bus, T::basis);
  bus << t;
  reply_int(bus, T::dim);
}

template <class T>
void cmd_pgroebner(BUS& bus) {
  const std::string host = read_symbol(bus);
  const int port = read_tagged_int(bus);
  const int d = read_tagged_int(bus);
  const float t = remote_groebner<T>(read_word_and_list<T>(bus), d);
  T::Ops::Lists::out(bus, T::basis);
  // Sends the basis on its way before the preparation starts, so the peer does not wait for it
  // behind the connection to the other host.
  bus.flush();
  // A refused host skips only the preparation; the time and the dimension still follow, so the
  // reply keeps its form.
  if (set_lib_target(host, port)) prepare<T>(T::basis);
  bus << t;
  reply_int(bus, T::dim);
}

template <class T>
void cmd_pgroebner2(BUS& bus) {
  const float t = delay();
  // Works on the basis kept from an earlier command. The clock started before the target was read,
  // so the time includes that read and the connection.
  if (read_lib_target(bus)) prepare<T>(T::basis);
  reply_float(bus, delay() - t);
}

template <class T>
void cmd_lpgroebner(BUS& bus) {
  const float t = delay();
  // Preparation is called directly here and not through prepare, so the stream has to be tested
  // here too.
  if (read_lib_target(bus) && Lib._file != nullptr) {
    bool finite = true;
    // All sets are tested before anything is written: with three sets of which the second is not
    // zero-dimensional, nothing goes out for the first either.
    for (typename T::LList c = T::triang_sets; c != nullptr; c = c->_rest)
      finite = finite && T::zero_dimensional(c->_first);
    if (finite) {
      T::Ops::Preparation(T::triang_sets);
      Lib.flush();
    } else {
      Erreur("No preparation data: a triangular set is not zero-dimensional\n");
    }
  }
  reply_float(bus, delay() - t);
}

template <class T>
void normal_form_reply(BUS& bus, bool fast) {
  typename T::Poly p = read_polynomial<T>(bus);
  // Started after the polynomial is read, so the time covers the reduction and the writing of the
  // result, not the wait for input.
  const float t = delay();
  // The factors start at one and are only handed to the reduction; neither a nor b is part of the
  // reply.
  typename T::C a = T::Ops::D::from_int(1);
  if (fast) {
    typename T::C b = T::Ops::D::from_int(1);
    p = T::Normal::fastnormalForm_d(p, T::basis, a, b);
  } else {
    p = T::Normal::normalForm_d(p, T::basis, a);
  }
  T::Ops::out(bus, p);
  reply_float(bus, delay() - t);
  // No slot keeps the normal form, so it is released once it has been written.
  T::Ops::kill_all(p);
}

template <class T>
void cmd_normal_form(BUS& bus) {
  normal_form_reply<T>(bus, false);
}
template <class T>
void cmd_fast_normal_form(BUS& bus) {
  normal_form_reply<T>(bus, true);
}

template <class T>
void cmd_pretend_gbasis(BUS& bus) {
  accept_as_basis<T>(read_word_and_list<T>(bus));
  reply_int(bus, T::dim);
}

template <class T>
void cmd_pretend_triangsets(BUS& bus) {
  // One word precedes the sets and is dropped; left unread, it would be taken for the start of the
  // sets.
  bus.read_word();
  typename T::LList sets = T::Ops::read_List_List(bus);
  for (typename T::LList c = sets; c != nullptr; c = c->_rest) T::Ops::hMonic_List(c->_first);
  Pretty << "Pretend triangular sets arg: -> " << sets << "\n";
  // From here the slot owns the sets. They stay alive, so their count can still be taken for the
  // reply.
  T::replace_triang_sets(sets);
  reply_int(bus, T::Ops::List_Lists::Pool::size(sets));
}

template <class T>
void cmd_fglm(BUS& bus) {
  T::Sucre::FGLM(T::basis);
  reply_int(bus, 0);
}

template <class T>
void cmd_fn_hilbert(BUS& bus) {
  // This sets a global, so the level stays in force for later commands.
  verboselevel = read_tagged_int(bus);
  const float t = delay();
  int dim = 0, deg = 0;
  hilbert_of_last_basis<T>(&bus, dim, deg);
  reply_float(bus, delay() - t);
}

template <class T>
void cmd_cyclic(BUS& bus) {
  const UI32 n = bus.read_word();
  const int vars = T::Ops::Ord::n();
  // With 5 variables declared, 0 and 6 are refused and 1 to 5 pass. The comparison is unsigned, so
  // a huge word is refused before the cast to int could make it negative.
  if (n < 1 || n > static_cast<UI32>(vars)) {
    Erreur("Refused: cyclic-%u needs %u variables (%d declared)\n", n, n, vars);
    // A refusal still sends an empty list, because the peer reads a list in either case.
    T::Ops::Lists::out(bus, nullptr);
  } else {
    typename T::List l = T::Ops::cyclic_List(static_cast<int>(n), FALSE);
    T::Ops::Lists::out(bus, l);
    T::Ops::Lists::kill_all(l);
  }
  bus.flush();
  // Clears the extra time that remote_groebner adds to its CPU time.
  aux_cpu = 0;
}

// A new command goes before the null entry, which ends the table.
template <class T>
inline constexpr Loop_Entry compute_family[] = {
    {MSG_TOV_GROEBNER, cmd_groebner<T>},
    {MSG_TOV_PGROEBNER, cmd_pgroebner<T>},
    {MSG_TOV_PGROEBNER2, cmd_pgroebner2<T>},
    {MSG_TOV_LPGROEBNER, cmd_lpgroebner<T>},
    {MSG_TOV_NORMAL_FORM, cmd_normal_form<T>},
    {MSG_TOV_FAST_NORMAL_FORM, cmd_fast_normal_form<T>},
    {MSG_TOV_PRETEND_GBASIS, cmd_pretend_gbasis<T>},
    {MSG_TOV_PRETEND_TRIANGSETS, cmd_pretend_triangsets<T>},
    {MSG_TOV_FGLM, cmd_fglm<T>},
    {MSG_TOV_FN_HILBERT, cmd_fn_hilbert<T>},
    {MSG_TOV_CYCLIC, cmd_cyclic<T>},
    {MSG_TOV_UNKNOWN, nullptr},
};

}  // namespace loop_family
