// A host session: loads a plug-in library as the host does and drives one
// computation through its entry points.
#ifndef TESK_SESSION_H
#define TESK_SESSION_H

#include <functional>
#include <string>
#include <vector>

#include "tesk/polyfile.h"
#include "tesk/teskc.h"

namespace tesk {

struct HostError : std::runtime_error {
  explicit HostError(const std::string& m) : std::runtime_error(m) {}
};

struct RunOptions {
  std::string mode = "QUARN_COMPUTE_GBASIS";
  int batch = 8;         // first batch of primes
  int verbose = 0;       // the host's verbosity for engine messages
  bool record = false;   // a replay record of the computation, closed when it ends
  bool elim = false;     // restrict the basis to the second block
  bool display = false;  // also have the plug-in print the results in its own display form
  int nb = 0;            // the count of the kinds that take one (normal-form targets, localising polynomials)
  bool hilbert = false;  // after the basis, its Hilbert numerator and dimension + 2 (quarn_hilbert_compute)
  // When set, each result is handed over here as soon as it is received and
  // RunResult::basis stays empty, so that a large basis is never held whole.
  std::function<void(Poly&)> on_result;
};

struct RunResult {
  std::vector<Poly> basis;
  double time = 0;
  long first = 0, count = 0, max_terms = 0;  // max_terms is -2 after an interrupt
  std::string display;                       // with RunOptions::display: the results as the plug-in prints them
  std::string record;                        // with RunOptions::record: the path of the replay record written
};

class Session {
 public:
  // Loads the plug-in (a path to the shared library).
  explicit Session(const std::string& plugin);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  TeskKernel kernel() const { return kernel_; }
  // Calls an entry by name with the given arguments; host errors throw HostError.
  TeskObj call(const char* entry, const std::vector<TeskObj>& args);
  // Runs a call of a plain function of the plug-in inside the host's error
  // trap (host errors throw HostError).
  void call_plain(const std::function<void()>& f);
  void* symbol(const char* name) const;
  // Console text printed by the plug-in since the last call of take_console.
  std::string take_console();
  // Console text goes straight to standard error instead of being kept.
  void echo_console(bool on) { echo_ = on; }

  RunResult run(const System& sys, const RunOptions& opt);

  TeskObj integer(long v);
  TeskObj int32_array(const std::vector<int32_t>& data, int rows, int cols);

 private:
  RunResult compute(const RunOptions& opt);
  std::string close_record();
  RunResult run_integers(const System& sys, const RunOptions& opt);
  RunResult run_prime_field(const System& sys, const RunOptions& opt);
  std::string plugin_display(const std::vector<std::string>& vars);
  void* handle_;
  TeskKernel kernel_;
  std::string console_;
  bool echo_ = false;
  static void on_console(void* self, const char* text);
};

// The plug-in library for a field (0: the integer build) next to the
// running program (../lib/ from its directory), or in QUARN_PLUGIN_DIR.
std::string plugin_path(unsigned long field);

}  // namespace tesk

#endif
