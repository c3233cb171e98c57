// One S-polynomial reduced, and the history files: every result is
// recorded on a compressed word channel ("tov.Whistory.gz") and can be
// replayed from "tov.Rhistory" instead of being computed.  A record is
// 8 for a zero result, or the polynomial in protocol form; 3 ends the file.
//
// A history fits only the input and options it was recorded with.  The
// file starts with a fingerprint of both (an int record); a replay with
// another fingerprint is refused.  A file without one is still read, and
// every replayed polynomial must be what the reduction of its pair could
// give: its leading monomial below the pair's lcm and no term divisible by
// a leading monomial of the reducers.  A record that fails the test stops
// the run with an error instead of building a wrong basis on it.
#pragma once

#include "admin/options.h"
#include "admin/report.h"
#include "src/algorithms/sugar.h"

template <class A>
auto Sugar<A>::syzygy(Pair c) -> Poly {
  Poly p = pol(c->poli), q = pol(c->polj);
  Word mp[TOV_MONOMIAL_WORDS], mq[TOV_MONOMIAL_WORDS];
  Ord::sub(lcm(c), X::deg(p), mp);
  Ord::sub(lcm(c), X::deg(q), mq);
  Poly a = X::copy_dec(q->_lc, mp, p->_rest);
  Poly b = X::copy_dec(minus(p->_lc), mq, q->_rest);
  return X::add_dd(a, b);
}

template <class A>
auto Sugar<A>::compute(Pair c, List F) -> Poly {
  ++spol_computed;
  Poly h = hMonic(X::link_one(syzygy(c)));
  info_string = "Reduction totale du sPol";
  redPo_sugar(h, F);
  credPol(h, F);
  if (want_cste && X::constante(pol(h)))
    Stderr("!");
  else
    hMonic(h);
  return h;
}

template <class A>
void Sugar<A>::check_replayed(Pair c, List F, Poly p) {
  const auto refuse = [&](const char* why) {
    X::kill_all(p);
    Fatal("History file %s does not fit this computation: record %lu %s\n", history_in, replay_index, why);
  };
  if (Ord::greater(X::deg(p), lcm(c)) >= 0) refuse("is not below the lcm of its pair");
  for (Poly t = p; t != nullptr; t = t->_rest)
    if (find_appropriate<Header_View>(X::deg(t), F) != nullptr) refuse("is not reduced by the current basis");
}

// The next record of the replay, or null (with done false) when the rest
// must be computed.
template <class A>
auto Sugar<A>::replay(Pair c, List F, bool& done) -> Poly {
  done = false;
  Messages m = pending;
  pending = MSG_TOV_UNKNOWN;
  if (m == MSG_TOV_UNKNOWN) *hist_read >> m;
  ++replay_index;
  switch (m) {
    case MSG_TOV_NIL:
      done = true;
      return X::link_one(nullptr);
    case MSG_TOV_GDMP:
    case MSG_TOV_LAST_GDMP:
    case MSG_TOV_NEED_SORT: {
      Poly p = X::read(*hist_read, m);
      if (p != nullptr) check_replayed(c, F, p);
      done = true;
      return X::link_one(p);
    }
    case MSG_TOV_QUIT:
      hist_read_EOF = TRUE;
      return nullptr;
    default:
      // The words after an unknown code cannot be placed: stop replaying.
      Warning("Unknown message: %u\n", static_cast<unsigned>(m));
      hist_read_EOF = TRUE;
      return nullptr;
  }
}

template <class A>
void Sugar<A>::record(Poly h) {
  if (pol(h) == nullptr)
    *hist_write << MSG_TOV_NIL;
  else
    X::out_protocol(*hist_write, pol(h), FALSE);
}

template <class A>
auto Sugar<A>::normalForm(Pair c, List F) -> Poly {
  Poly h = nullptr;
  bool done = false;
  if (hist_read != nullptr && !hist_read_EOF) {
    h = replay(c, F, done);
    if (done) ++spol_replayed;
  }
  if (!done) h = compute(c, F);
  if (hist_write != nullptr && !want_interupt) record(h);
  return h;
}

// The input (sorted) with the primes and the options that change which
// pairs are reduced, in which order: the sugar strategy, the degree window
// and the quasi-homogeneous flag.  Options that only end the run sooner or
// filter its result leave the records a prefix of one another.
template <class A>
UI32 Sugar<A>::fingerprint(List sorted) {
  UI32 h = Lists::hash(sorted, static_cast<UI32>(Ord::n()));
  const int options[] = {want_sugar_strag, want_dGroebner, want_dGroebner_min, want_qhomogene};
  for (int v : options) h = (h * 31u + static_cast<UI32>(v)) % TOV_HASH_MODULUS;
  for (unsigned i = 0; i < size_of_vectors; ++i) h = (h * 31u + VGF::_prime[i] % 65521u) % TOV_HASH_MODULUS;
  return h;
}

template <class A>
void Sugar<A>::open_history(UI32 print) {
  close_history();
  replay_index = 0;
  hist_read_EOF = TRUE;
  pending = MSG_TOV_UNKNOWN;
  if (want_use_hist) {
    hist_read = new RCBUS(history_in);
    hist_read_EOF = FALSE;
    Messages m;
    *hist_read >> m;
    if (m != MSG_TOV_int) {
      pending = m;  // a file without fingerprint: its first record
    } else if (hist_read->read_word() != print) {
      close_history();
      Fatal("History file %s was recorded for another input or other options\n", history_in);
    }
  }
  if (want_save_hist) {
    hist_write = new WCBUS(history_out);
    *hist_write << static_cast<int>(print);
  }
}

// After a run that treated every pair, a replay must be at its end: left
// records show a history of another computation.
template <class A>
void Sugar<A>::check_history_used() {
  if (hist_read == nullptr || hist_read_EOF) return;
  Messages m = pending;
  if (m == MSG_TOV_UNKNOWN) *hist_read >> m;
  hist_read_EOF = TRUE;
  if (m != MSG_TOV_QUIT)
    Erreur("History file %s holds records that this computation did not use: it was recorded for another one\n",
           history_in);
}

template <class A>
void Sugar<A>::close_history() {
  if (hist_read != nullptr) {
    RCBUS* r = hist_read;
    hist_read = nullptr;
    hist_read_EOF = TRUE;
    r->kill();
    delete r;
  }
  if (hist_write != nullptr) {
    WCBUS* w = hist_write;
    hist_write = nullptr;
    *w << MSG_TOV_QUIT;
    w->flush();
    w->kill();
    delete w;
  }
}
