// Signals, status text, banner, statistics and pager of the stand-alone
// server.
//
// The handlers do only what is safe inside a signal handler: SIGUSR1 sets
// the interrupt request, SIGUSR2 asks for the status text, which is
// written at the next safe point (check_status_request); the crash and
// resource signals write a fixed message and end the process with status
// 3; SIGHUP writes a fixed warning; SIGTERM writes "Exit serveur" (unless
// quiet) and the fatal line, and ends it with status 128 + SIGTERM.  A
// SIGPIPE (a pipe or socket the server writes to was closed) ends it with
// a message too, except while the pager is open: quitting the pager early
// only ends the help text.  SIGINT ends it as by default, without a
// message.  Every end by a signal first removes the result files that are
// not complete (admin/written_files.h).
#pragma once

#include <cstdio>

#include "admin/report.h"
#include "src/kernel/DMP__BigDexp__VGF.h"

void trap_signals();
// The descriptor the handlers write to follows the log stream: called
// after the log stream changes.
void follow_log_stream();

void register_inter(int);
void info_inter(int);
void sig1(int);
void sig3(int);
void sig4(int);
void sig5(int);
void sig7(int);
void sig8(int);
void sig10(int);
void sig11(int);
void sig12(int);
void sig14(int);
void sig16(int);
void sig24(int);
void sig25(int);
void sigSIGTERM(int);
void sigSIGPIPE(int);
void sigSIGINT(int);

// Writes the status text when SIGUSR2 asked for it since the last call;
// the command loop and the computations call it where they may write.
void check_status_request();
// The status text itself.
void print_status();

void officiel_banner();
void display_stats_coef(List_DMP__BigDexp__VGF l);
void display_stats(List_DMP__BigDexp__VGF l);

// The same statistics over the lists of any polynomial instance (Ops its
// Dmp); the coefficient sizes come from the instance's `size` and
// `estime_log`.
template <class Ops>
void display_stats_coef_of(typename Ops::List l) {
  Output("#C Stat size coefs: ");
  for (; l != nullptr; l = l->_rest) Output("%u ", static_cast<unsigned>(size(l->_first)));
  Output("\n");
}

template <class Ops>
void display_stats_of(typename Ops::List l) {
  unsigned longest = 0;
  for (typename Ops::List c = l; c != nullptr; c = c->_rest) {
    const unsigned n = static_cast<unsigned>(Ops::Pool::size(c->_first));
    if (n > longest) longest = n;
  }
  Output("Statistiques:\n");
  Output("  Nombre de polynomes %u\n", static_cast<unsigned>(Ops::Lists::Pool::size(l)));
  Output("  Longueur du plus grand polynome %u\n", longest);
  Output("  Taille du plus grand entier %u\n", l != nullptr ? static_cast<unsigned>(size(l)) : 0u);
  Output("  log du plus grand entier %f\n", static_cast<double>(static_cast<float>(l != nullptr ? estime_log(l) : 0.0)));
}

extern FILE* open_pipe;
FILE* more_pipe();
int close_pipe();
