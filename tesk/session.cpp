/*
 * Drives a plug-in library through entry points looked up by name. A run marks a scope, takes the
 * integer or the prime-field path by the system's field, and there initialises the engine, sends
 * the input polynomials, computes, and receives the results by index. The integer path moves data
 * in host arrays through call, the prime-field path in plain int buffers through call_plain; both
 * turn a raised host error into a HostError. Results must be received in order from 0, as compute
 * gives the term count of the first and each receive that of the next.
 */
#include "tesk/session.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

namespace tesk {

namespace {

// Gives the magnitude as 32-bit limbs, lowest first; the sign is dropped and must be sent apart.
// For -(2^32 + 5), 33 bits, the buffer gets 3 slots, mpz_export writes 2, and the result is {5,
// 1}. Zero gives an empty vector.
std::vector<uint32_t> limbs32(const mpz_class& z) {
  std::vector<uint32_t> w((mpz_sizeinbase(z.get_mpz_t(), 2) + 31) / 32 + 1, 0);
  std::size_t count = 0;
  if (z != 0) mpz_export(w.data(), &count, -1, 4, 0, 0, z.get_mpz_t());
  w.resize(count);
  return w;
}

// Without a callback p is moved from, so the caller must not read it afterwards.
void keep_result(RunResult& res, const RunOptions& opt, Poly& p) {
  if (opt.on_result)
    opt.on_result(p);
  else
    res.basis.push_back(std::move(p));
}

// An unassigned name reads as 0. The value passes through a double, so integers are exact up to
// 2^53.
long name_value(TeskKernel k, TeskObj name) {
  TeskObj v = TeskNameValue(k, name);
  return v ? (long)TeskToFloat64(k, v) : 0;
}

// The prime-field build keeps exponents in 8-bit slots: exponents and total
// degrees of at most 127.
constexpr int kPrimeFieldMaxDegree = 127;

// Why the prime-field plug-in refused a polynomial, when the polynomial
// shows it ("" otherwise): every exponent counts, and the degree of the
// terms that do not vanish modulo p.
std::string refusal(const Poly& q, const std::vector<std::string>& vars, unsigned long p) {
  long degree = 0;
  for (const Term& t : q) {
    long d = 0;
    for (std::size_t j = 0; j < t.exps.size(); j++) {
      if (t.exps[j] > kPrimeFieldMaxDegree)
        return "its exponent " + std::to_string(t.exps[j]) + " of " + vars[j] + " is above " +
               std::to_string(kPrimeFieldMaxDegree) + ", the largest exponent of the prime-field build";
      d += t.exps[j];
    }
    // A term that vanishes modulo p adds no degree, though its exponents were checked above. With
    // p = 7, 14*x^100*y^100 is not held against the polynomial, while 14*x^200 is.
    if (mpz_class(t.coef % p) != 0 && d > degree) degree = d;
  }
  if (degree > kPrimeFieldMaxDegree)
    return "its total degree " + std::to_string(degree) + " is above " + std::to_string(kPrimeFieldMaxDegree) +
           ", the largest degree of the prime-field build";
  return "";
}

}  // namespace

std::string plugin_path(unsigned long field) {
  const char* lib = field ? "libquarn_modp.so" : "libquarn_int.so";
  if (const char* dir = std::getenv("QUARN_PLUGIN_DIR")) return std::string(dir) + "/" + lib;
  char exe[PATH_MAX];
  // readlink writes no terminator, so one byte is held back for the zero stored below.
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string dir = ".";
  if (n > 0) {
    exe[n] = 0;
    dir = exe;
    // A program at /opt/q/bin/tesk-run gives /opt/q/bin/../lib/ plus the library name; if the link
    // cannot be read, the path starts from the current directory.
    dir = dir.substr(0, dir.rfind('/'));
  }
  return dir + "/../lib/" + lib;
}

Session::Session(const std::string& plugin) : handle_(nullptr), kernel_(nullptr) {
  // RTLD_NOW makes an unresolved function fail here and not in the middle of a computation.
  // RTLD_LOCAL keeps the library's names to itself, which matters because both builds export
  // entries such as quarn_gbasis_init.
  handle_ = dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) throw HostError(std::string("cannot load ") + plugin + ": " + dlerror());
  kernel_ = TeskNewKernel();
  // The kernel keeps this address for its console calls, so a session must stay where it was
  // built; the deleted copy operations enforce that.
  TeskSetConsole(kernel_, on_console, this);
}

// The plug-in stays loaded, as in the host: its memory is the process's.
Session::~Session() {
  if (kernel_) TeskFreeKernel(kernel_);
}

void Session::on_console(void* self, const char* text) {
  auto* s = static_cast<Session*>(self);
  if (s->echo_) {
    std::fputs(text, stderr);
    std::fflush(stderr);
  } else {
    s->console_.append(text);
  }
}

void* Session::symbol(const char* name) const { return dlsym(handle_, name); }

std::string Session::take_console() {
  std::string s;
  s.swap(console_);
  return s;
}

// Looks the entry up on each call and passes the arguments as a sequence with positions from 1.
// The returned value belongs to the kernel and lasts until its scope is released.
TeskObj Session::call(const char* entry, const std::vector<TeskObj>& args) {
  auto fn = reinterpret_cast<TeskExternalEntry>(symbol(entry));
  if (!fn) throw HostError(std::string("the plug-in has no entry ") + entry);
  TeskObj seq = TeskNewSequence(kernel_, (int)args.size());
  for (std::size_t i = 0; i < args.size(); i++) TeskSequenceSet(kernel_, seq, (int)i + 1, args[i]);
  TeskObj r;
  if (TeskCallExternal(kernel_, fn, seq, &r)) throw HostError(TeskLastError(kernel_));
  return r;
}

TeskObj Session::integer(long v) { return ToTeskInteger(kernel_, v); }

// With cols 0 the array is a vector 1..rows, otherwise a rows by cols matrix; data must hold that
// many values. As foreign is 0, the host copies them, so the const_cast leads to no write into
// data. Empty data gives a zero-filled array.
TeskObj Session::int32_array(const std::vector<int32_t>& data, int rows, int cols) {
  TeskRTableSettings s;
  RTableGetDefaults(kernel_, &s);
  s.data_type = TESK_RTABLE_INTEGER32;
  if (cols > 0) {
    s.num_dims = 2;
    s.bounds[0] = 1;
    s.bounds[1] = rows;
    s.bounds[2] = 1;
    s.bounds[3] = cols;
  } else {
    s.num_dims = 1;
    s.bounds[0] = 1;
    s.bounds[1] = rows;
  }
  s.foreign = 0;
  return RTableCreate(kernel_, &s, data.empty() ? nullptr : const_cast<int32_t*>(data.data()), nullptr);
}

// The compute entry with the options' arguments; the time, the term count of
// the first result and the number of results come back in three names.
RunResult Session::compute(const RunOptions& opt) {
  TeskObj tname = TeskNewName(kernel_, "t"), fname = TeskNewName(kernel_, "first"),
          nname = TeskNewName(kernel_, "nb");
  std::vector<TeskObj> args = {tname, fname, nname, integer(0), integer(opt.verbose), integer(opt.batch), integer(0),
                               integer(0), ToTeskString(kernel_, opt.mode.c_str()), integer(opt.nb), integer(opt.elim)};
  TeskObj r = call("quarn_gbasis_compute", args);
  // The Hilbert data of the basis just computed (its results are the inputs).
  if (opt.hilbert) r = call("quarn_hilbert_compute", args);
  RunResult res;
  // The entry's own return value carries the term maximum or a negative status. After a Hilbert
  // call it is that call's, and the names read below were handed to both calls.
  res.max_terms = TeskToInteger32(kernel_, r);
  res.time = TeskToFloat64(kernel_, TeskNameValue(kernel_, tname));
  res.first = name_value(kernel_, fname);
  res.count = name_value(kernel_, nname);
  return res;
}

// The host values a computation makes (arguments, arrays, names) are
// dropped when it ends, as a host's collector drops what nothing refers to:
// the session keeps only the results it has copied out.
RunResult Session::run(const System& sys, const RunOptions& opt) {
  std::size_t scope = TeskOpenScope(kernel_);
  try {
    RunResult r = sys.field ? run_prime_field(sys, opt) : run_integers(sys, opt);
    // Closing inside the scope lets the release below also drop the values this call makes.
    if (opt.record) r.record = close_record();
    TeskReleaseScope(kernel_, scope);
    return r;
  } catch (...) {
    TeskReleaseScope(kernel_, scope);
    throw;
  }
}

RunResult Session::run_integers(const System& sys, const RunOptions& opt) {
  int n = (int)sys.vars.size();
  call("quarn_gbasis_init", {integer(sys.n1), integer(sys.n2), integer(0), integer(opt.record)});
  for (const Poly& p : sys.polys) {
    int nt = (int)p.size();
    std::vector<std::vector<uint32_t>> limbs;
    // Width of a coefficient row: a sign slot, then as many limbs as the largest coefficient
    // needs. For 3 and -(2^32 + 5) it is 3, and the rows are 1, 3, 0 and -1, 5, 1; shorter numbers
    // are padded with zero limbs.
    std::size_t cs = 1;
    for (const Term& t : p) {
      limbs.push_back(limbs32(t.coef));
      cs = std::max(cs, limbs.back().size() + 1);
    }
    std::vector<int32_t> E((std::size_t)nt * n), Q((std::size_t)nt * cs, 0);
    for (int i = 0; i < nt; i++) {
      for (int j = 0; j < n; j++) E[(std::size_t)i * n + j] = p[i].exps[j];
      Q[(std::size_t)i * cs] = p[i].coef < 0 ? -1 : 1;
      for (std::size_t w = 0; w < limbs[i].size(); w++) Q[(std::size_t)i * cs + 1 + w] = (int32_t)limbs[i][w];
    }
    call("quarn_send_poly", {integer((long)cs), integer(n), integer(nt), int32_array(E, (int)E.size(), 0),
                             int32_array(Q, (int)Q.size(), 0)});
  }
  RunResult res = compute(opt);
  long nt = res.first;
  for (long i = 0; i < res.count; i++) {
    TeskObj next = TeskNewName(kernel_, "next");
    // At least one element is kept, so that a result without terms still has an array to pass.
    std::vector<int32_t> E((std::size_t)nt * n > 0 ? (std::size_t)nt * n : 1);
    // The host array is a copy of E, so the exponents the plug-in writes are read back from its
    // data block below, not from E.
    TeskObj Earr = int32_array(E, (int)E.size(), 0);
    TeskObj m = call("quarn_receive_poly", {integer(i), integer(n), integer(nt), Earr, next});
    TeskRTableSettings s;
    RTableGetSettings(kernel_, &s, m);
    // The row width comes from the second dimension of the returned matrix, since the size of the
    // coefficients is not known beforehand.
    int L = s.bounds[3] - s.bounds[2] + 1;
    const int32_t* data = static_cast<const int32_t*>(RTableDataBlock(kernel_, m));
    const int32_t* e = static_cast<const int32_t*>(RTableDataBlock(kernel_, Earr));
    Poly p;
    for (long t = 0; t < nt; t++) {
      Term term;
      const int32_t* c = data + (std::size_t)t * L;
      // Slot 0 is the sign and the rest are limbs, lowest first, as on sending; zero padding at
      // the top does not change the number.
      std::vector<uint32_t> w(c + 1, c + L);
      mpz_import(term.coef.get_mpz_t(), w.size(), -1, 4, 0, 0, w.data());
      if (c[0] < 0) term.coef = -term.coef;
      term.exps.assign(e + (std::size_t)t * n, e + (std::size_t)(t + 1) * n);
      p.push_back(term);
    }
    keep_result(res, opt, p);
    // Each receive leaves the term count of the following result in next, so it is read only when
    // there is one.
    if (i + 1 < res.count) nt = name_value(kernel_, next);
  }
  if (opt.display) res.display = plugin_display(sys.vars);
  return res;
}

// The record the plug-in holds open is found among the process's open
// files (its name carries the time it was opened); the debug entry with
// level 0 then closes it, which ends the program it holds.
std::string Session::close_record() {
  std::string path;
  std::error_code ec;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    std::error_code lec;
    // A descriptor may be gone by the time its link is read; the error code turns that into a
    // skipped entry instead of an exception. The search has to come before the quarn_debug call,
    // as a closed file has no link here.
    std::filesystem::path target = std::filesystem::read_symlink(fd.path(), lec);
    std::string name = target.filename().string();
    if (!lec && (name.rfind("quarn_record_", 0) == 0 || name == "quarnrecord")) path = target.string();
  }
  call("quarn_debug", {integer(0)});
  return path;
}

// The results as the plug-in's own display prints them, one a line, in
// the system's variable names.
std::string Session::plugin_display(const std::vector<std::string>& vars) {
  TeskObj names = TeskListAlloc(kernel_, (int)vars.size());
  for (std::size_t j = 0; j < vars.size(); j++)
    TeskListAssign(kernel_, names, (int)j + 1, ToTeskString(kernel_, vars[j].c_str()));
  // Echo is switched off so that the display text collects in console_, and older text is thrown
  // away first so that only the display is returned. The setting is restored on the error path
  // too.
  bool echo = echo_;
  echo_ = false;
  take_console();
  try {
    call("quarn_display_results", {names});
  } catch (...) {
    echo_ = echo;
    throw;
  }
  echo_ = echo;
  return take_console();
}

namespace {
// A plain function of the plug-in runs inside the host's error trap too.
const std::function<void()>* plain_body = nullptr;
TeskObj run_plain(TeskKernel k, TeskObj) {
  (*plain_body)();
  return ToTeskNULL(k);
}
}  // namespace

// An entry takes only a kernel and a value, so the function travels through plain_body. f lives in
// the caller's frame, which a raised error does not jump over.
void Session::call_plain(const std::function<void()>& f) {
  plain_body = &f;
  TeskObj r;
  if (TeskCallExternal(kernel_, run_plain, nullptr, &r)) throw HostError(TeskLastError(kernel_));
}

RunResult Session::run_prime_field(const System& sys, const RunOptions& opt) {
  using Send = int (*)(int, int, const int*, const int*);
  using Receive = int (*)(int, int, int, int*, int*, int*);
  auto send = reinterpret_cast<Send>(symbol("quarn_send_poly"));
  auto receive = reinterpret_cast<Receive>(symbol("quarn_receive_poly"));
  if (!send || !receive) throw HostError("the plug-in has no plain transfer entries");
  int n = (int)sys.vars.size();
  long p = (long)sys.field;
  call("quarn_gbasis_init", {integer(sys.n1), integer(sys.n2), integer(0), integer(p), integer(opt.record)});
  for (std::size_t k = 0; k < sys.polys.size(); k++) {
    const Poly& q = sys.polys[k];
    std::vector<int> E, C;
    for (const Term& t : q) {
      E.insert(E.end(), t.exps.begin(), t.exps.end());
      // The remainder keeps the sign of the coefficient: -10 modulo 7 gives -3.
      mpz_class r = t.coef % p;  // the host hands over residues
      C.push_back((int)r.get_si());
    }
    int rc = 0;
    call_plain([&] { rc = send(n, (int)q.size(), E.data(), C.data()); });
    // A refusal comes back as a negative code and not as a raised host error, so it needs its own
    // check; polynomials are numbered from 1 in the message.
    if (rc < 0) {
      std::string why = refusal(q, sys.vars, sys.field);
      throw HostError("quarn_send_poly refused polynomial " + std::to_string(k + 1) + " (code " + std::to_string(rc) +
                      ")" + (why.empty() ? "" : ": " + why));
    }
  }
  RunResult res = compute(opt);
  int nt = (int)res.first;
  for (long i = 0; i < res.count; i++) {
    // The spare element keeps both buffers non-empty, so data() is a real pointer even for a
    // result without terms.
    std::vector<int> E((std::size_t)nt * n + 1), C((std::size_t)nt + 1);
    int next = nt, rc = 0;
    call_plain([&] { rc = receive((int)i, n, nt, E.data(), C.data(), &next); });
    if (rc < 0) throw HostError("quarn_receive_poly failed (code " + std::to_string(rc) + ")");
    Poly q;
    for (int t = 0; t < nt; t++) {
      Term term;
      term.coef = C[t];
      term.exps.assign(E.begin() + (std::size_t)t * n, E.begin() + (std::size_t)(t + 1) * n);
      q.push_back(term);
    }
    keep_result(res, opt, q);
    nt = next;
  }
  return res;
}

}  // namespace tesk
