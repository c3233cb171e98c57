// Reporting, fatal errors and timing of the server library.
//
// All text goes through these printf-style functions; each call flushes its
// stream so that the text stays in order with what peers and child
// processes write on the same pipes or sockets.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include "admin/tov_types.h"

#define TOV_PRINTF(f, a) __attribute__((format(printf, f, a)))

void Output(const char* format, ...) TOV_PRINTF(1, 2);
void Outputc(char c);
void Flush();
// Writes the text unchanged, unless quiet mode is on.
void Inform(const char* text);
void Stderr(const char* format, ...) TOV_PRINTF(1, 2);
// "#C Warning: " and the text; processing goes on.
void Warning(const char* format, ...) TOV_PRINTF(1, 2);
// "Error: " and the text; processing goes on.
void Erreur(const char* format, ...) TOV_PRINTF(1, 2);
// The text, then " : " and the system's text for errno; errno is reset to 0.
void Perror(const char* format, ...) TOV_PRINTF(1, 2);
// Ends the computation: see the fatal-error section below.
[[noreturn]] void Fatal(const char* format, ...) TOV_PRINTF(1, 2);

void switch_Output();
void last_info();
void close_file();
void show_help(const char* text);

// Hooks of the stand-alone server that the reporting layer calls: the
// counts of big integers (this library has none: 0) and of the collector
// with the timing summary, and the closing of the channels with the files.
// They do nothing.
int how_much_BigNum_I();
void how_much_GC();
void close_all_bus();

// Long computations call safe_point() at each step. The stand-alone server
// sets the hook to answer deferred requests there (the status text asked
// for by a signal), so that they are written while the computation runs and
// not only between commands. Null elsewhere.
extern void (*safe_point_hook)();
inline void safe_point() {
  if (safe_point_hook != nullptr) safe_point_hook();
}

// ---------------------------------------------------------------------------
// Fatal errors.
//
// Stand-alone mode (the default): "#error (fatal): " and the message on the
// log stream, the timing summary when asked, the streams closed, exit
// status 3.  A fatal error raised while one is being reported ends the
// process at once with status 5.
//
// Library mode (inside the host): the process must go on.  The message is
// still written to the log stream, then Fatal throws Tov_Fatal_Error with
// the text after the prefix.  The entry points that the engine calls run
// their body through Tov_catch_fatal, which turns the exception into a call
// of the registered handler (the engine's fatal path, which raises a host
// error and does not return).  Nothing in library mode calls exit().
//
// Fatal must not be called from code that C libraries call back into (GMP's
// memory functions): the exception may not cross C frames.

class Tov_Fatal_Error : public std::runtime_error {
 public:
  explicit Tov_Fatal_Error(const std::string& text) : std::runtime_error(text) {}
};

void Tov_set_library_mode(bool on);
bool Tov_library_mode();

// A prime of the coefficient vector that is unlucky for the request: the
// computation over the rationals does not go as it does modulo that prime
// (a coefficient that vanishes modulo it only and must be inverted, a
// minimal polynomial of lower degree there).  proven: another prime of the
// vector shows it; otherwise the vector's lone prime failed.  With the
// engine's handler registered, Unlucky_prime throws it; an entry point
// that takes it hands it to the handler and gives no result (the engine
// drops the prime and computes again), the others report it as the fatal
// error of its text.  Without a handler Unlucky_prime is Fatal.
class Tov_Unlucky_Prime : public Tov_Fatal_Error {
 public:
  Tov_Unlucky_Prime(UI32 p, bool is_proven, const std::string& text)
      : Tov_Fatal_Error(text), prime(p), proven(is_proven) {}
  UI32 prime;
  bool proven;
};
using Tov_Unlucky_Prime_Handler = void (*)(UI32 prime, I32 proven, const char* text);
void Tov_set_unlucky_prime_handler(Tov_Unlucky_Prime_Handler handler);
Tov_Unlucky_Prime_Handler Tov_unlucky_prime_handler();
[[noreturn]] void Unlucky_prime(UI32 prime, bool proven, const char* format, ...) TOV_PRINTF(3, 4);

// The engine's fatal path: receives the message text, never returns.
using Tov_Fatal_Handler = void (*)(const char* text);
void Tov_set_fatal_handler(Tov_Fatal_Handler handler);
Tov_Fatal_Handler Tov_fatal_handler();

namespace tov_detail {
// Keeps the text of the fatal error being handed to the handler, so that no
// object with a destructor is alive in the frame that the handler may leave
// by a non-local exit.
std::string& pending_fatal_text();
[[noreturn]] void call_fatal_handler();
}  // namespace tov_detail

// Runs f(); a fatal error inside it reaches the registered handler with its
// text.  Without a handler the exception goes on to the caller.
template <class F>
decltype(auto) Tov_catch_fatal(F&& f) {
  try {
    return std::forward<F>(f)();
  } catch (const Tov_Fatal_Error& e) {
    if (Tov_fatal_handler() == nullptr) throw;
    tov_detail::pending_fatal_text() = e.what();
  }
  // Outside the handler block: the exception object is gone.
  tov_detail::call_fatal_handler();
}

// ---------------------------------------------------------------------------
// Timing.

float delay();           // processor time of the process (user + system), s
unsigned ticks();        // the same in clock ticks
float in_seconds(unsigned t);
float child_delay();     // processor time of the terminated children, s
unsigned processSize();  // 0

void add_serveur(float t);  // processor time reported by another server
float delay_serveur();      // total of those times
float last_serveur();       // the amount added last

void show_date(FILE* stream);
void Date();
