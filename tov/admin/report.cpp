/*
 * Writes messages to the global log and error streams, ends a computation on a fatal error, closes
 * the global streams and keeps the time totals. The message functions write to whatever
 * `log_output` holds at that moment, so `switch_Output` redirects them and a null stream drops
 * their text. `library_mode` decides where `Fatal` leads: to an exception that `Tov_catch_fatal`
 * turns into a handler call through `pending_fatal_text`, or to the timing summary, `close_file`
 * and the end of the process. Mode and handlers have to be set before the first error that should
 * use them.
 */
#include "admin/report.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "admin/options.h"
#include "platform/child_pipe.h"
#include "platform/cpu_clock.h"

namespace {

bool Fatal_loop = false;
bool library_mode = false;
Tov_Fatal_Handler fatal_handler = nullptr;

float total_serveur = 0;
// The total as it stood before the latest `add_serveur`, not the latest amount itself.
float last_serv = 0;

void vwrite(FILE* stream, const char* format, va_list ap) {
  if (stream == nullptr) return;
  std::vfprintf(stream, format, ap);
  std::fflush(stream);
}

void vwrite_prefixed(const char* prefix, const char* format, va_list ap) {
  if (log_output == nullptr) return;
  std::fputs(prefix, log_output);
  vwrite(log_output, format, ap);
}

// The error stream is set by every start-up path; before that, the
// process's own standard error.
FILE* error_stream() { return tov_stderr != nullptr ? tov_stderr : stderr; }

// GNU and POSIX strerror_r differ in their result; both fill or return the
// text.
[[maybe_unused]] const char* error_text(int result, const char* buffer) {
  return result == 0 ? buffer : "Unknown error";
}
[[maybe_unused]] const char* error_text(const char* result, const char*) { return result; }

}  // namespace

void Output(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  vwrite(log_output, format, ap);
  va_end(ap);
}

void Outputc(char c) {
  if (log_output == nullptr) return;
  std::fputc(c, log_output);
  std::fflush(log_output);
}

void Flush() {
  if (log_output != nullptr) std::fflush(log_output);
}

void Inform(const char* text) {
  if (want_quiet || log_output == nullptr || text == nullptr) return;
  std::fputs(text, log_output);
  std::fflush(log_output);
}

void Stderr(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  vwrite(error_stream(), format, ap);
  va_end(ap);
}

void Warning(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  vwrite_prefixed("#C Warning: ", format, ap);
  va_end(ap);
}

void Erreur(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  vwrite_prefixed("Error: ", format, ap);
  va_end(ap);
}

void Perror(const char* format, ...) {
  // Taken before any other call, since the formatting and output below may change errno.
  int saved = errno;
  char buffer[512];
  buffer[0] = '\0';
  const char* text = error_text(strerror_r(saved, buffer, sizeof buffer), buffer);
  if (log_output != nullptr) {
    va_list ap;
    va_start(ap, format);
    std::vfprintf(log_output, format, ap);
    va_end(ap);
    std::fprintf(log_output, " : %s\n", text);
    std::fflush(log_output);
  }
  errno = 0;
}

void Fatal(const char* format, ...) {
  // `_exit` runs no atexit handlers, so the temporary files of pending results stay on disk in
  // this case.
  if (Fatal_loop && !library_mode) _exit(5);  // at once, printing nothing
  // Set before anything is written: a fatal error raised while writing the
  // message is the nested case above.
  Fatal_loop = true;

  char small[1024];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(small, sizeof small, format, ap);
  va_end(ap);
  std::string text;
  // `n` is the full length without the terminator: 1023 characters still fit in `small`, 1024 do
  // not and are formatted again into `text`. The first pass used up `ap`, hence the second
  // `va_start`. A negative `n` (formatting failed) leaves the text empty.
  if (n >= 0 && static_cast<size_t>(n) >= sizeof small) {
    text.resize(static_cast<size_t>(n));
    va_start(ap, format);
    std::vsnprintf(text.data(), text.size() + 1, format, ap);
    va_end(ap);
  } else if (n >= 0) {
    text.assign(small, static_cast<size_t>(n));
  }

  if (log_output != nullptr) {
    std::fputs("#error (fatal): ", log_output);
    std::fputs(text.c_str(), log_output);
    std::fflush(log_output);
  }

  if (library_mode) {
    // A later host call must be able to report its own errors.
    Fatal_loop = false;
    throw Tov_Fatal_Error(text);
  }
  // Must come before `close_file`, which may set `log_output` to null and so silence the summary.
  last_info();
  close_file();
  // Runs the atexit handlers, among them the one that removes unfinished result files once such a
  // file has been created.
  std::exit(3);
}

namespace {
Tov_Unlucky_Prime_Handler unlucky_prime_handler = nullptr;
}  // namespace

void Tov_set_unlucky_prime_handler(Tov_Unlucky_Prime_Handler handler) { unlucky_prime_handler = handler; }
Tov_Unlucky_Prime_Handler Tov_unlucky_prime_handler() { return unlucky_prime_handler; }

void Unlucky_prime(UI32 prime, bool proven, const char* format, ...) {
  char text[256];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  // Passed through "%s" because the text is already formatted and may hold percent signs. `Fatal`
  // does not return, so the throw below is reached only in library mode with a handler set. Texts
  // beyond 255 characters are cut.
  if (unlucky_prime_handler == nullptr || !library_mode) Fatal("%s", text);
  throw Tov_Unlucky_Prime(prime, proven, text);
}

void Tov_set_library_mode(bool on) { library_mode = on; }
bool Tov_library_mode() { return library_mode; }
void Tov_set_fatal_handler(Tov_Fatal_Handler handler) { fatal_handler = handler; }
Tov_Fatal_Handler Tov_fatal_handler() { return fatal_handler; }

std::string& tov_detail::pending_fatal_text() {
  static std::string text;
  return text;
}

// Needs a registered handler: `Tov_catch_fatal` rethrows instead of coming here when there is
// none.
void tov_detail::call_fatal_handler() {
  fatal_handler(pending_fatal_text().c_str());
  // The handler's contract is not to return; if it does, there is no
  // result to give back to the caller.
  std::fputs("fatal-error handler returned\n", error_stream());
  std::abort();
}

// Swaps the two streams, so a second call restores the first state.
void switch_Output() {
  FILE* t = log_output;
  log_output = remember_log_output;
  remember_log_output = t;
}

void last_info() {
  if (!want_time) return;
  Output("\n     Total Time: Central TOV: %.2f sec + Serveurs: %.2f sec\n", delay(), delay_serveur());
  how_much_BigNum_I();
  how_much_GC();
}

int how_much_BigNum_I() { return 0; }
void how_much_GC() {}
void close_all_bus() {}

namespace {
// Closes a stream and forgets it, so that nothing writes to it afterwards.
void close_and_forget(FILE*& stream) {
  if (stream == nullptr) return;
  // `stream` is usually one of the globals cleared below and would read as null afterwards, so the
  // handle is kept in `s` for the close. Clearing every global that shares it keeps a later call
  // from closing the same stream twice.
  FILE* s = stream;
  if (log_output == s) log_output = nullptr;
  if (remember_log_output == s) remember_log_output = nullptr;
  if (axiom_output == s) axiom_output = nullptr;
  if (lisp_file == s) lisp_file = nullptr;
  if (dralo_output == s) dralo_output = nullptr;
  if (file == s) file = nullptr;
  stream = nullptr;
  close_stream(s);
}
}  // namespace

void close_file() {
  if (!interactive) close_and_forget(file);
  // With two different streams the log is closed only under `want_log`, `axiom_output` in either
  // case. When both are the same stream, one close clears both.
  if (log_output != axiom_output) {
    if (want_log) close_and_forget(log_output);
    close_and_forget(axiom_output);
  } else if (log_output != nullptr && fileno(log_output) >= 0) {
    close_and_forget(log_output);
  }
  close_and_forget(lisp_file);
  close_and_forget(dralo_output);
  close_all_bus();
}

void show_help(const char*) {}

float delay() { return static_cast<float>(cpu_seconds()); }

// The fraction of a tick is dropped: at 100 ticks per second, 2.509 s gives 250.
unsigned ticks() { return static_cast<unsigned>(cpu_seconds() * static_cast<double>(sysconf(_SC_CLK_TCK))); }

float in_seconds(unsigned t) {
  return static_cast<float>(static_cast<double>(t) / static_cast<double>(sysconf(_SC_CLK_TCK)));
}

float child_delay() { return static_cast<float>(cpu_seconds(Cpu_Of::children)); }

unsigned processSize() { return 0; }

// After amounts of 1.5 and then 2.0, `last_serv` is 1.5 and the total 3.5, so `last_serveur` gives
// 2.0.
void add_serveur(float t) {
  last_serv = total_serveur;
  total_serveur += t;
}
float delay_serveur() { return total_serveur; }
float last_serveur() { return total_serveur - last_serv; }

void show_date(FILE* stream) {
  if (stream == nullptr) return;
  char buffer[1001];
  std::time_t now = std::time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  size_t n = std::strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S", &local);
  // `strftime` returns 0 and leaves the buffer unspecified when the text does not fit; this then
  // makes it an empty string.
  buffer[n] = '\0';
  std::fputs(buffer, stream);
}

void Date() { show_date(log_output); }

void (*safe_point_hook)() = nullptr;
