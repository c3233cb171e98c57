// Host boundary shared by both plug-in libraries.
#include "host_common.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

#include "api.h"
#include "integers_bracket.h"
#include "messages.h"
#include "symbolic.h"

namespace quarn {
// Passes engine messages and errors to the host, checks call arguments and turns finished
// computations into host values. The error helpers and argument checks read the kernel handle from
// Tesk_kernel, so an entry must store it before calling them. The table base and its count
// global_nb carry polynomials from one entry to the next. An interrupt travels through the
// engine's stop flag: the signal handler sets it, and finish_compute or quarn_tst clears it.
inline namespace QUARN_NS {

TeskKernel Tesk_kernel = nullptr;
// Negative until an init or a computation sets it; take_inputs reads that as no inputs.
I32 global_nb = -1;
int verb_info = 1;
int current_debug = 0;
FILE* log_output = nullptr;
DpolHead* base[kMaxiBase];

namespace {
int line_counter = 0;
}

// In mode 1, pieces without a newline are counted, and a line break goes out before a piece that
// holds "]" or is the eleventh: ten short pieces share the first line and the eleventh opens the
// next.
void info_Tesk(const char* text) {
  TeskKernel k = Tesk_kernel;
  if (!k) {
    std::fputs(text, stderr);
    return;
  }
  switch (verb_info) {
    case 1:
      if (std::strchr(text, '\n')) {
        line_counter = 0;
      } else {
        line_counter++;
        if (std::strchr(text, ']') || line_counter >= 11) {
          TeskPrintf(k, "\n");
          line_counter = 0;
        }
      }
      TeskPrintf(k, "%s", text);
      break;
    case 2:
      TeskUserInfo(k, 1, "quarn", text);
      break;
    case 3:
      std::fputs(text, stderr);
      std::fflush(stderr);
      break;
    case 4:
      TeskPrintf(k, "%s", text);
      break;
    default:
      break;
  }
}

void error_Tesk(const char* text) {
  memo_reset_mp_set_memory_functions();
  TeskKernel k = Tesk_kernel;
  if (!k) {
    std::fputs(text, stderr);
    std::fflush(stderr);
    std::exit(5);
  }
  // The text is an argument of "%1", not the format itself, so a percent sign in it is not read as
  // a placeholder.
  TeskRaiseError1(k, "%1", ToTeskString(k, text));
}

// One write, as a signal handler may.
void catch_sigint(int) {
  static const char text[] = "Interrupt !\n";
  ssize_t r = write(STDERR_FILENO, text, sizeof text - 1);
  (void)r;
  QUARN(stop_immediately) = 1;
}

void internal_quarn_tst() { std::signal(SIGINT, catch_sigint); }

// The buffer is static, so the next call overwrites the text; ctime_r ends it with a newline.
const char* my_time() {
  static char buf[64];
  std::time_t now = std::time(nullptr);
  ctime_r(&now, buf);
  return buf;
}

double my_cpu() { return QUARN(cpu)(); }

UI32 QUARN(nb_terms_maxi)(DpolHead* const* polys, UI32 k, UI32* max) {
  *max = 0;
  if (k == 0) return 0;
  for (UI32 i = 0; i < k; i++)
    if (polys[i]->nb_terms > *max) *max = polys[i]->nb_terms;
  return polys[0]->nb_terms;
}

void host_error(const char* msg) {
  memo_reset_mp_set_memory_functions();
  TeskRaiseError(Tesk_kernel, msg);
}
void host_error1(const char* msg, TeskObj a) {
  memo_reset_mp_set_memory_functions();
  TeskRaiseError1(Tesk_kernel, msg, a);
}
void host_error2(const char* msg, TeskObj a, TeskObj b) {
  memo_reset_mp_set_memory_functions();
  TeskRaiseError2(Tesk_kernel, msg, a, b);
}

void expect_args(TeskObj args, int n) {
  if (TeskNumArgs(args) != n) host_error1("%-1 arguments expected", ToTeskInteger(Tesk_kernel, n));
}

I32 integer_arg(TeskObj args, int i) {
  TeskObj v = TeskArg(args, i);
  if (!IsTeskInteger32(Tesk_kernel, v))
    host_error2("integer expected for %-1 argument, instead got %2", ToTeskInteger(Tesk_kernel, i),
                v ? v : ToTeskNULL(Tesk_kernel));
  return TeskToInteger32(Tesk_kernel, v);
}

// Bounds are inclusive pairs: 1..3 by 0..4 gives 3 * 5 = 15. An empty dimension makes the product
// 0, and an array without dimensions counts as 0 too.
std::size_t rtable_elements(TeskObj v) {
  TeskRTableSettings s;
  RTableGetSettings(Tesk_kernel, &s, v);
  std::size_t n = 1;
  for (int d = 0; d < s.num_dims; d++) {
    long long len = (long long)s.bounds[2 * d + 1] - s.bounds[2 * d] + 1;
    n *= len > 0 ? (std::size_t)len : 0;
  }
  return s.num_dims > 0 ? n : 0;
}

I32* int32_array_arg(TeskObj args, int i, std::size_t need, const char* what) {
  TeskObj v = TeskArg(args, i);
  if (!IsTeskRTable(Tesk_kernel, v)) host_error("rtable expected for parameter 1");
  TeskRTableSettings s;
  RTableGetSettings(Tesk_kernel, &s, v);
  if (s.data_type != TESK_RTABLE_INTEGER32) host_error("integer[4] rtable expected for parameter 1");
  if (rtable_elements(v) < need) {
    char msg[160];
    std::snprintf(msg, sizeof msg, "%s: the array holds %zu integers, %zu needed", what, rtable_elements(v), need);
    host_error1("%1", ToTeskString(Tesk_kernel, msg));
  }
  return static_cast<I32*>(RTableDataBlock(Tesk_kernel, v));
}

// Results stay in base, and global_nb records how many. The three names are assigned before the
// stop flag is looked at, so they receive values even when -2 is returned.
TeskObj finish_compute(TeskKernel k, TeskObj args, double time, UI32 count, bool report_interrupt) {
  UI32 max = 0;
  UI32 first = QUARN(nb_terms_maxi)(base, count, &max);
  global_nb = (I32)count;
  TeskAssign(k, TeskArg(args, 1), ToTeskFloat(k, time));
  TeskAssign(k, TeskArg(args, 2), ToTeskInteger(k, first));
  TeskAssign(k, TeskArg(args, 3), ToTeskInteger(k, count));
  if (report_interrupt && QUARN(stop_immediately)) {
    QUARN(stop_immediately) = 0;
    return ToTeskInteger(k, -2);
  }
  return ToTeskInteger(k, max);
}

// A name is built on first use and then left unchanged, which keeps the c_str pointers valid
// across calls. Names past kMaxVariables are not produced.
const char* const* variable_names(UI32 n) {
  static std::string* names = new std::string[kMaxVariables];
  static const char** ptrs = new const char*[kMaxVariables];
  for (UI32 i = 0; i < n && i < kMaxVariables; i++) {
    if (names[i].empty()) {
      names[i] = 'x';
      names[i] += std::to_string(i + 1);
    }
    ptrs[i] = names[i].c_str();
  }
  return ptrs;
}

}  // namespace QUARN_NS
}  // namespace quarn

using namespace quarn;

QUARN_ENTRY TeskObj quarn_debug(TeskKernel k, TeskObj args) {
  TeskKernel saved = Tesk_kernel;
  Tesk_kernel = k;
  expect_args(args, 1);
  I32 level = integer_arg(args, 1);
  Tesk_kernel = saved;
  int previous = current_debug;
  current_debug = level;
  QUARN(debug)(level);
  return ToTeskInteger(k, previous);
}

QUARN_ENTRY TeskObj quarn_scheduler(TeskKernel k, TeskObj) {
  Tesk_kernel = k;
  return ToTeskInteger(k, QUARN(scheduler)());
}

QUARN_ENTRY TeskObj quarn_internal_version(TeskKernel k, TeskObj) {
  Tesk_kernel = k;
  return ToTeskInteger(k, kQuarnVersion);
}

QUARN_ENTRY TeskObj quarn_receive_monom(TeskKernel k, TeskObj) { return ToTeskNULL(k); }

QUARN_ENTRY TeskObj quarn_tst(TeskKernel k, TeskObj) {
  Tesk_kernel = k;
  internal_quarn_tst();
  long v = 7;
  // v grows by one per pass, so an interrupt after three passes returns 10; a flag already set on
  // entry returns 7 at once.
  while (!QUARN(stop_immediately)) {
    ToTeskInteger(k, v++);
    usleep(1000);
  }
  QUARN(stop_immediately) = 0;
  return ToTeskInteger(k, v);
}
