/*
 * Turns signals into messages, flags or the end of the process, and holds the status text, banner,
 * statistics and pager of the server. Handlers share three atomics with normal code: the
 * descriptor they write to, the pending status request and the pager flag. Formatted printing is
 * kept out of them: a status request only sets its flag, and check_status_request, hooked to the
 * safe points by trap_signals, prints later. The pager flag must cover the whole life of the pipe,
 * since it decides whether SIGPIPE ends the run.
 */
#include "src/server/signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/child_pipe.h"
#include "admin/files.h"
#include "admin/options.h"
#include "admin/written_files.h"
#include "src/server/flags.h"
#include "admin/report.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"

// Null while no pager is open; close_pipe relies on this.
FILE* open_pipe;

namespace {

// Standard output until trap_signals first calls follow_log_stream.
std::atomic<int> signal_fd{1};
std::atomic<bool> status_requested{false};
// Kept beside open_pipe because the SIGPIPE handler reads it, and an atomic can be read there at
// any moment.
std::atomic<bool> pager_open{false};

// --- inside the handlers: write(2) and _exit only ---------------------------

void put(int fd, const char* s) {
  // A write may take only part of the text, so the loop goes on with the rest. An error or a zero
  // count drops the remainder, since a handler has nowhere to report it.
  size_t n = std::strlen(s);
  while (n > 0) {
    const ssize_t w = write(fd, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<size_t>(w);
  }
}

void signal_message(int fd, const char* prefix, const char* name) {
  put(fd, prefix);
  put(fd, "server received signal ");
  put(fd, name);
  put(fd, " !\n");
}

// The end of a run by a signal: the result files not complete yet never
// take their name.
[[noreturn]] void signal_end(int status) {
  remove_pending_files();
  // _exit runs no exit handlers and flushes no stdio buffers; the signal may have interrupted code
  // that was changing them.
  _exit(status);
}

[[noreturn]] void fatal_signal(const char* name) {
  signal_message(signal_fd.load(), "#error (fatal): ", name);
  signal_end(3);
}

// --- installation -------------------------------------------------------------

struct Installed {
  int signo;
  void (*handler)(int);
  bool on_alternate_stack;
};

// In the order of installation.  SIGEMT does not exist on this platform.
constexpr Installed HANDLERS[] = {
    {SIGUSR1, register_inter, false}, {SIGUSR2, info_inter, false}, {SIGHUP, sig1, false},
    {SIGQUIT, sig3, false},           {SIGILL, sig4, true},         {SIGTRAP, sig5, false},
    {SIGSYS, sig12, false},           {SIGURG, sig16, false},       {SIGXCPU, sig24, false},
    {SIGXFSZ, sig25, false},          {SIGFPE, sig8, true},         {SIGBUS, sig10, true},
    {SIGSEGV, sig11, true},           {SIGALRM, sig14, false},      {SIGTERM, sigSIGTERM, false},
    {SIGPIPE, sigSIGPIPE, false},     {SIGINT, sigSIGINT, false},
};

// A stack of its own for the crash handlers, so that a stack overflow is
// still reported.
void alternate_stack() {
  // Static because the system uses this memory long after the function has returned. It is 65536
  // bytes and serves only the thread that made the call.
  static char stack[1 << 16];
  stack_t ss{};
  ss.ss_sp = stack;
  ss.ss_size = sizeof stack;
  sigaltstack(&ss, nullptr);
}

}  // namespace

void trap_signals() {
  // Done before the handlers are installed, so that even the first message goes to the log's
  // descriptor.
  follow_log_stream();
  safe_point_hook = &check_status_request;
  alternate_stack();
  for (const Installed& h : HANDLERS) {
    struct sigaction sa {};
    sa.sa_handler = h.handler;
    // With an empty mask, a different signal may interrupt a running handler; the handler's own
    // signal stays blocked unless SA_NODEFER is set.
    sigemptyset(&sa.sa_mask);
    // SA_RESTART resumes a system call such as a blocking read after a handler returns, so that
    // SIGUSR1 or SIGUSR2 does not look like an input error.
    sa.sa_flags = SA_RESTART | (h.on_alternate_stack ? SA_ONSTACK : 0);
    // The interrupt keeps the default action once the files are removed.
    if (h.signo == SIGINT) sa.sa_flags |= SA_RESETHAND | SA_NODEFER;
    sigaction(h.signo, &sa, nullptr);
  }
}

// The number is looked up here, in normal code, so that handlers need not touch the stream itself.
void follow_log_stream() { signal_fd.store(log_output != nullptr ? fileno(log_output) : 2); }

void register_inter(int) { want_interupt.store(TRUE); }
void info_inter(int) { status_requested.store(true); }
void sig1(int) { signal_message(signal_fd.load(), "#C Warning: ", "SIGHUP"); }
void sig3(int) { fatal_signal("SIGQUIT"); }
void sig4(int) { fatal_signal("SIGILL"); }
void sig5(int) { fatal_signal("SIGTRAP"); }
void sig7(int) { fatal_signal("SIGEMT"); }
void sig8(int) { fatal_signal("SIGFPE"); }
void sig10(int) { fatal_signal("SIGBUS"); }
void sig11(int) { fatal_signal("SIGSEGV"); }
void sig12(int) { fatal_signal("SIGSYS"); }
void sig14(int) { fatal_signal("SIGALRM"); }
void sig16(int) { fatal_signal("SIGURG"); }
void sig24(int) { fatal_signal("SIGXCPU"); }
void sig25(int) { fatal_signal("SIGXFSZ"); }

// A run that is ended is no success: the fatal line tells a reader of the
// output that it is not complete, and the status is 128 + the signal.
void sigSIGTERM(int) {
  const int fd = signal_fd.load();
  if (!want_quiet) put(fd, "Exit serveur \n");
  signal_message(fd, "#error (fatal): ", "SIGTERM");
  // SIGTERM is 15, so the status is 143.
  signal_end(128 + SIGTERM);
}

void sigSIGINT(int) {
  remove_pending_files();
  // The default action was restored on entry and the signal is not blocked, so this ends the
  // process at once and the parent sees a death by SIGINT.
  raise(SIGINT);
}

void sigSIGPIPE(int) {
  if (pager_open.load()) return;  // the write fails with EPIPE instead
  const int fd = signal_fd.load();
  signal_message(fd, "#error (fatal): ", "SIGPIPE");
  // The log may itself be the closed pipe, in which case the first message was lost; standard
  // error gets a copy unless it is the log.
  if (fd != 2) signal_message(2, "#error (fatal): ", "SIGPIPE");
  signal_end(3);
}

// --- status text ----------------------------------------------------------------

void check_status_request() {
  // Reading and clearing are one step: several requests before a safe point give one text, and one
  // that arrives while printing is kept for the next call.
  if (status_requested.exchange(false)) print_status();
}

void print_status() {
  Inform("Info sur le serveur: ");
  Date();
  Inform("\n  coef=VGF, ordre=BigDexp, methode=SUCRE\n");
  if (SUCRE__DMP__BigDexp__VGF_handler != nullptr) SUCRE__DMP__BigDexp__VGF_handler();
  if (handler_inter != nullptr)
    handler_inter();
  else
    Inform("   aucune autre info disponible (USR1 pour essayer d'interompre)\n");
  Flush();
}

// --- banner and statistics ---------------------------------------------------------

void officiel_banner() {
  Output("#C *** Tov %s (%u) (%s) ***\n", "4.0", server_build().number, "see the README for contact");
  Output("#C  %s\n", "Tov is maintained by its developers");
}

void display_stats_coef(List_DMP__BigDexp__VGF l) { display_stats_coef_of<DMP__BigDexp__VGF_Ops>(l); }

void display_stats(List_DMP__BigDexp__VGF l) { display_stats_of<DMP__BigDexp__VGF_Ops>(l); }

// --- pager -----------------------------------------------------------------------------

FILE* more_pipe() {
  for (const char* candidate : {"less", "more", "/usr/bin/less", "/usr/bin/more"}) {
    // A path with a leading slash is taken as it stands; a bare name is looked up first.
    const std::string path = candidate[0] == '/' ? std::string(candidate) : which_command(candidate);
    if (access(path.c_str(), X_OK) != 0) continue;
    const char* argv[] = {path.c_str(), nullptr};
    // Set before the child starts, so that a pager which quits at once cannot end the server;
    // cleared again below if the start fails.
    pager_open.store(true);
    if (FILE* f = open_child_pipe(argv, 'w')) {
      open_pipe = f;
      return f;
    }
    pager_open.store(false);
  }
  Fatal("Help file not correctly installed: cannot find more or less\n");
}

int close_pipe() {
  if (open_pipe == nullptr) return 0;
  const int status = close_stream(open_pipe);
  open_pipe = nullptr;
  // Cleared only after the close, which may still write buffered text to a pager that has already
  // quit.
  pager_open.store(false);
  return status;
}
