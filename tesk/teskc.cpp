// The host stand-in: values, kernel, error trap and console.
#include "tesk/teskc.h"

#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A host value of one of several kinds; kind tells which of the fields below are in use. Pointers
// to other values do not own them: the kernel's list does.
struct TeskObjRec {
  enum Kind { SEQ, INTEGER, FLOAT, STRING, NAME, LIST, NUL, RTABLE, EXPR } kind;
  // INTEGER: sign and magnitude, with a read-only GMP view over them.
  int sign = 0;
  // Zero is stored as no limbs with sign 0. The view points into this vector, so set_integer_view
  // must run again after each change to it.
  std::vector<mp_limb_t> mag;
  __mpz_struct view{};
  double f = 0;
  std::string text;              // STRING, NAME
  TeskObj value = nullptr;       // NAME: its value, null when unassigned
  std::vector<TeskObj> items;    // SEQ and LIST elements, EXPR operands
  char op = 0;                   // EXPR: '+', '*', '^'
  long power = 0;                // EXPR '^'
  TeskRTableSettings settings{};
  // Points at own, or at the caller's memory for a foreign array.
  void* data = nullptr;          // RTABLE data
  std::vector<int32_t> own;      // RTABLE storage owned by the host
  explicit TeskObjRec(Kind k) : kind(k) {}
};

// Owns every value in order of creation, which lets a scope be dropped by cutting the list at a
// mark. Holding them by unique_ptr keeps their addresses fixed while the list grows. traps is a
// stack with one jump buffer for each external call in progress.
struct TeskKernelRec {
  std::vector<std::unique_ptr<TeskObjRec>> objs;
  std::vector<std::jmp_buf*> traps;
  std::string last_error;
  void (*console)(void*, const char*) = nullptr;
  void* console_ctx = nullptr;
  int info_level = 1;
  TeskObj null_value = nullptr;
};

namespace {

TeskObj make(TeskKernel k, TeskObjRec::Kind kind) {
  k->objs.push_back(std::make_unique<TeskObjRec>(kind));
  return k->objs.back().get();
}

void console_write(TeskKernel k, const char* text) {
  if (k->console)
    k->console(k->console_ctx, text);
  else
    std::fputs(text, stderr);
}

// True for magnitudes up to 2^63 - 1, so -2^63 counts as not fitting; out is left alone when the
// answer is false.
bool fits_int64(TeskObj v, long long* out) {
  if (v->mag.empty()) { *out = 0; return true; }
  if (v->mag.size() > 1 || v->mag[0] > (mp_limb_t)INT64_MAX) return false;
  long long m = (long long)v->mag[0];
  *out = v->sign < 0 ? -m : m;
  return true;
}

void set_integer_view(TeskObj v) {
  mp_size_t n = (mp_size_t)v->mag.size();
  // GMP takes the sign from the limb count: two limbs with sign -1 are passed as -2. No limbs are
  // copied.
  mpz_roinit_n(&v->view, v->mag.empty() ? nullptr : v->mag.data(), v->sign < 0 ? -n : n);
}

TeskObj integer_from_int64(TeskKernel k, long long x) {
  TeskObj v = make(k, TeskObjRec::INTEGER);
  if (x != 0) {
    v->sign = x < 0 ? -1 : 1;
    // Negating in unsigned arithmetic avoids signed overflow for the smallest value: -2^63 gives
    // the magnitude 2^63.
    unsigned long long m = x < 0 ? 0ull - (unsigned long long)x : (unsigned long long)x;
    v->mag.push_back((mp_limb_t)m);
  }
  set_integer_view(v);
  return v;
}

std::string ordinal(const std::string& s) {
  long long n = std::atoll(s.c_str());
  long long a = n < 0 ? -n : n;
  const char* suffix = "th";
  // Numbers ending in 11 to 13 keep "th" whatever their last digit: 111 gives 111th, while 21
  // gives 21st and 102 gives 102nd.
  if (a % 100 < 11 || a % 100 > 13) {
    if (a % 10 == 1) suffix = "st";
    else if (a % 10 == 2) suffix = "nd";
    else if (a % 10 == 3) suffix = "rd";
  }
  return s + suffix;
}

void render(TeskKernel k, TeskObj v, std::string& out) {
  if (!v) { out += "(null)"; return; }
  switch (v->kind) {
    case TeskObjRec::INTEGER: {
      long long x;
      if (fits_int64(v, &x)) { out += std::to_string(x); break; }
      // mpz_sizeinbase counts neither a minus sign nor the terminator, hence the 2 extra bytes.
      std::vector<char> buf(mpz_sizeinbase(&v->view, 10) + 2);
      mpz_get_str(buf.data(), 10, &v->view);
      out += buf.data();
      break;
    }
    case TeskObjRec::FLOAT: { char b[64]; std::snprintf(b, sizeof b, "%.10g", v->f); out += b; break; }
    case TeskObjRec::STRING: out += v->text; break;
    case TeskObjRec::NAME: out += v->text; break;
    case TeskObjRec::NUL: out += "NULL"; break;
    case TeskObjRec::SEQ:
    case TeskObjRec::LIST:
      out += v->kind == TeskObjRec::LIST ? "[" : "";
      for (size_t i = 0; i < v->items.size(); i++) {
        if (i) out += ", ";
        render(k, v->items[i], out);
      }
      out += v->kind == TeskObjRec::LIST ? "]" : "";
      break;
    case TeskObjRec::RTABLE: {
      out += "Array(";
      for (int d = 0; d < v->settings.num_dims; d++) {
        if (d) out += ", ";
        out += std::to_string(v->settings.bounds[2 * d]) + ".." + std::to_string(v->settings.bounds[2 * d + 1]);
      }
      out += ")";
      break;
    }
    case TeskObjRec::EXPR:
      if (v->op == '^') {
        render(k, v->items[0], out);
        out += '^';
        out += std::to_string(v->power);
      } else {
        for (size_t i = 0; i < v->items.size(); i++) {
          if (i) out += v->op == '+' ? " + " : "*";
          render(k, v->items[i], out);
        }
      }
      break;
  }
}

// Expands "%n" and "%-n" in a host error text.
void format_error(TeskKernel k, const char* msg, TeskObj a, TeskObj b) {
  std::string out;
  for (const char* p = msg; *p; p++) {
    // Only the indices 1 and 2 are known; any other percent sign is copied as it stands.
    bool neg = p[0] == '%' && p[1] == '-' && (p[2] == '1' || p[2] == '2');
    if ((p[0] == '%' && (p[1] == '1' || p[1] == '2')) || neg) {
      char idx = neg ? p[2] : p[1];
      TeskObj v = idx == '1' ? a : b;
      std::string s;
      render(k, v, s);
      // "%-n" names a position ("2nd argument") where the text goes on with
      // " argument"; elsewhere it is the value itself.
      const char* rest = p + 3;
      // With the value 2, "%-1 argument" becomes "2nd argument" but "%-1 arguments" becomes "2
      // arguments".
      bool position = neg && std::strncmp(rest, " argument", 9) == 0 && std::strncmp(rest, " arguments", 10) != 0;
      out += position ? ordinal(s) : s;
      // The loop's own step takes the last character of the marker, so "%-1" skips 2 here and "%1"
      // skips 1.
      p += neg ? 2 : 1;
    } else {
      out += *p;
    }
  }
  k->last_error = out;
}

// Jumps to the innermost external call. The frames in between are left without running
// destructors, so code that raises should hold no object that needs one. With no call in progress
// there is nowhere to jump, and the process aborts.
[[noreturn]] void unwind(TeskKernel k) {
  if (k->traps.empty()) {
    std::fprintf(stderr, "host error outside an external call: %s\n", k->last_error.c_str());
    std::abort();
  }
  std::longjmp(*k->traps.back(), 1);
}

size_t rtable_elements(const TeskRTableSettings& s) {
  size_t n = 1;
  for (int d = 0; d < s.num_dims; d++) {
    long long len = (long long)s.bounds[2 * d + 1] - s.bounds[2 * d] + 1;
    n *= len > 0 ? (size_t)len : 0;
  }
  return s.num_dims > 0 ? n : 0;
}

bool is_integer_value(TeskObj v, long long want) {
  long long x;
  return v && v->kind == TeskObjRec::INTEGER && fits_int64(v, &x) && x == want;
}

// Builds a sum or product without evaluating it: 2 + 3 stays an expression. Adding 0 or
// multiplying by 1 returns the other operand itself, not a copy.
TeskObj combine(TeskKernel k, char op, TeskObj a, TeskObj b) {
  long long identity = op == '+' ? 0 : 1;
  if (is_integer_value(a, identity)) return b;
  if (is_integer_value(b, identity)) return a;
  TeskObj e = make(k, TeskObjRec::EXPR);
  e->op = op;
  // Operands with the same operator are merged, so (x + y) + z becomes one node with the items x,
  // y, z in that order.
  for (TeskObj x : {a, b}) {
    if (x->kind == TeskObjRec::EXPR && x->op == op)
      e->items.insert(e->items.end(), x->items.begin(), x->items.end());
    else
      e->items.push_back(x);
  }
  return e;
}

}  // namespace

extern "C" {

TeskKernel TeskNewKernel(void) {
  TeskKernel k = new TeskKernelRec;
  // Made first, so a scope opened later has a mark of at least 1 and its release cannot drop this
  // shared value.
  k->null_value = make(k, TeskObjRec::NUL);
  return k;
}

void TeskFreeKernel(TeskKernel k) { delete k; }

void TeskSetConsole(TeskKernel k, void (*write)(void*, const char*), void* ctx) {
  k->console = write;
  k->console_ctx = ctx;
}

void TeskSetInfoLevel(TeskKernel k, int level) { k->info_level = level; }

size_t TeskOpenScope(TeskKernel k) { return k->objs.size(); }

// Destroys the values made since the mark at once, whoever still points to them: an older name or
// list must not be read if it holds one. Nested scopes are released from the inside out; a mark
// beyond the current count does nothing.
void TeskReleaseScope(TeskKernel k, size_t mark) {
  if (mark < k->objs.size()) k->objs.resize(mark);
}

int TeskCallExternal(TeskKernel k, TeskExternalEntry entry, TeskObj args, TeskObj* result) {
  std::jmp_buf env;
  k->traps.push_back(&env);
  // setjmp returns 0 on the first pass and 1 when unwind jumps back. unwind leaves the buffer on
  // the stack, so each path pops it itself; a raise inside a nested call therefore reaches that
  // call first. After an error the result is the NULL value.
  if (setjmp(env) == 0) {
    TeskObj r = entry(k, args);
    k->traps.pop_back();
    *result = r;
    return 0;
  }
  k->traps.pop_back();
  *result = k->null_value;
  return 1;
}

// The text belongs to the kernel and changes with the next raised error, so callers that keep it
// must copy it.
const char* TeskLastError(TeskKernel k) { return k->last_error.c_str(); }

TeskObj TeskNewSequence(TeskKernel k, int n) {
  TeskObj s = make(k, TeskObjRec::SEQ);
  s->items.assign(n > 0 ? n : 0, k->null_value);
  return s;
}

void TeskSequenceSet(TeskKernel, TeskObj seq, int i, TeskObj v) {
  // Positions start at 1, and one out of range is ignored, whereas TeskListAssign raises an error.
  if (i >= 1 && (size_t)i <= seq->items.size()) seq->items[i - 1] = v;
}

TeskObj TeskNewName(TeskKernel k, const char* name) {
  TeskObj v = make(k, TeskObjRec::NAME);
  v->text = name;
  return v;
}

TeskObj TeskNameValue(TeskKernel, TeskObj name) {
  return name && name->kind == TeskObjRec::NAME ? name->value : nullptr;
}

TeskObj ToTeskString(TeskKernel k, const char* s) {
  TeskObj v = make(k, TeskObjRec::STRING);
  v->text = s;
  return v;
}

TeskObj ToTeskGMPInteger(TeskKernel k, mpz_srcptr z) {
  TeskObj v = make(k, TeskObjRec::INTEGER);
  size_t n = mpz_size(z);
  v->sign = mpz_sgn(z);
  // The limbs are copied, so z may be changed or cleared afterwards.
  v->mag.assign(mpz_limbs_read(z), mpz_limbs_read(z) + n);
  set_integer_view(v);
  return v;
}

const char* TeskValueText(TeskKernel k, TeskObj v, char* buf, size_t size) {
  std::string s;
  render(k, v, s);
  std::snprintf(buf, size, "%s", s.c_str());
  return buf;
}

double TeskToFloat64(TeskKernel, TeskObj v) {
  if (!v) return 0;
  if (v->kind == TeskObjRec::FLOAT) return v->f;
  if (v->kind == TeskObjRec::INTEGER) return mpz_get_d(&v->view);
  return 0;
}

int TeskNumArgs(TeskObj seq) { return seq ? (int)seq->items.size() : 0; }

TeskObj TeskArg(TeskObj seq, int i) {
  if (!seq || i < 1 || (size_t)i > seq->items.size()) return nullptr;
  return seq->items[i - 1];
}

int IsTeskInteger32(TeskKernel, TeskObj v) {
  long long x;
  return v && v->kind == TeskObjRec::INTEGER && fits_int64(v, &x) && x >= INT32_MIN && x <= INT32_MAX;
}

int32_t TeskToInteger32(TeskKernel k, TeskObj v) {
  long long x;
  // The raise does not return, so x is set whenever the cast is reached. A null pointer is
  // reported as the NULL value.
  if (!(v && v->kind == TeskObjRec::INTEGER && fits_int64(v, &x) && x >= INT32_MIN && x <= INT32_MAX))
    TeskRaiseError1(k, "integer[4] expected, got %1", v ? v : k->null_value);
  return (int32_t)x;
}

TeskObj ToTeskInteger(TeskKernel k, long v) { return integer_from_int64(k, v); }

TeskObj ToTeskFloat(TeskKernel k, double f) {
  TeskObj v = make(k, TeskObjRec::FLOAT);
  v->f = f;
  return v;
}

TeskObj ToTeskNULL(TeskKernel k) { return k->null_value; }

const char* TeskToString(TeskKernel k, TeskObj v) {
  if (!v || (v->kind != TeskObjRec::STRING && v->kind != TeskObjRec::NAME))
    TeskRaiseError1(k, "string expected, got %1", v ? v : k->null_value);
  return v->text.c_str();
}

mpz_srcptr TeskToGMPInteger(TeskKernel k, TeskObj v) {
  if (!v || v->kind != TeskObjRec::INTEGER)
    TeskRaiseError1(k, "integer expected, got %1", v ? v : k->null_value);
  // Lends a view into the value's own limbs: the caller must not clear it or use it after the
  // value is released.
  return &v->view;
}

int IsTeskRTable(TeskKernel, TeskObj v) { return v && v->kind == TeskObjRec::RTABLE; }

void RTableGetSettings(TeskKernel k, TeskRTableSettings* s, TeskObj v) {
  if (!IsTeskRTable(k, v)) TeskRaiseError(k, "rtable expected");
  *s = v->settings;
}

void RTableGetDefaults(TeskKernel, TeskRTableSettings* s) {
  // The defaults describe an empty vector 1..0 of a data type that RTableCreate refuses, so a
  // caller has to set data_type before creating an array.
  std::memset(s, 0, sizeof *s);
  s->data_type = TESK_RTABLE_DAG;
  s->num_dims = 1;
  s->bounds[0] = 1;
  s->bounds[1] = 0;
  s->c_order = 0;
}

void* RTableDataBlock(TeskKernel k, TeskObj v) {
  if (!IsTeskRTable(k, v)) TeskRaiseError(k, "rtable expected");
  return v->data;
}

TeskObj RTableCreate(TeskKernel k, TeskRTableSettings* s, void* data, const int32_t* bounds) {
  if (s->num_dims < 1 || s->num_dims > TESK_RTABLE_MAX_DIMS)
    TeskRaiseError(k, "rtable: unsupported number of dimensions");
  if (s->data_type != TESK_RTABLE_INTEGER32)
    TeskRaiseError(k, "rtable: only integer[4] data is supported by this host");
  TeskObj v = make(k, TeskObjRec::RTABLE);
  v->settings = *s;
  if (bounds)
    for (int d = 0; d < 2 * s->num_dims; d++) v->settings.bounds[d] = bounds[d];
  // Foreign data is used in place and has to outlive the array. Otherwise the host makes zeroed
  // storage of its own and copies as many elements as the bounds ask for, so data must hold at
  // least that many.
  if (data && s->foreign) {
    v->data = data;
  } else {
    v->own.assign(rtable_elements(v->settings), 0);
    if (data) std::memcpy(v->own.data(), data, v->own.size() * sizeof(int32_t));
    v->data = v->own.data();
    // Cleared because the storage is the host's here, even when foreign was requested without any
    // data.
    v->settings.foreign = 0;
  }
  return v;
}

// Nothing is needed, as values live until their scope is released or the kernel is freed;
// protecting a value does not exempt it from a release.
void TeskGcProtect(TeskKernel, TeskObj) {}

// Tests for a null pointer, such as TeskArg returns for a missing argument, while IsTeskNULL tests
// for the NULL value, a real object.
int IsTeskPointerNULL(TeskKernel, TeskObj v) { return v == nullptr; }
int IsTeskUnassignedName(TeskKernel, TeskObj v) { return v && v->kind == TeskObjRec::NAME && !v->value; }
int IsTeskNULL(TeskKernel, TeskObj v) { return v && v->kind == TeskObjRec::NUL; }
int IsTeskList(TeskKernel, TeskObj v) { return v && v->kind == TeskObjRec::LIST; }

TeskObj TeskListAlloc(TeskKernel k, int n) {
  TeskObj l = make(k, TeskObjRec::LIST);
  l->items.assign(n > 0 ? n : 0, k->null_value);
  return l;
}

TeskObj TeskListSelect(TeskKernel k, TeskObj list, int i) {
  if (!IsTeskList(k, list) || i < 1 || (size_t)i > list->items.size())
    TeskRaiseError(k, "invalid list selection");
  return list->items[i - 1];
}

void TeskListAssign(TeskKernel k, TeskObj list, int i, TeskObj v) {
  if (!IsTeskList(k, list) || i < 1 || (size_t)i > list->items.size())
    TeskRaiseError(k, "invalid list assignment");
  list->items[i - 1] = v;
}

int TeskListLength(TeskKernel k, TeskObj list) {
  return IsTeskList(k, list) ? (int)list->items.size() : 0;
}

TeskObj TeskNumericAdd(TeskKernel k, TeskObj a, TeskObj b) { return combine(k, '+', a, b); }
TeskObj TeskNumericMultiply(TeskKernel k, TeskObj a, TeskObj b) { return combine(k, '*', a, b); }

TeskObj TeskNumericPower(TeskKernel k, TeskObj a, long e) {
  // Exponent 0 gives 1 whatever the base, and 1 gives the base itself; other powers stay
  // unevaluated, with the exponent in power and the base as the only item.
  if (e == 0) return integer_from_int64(k, 1);
  if (e == 1) return a;
  TeskObj p = make(k, TeskObjRec::EXPR);
  p->op = '^';
  p->power = e;
  p->items.push_back(a);
  return p;
}

TeskObj TeskAssign(TeskKernel k, TeskObj name, TeskObj v) {
  if (!name || name->kind != TeskObjRec::NAME) TeskRaiseError(k, "cannot assign to a non-name");
  name->value = v;
  return v;
}

void TeskRaiseError(TeskKernel k, const char* msg) {
  // The text is built in a separate function, so its strings are destroyed before unwind jumps.
  format_error(k, msg, nullptr, nullptr);
  unwind(k);
}

void TeskRaiseError1(TeskKernel k, const char* msg, TeskObj a) {
  format_error(k, msg, a, nullptr);
  unwind(k);
}

void TeskRaiseError2(TeskKernel k, const char* msg, TeskObj a, TeskObj b) {
  format_error(k, msg, a, b);
  unwind(k);
}

void TeskPrintf(TeskKernel k, const char* fmt, ...) {
  char small[1024];
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(small, sizeof small, fmt, ap);
  va_end(ap);
  if (n < 0) return;
  // vsnprintf returns the full length without the terminator: 1023 characters still fit, while
  // 1024 need the larger buffer.
  if ((size_t)n < sizeof small) {
    console_write(k, small);
    return;
  }
  std::vector<char> big((size_t)n + 1);
  // The first pass has used up the argument list, so it must be started again.
  va_start(ap, fmt);
  std::vsnprintf(big.data(), big.size(), fmt, ap);
  va_end(ap);
  console_write(k, big.data());
}

void TeskUserInfo(TeskKernel k, int level, const char* tag, const char* msg) {
  if (level > k->info_level) return;
  std::string line = std::string(tag) + ": " + msg;
  // A newline is added only when the message does not end in one, so each message closes its line
  // once.
  if (line.empty() || line.back() != '\n') line += '\n';
  console_write(k, line.c_str());
}

}  // extern "C"
