// The multi-modular coefficient domain: set-up, construction, arithmetic,
// text and channel forms.
#include "src/kernel/vgf.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "admin/bus.h"
#include "admin/options.h"
#include "admin/report.h"
#include "admin/string_or_file.h"
#include "platform/primes32.h"
#include "platform/word_inverse.h"
#include "src/kernel/coef_domain.h"
#include "src/kernel/decimal_chunks.h"

// Represents a coefficient by size_of_vectors residues, one for each prime in VGF::_prime, and
// applies each operation residue by residue. init_VGF must come before any coefficient is made,
// and it installs default primes; the set functions then go through install_primes, which replaces
// the primes and the constant Modulo6 together. A coefficient belongs to the primes it was made
// under and has no meaning after a change. Results of the arithmetic are new vectors from fresh,
// except in quot_d, which writes into its first operand. Text and channel input is reduced to
// residues below the primes, as the arithmetic expects.
unsigned size_of_vectors = 1;
// Points at the last NB_DEFAULT_PRIMES32 entries of the prime table.
const Rep_VGF* const Default_Primes32 = quarn_primes32_table + (kQuarnPrimes32Count - NB_DEFAULT_PRIMES32);
UI32 DEFAULT_MODULE_VGF = 2147483647u;
Implement_VGF VGF::_prime = nullptr;
VGF Modulo6;
void (*VGF_handler)() = inter_info_VGF;

void inter_info_VGF() { Output("Entier INT (Compatible with Quarn %u) codage classique \n", size_of_vectors); }

namespace {

bool init_done = false;

// The residue of a 64-bit magnitude modulo p, negated when asked.
Rep_VGF residue_of(unsigned long m, bool negative, Rep_VGF p) {
  const Rep_VGF r = static_cast<Rep_VGF>(m % p);
  return negative ? vgf_detail::neg_mod(r, p) : r;
}

VGF fresh() {
  VGF r;
  allocate(r);
  return r;
}

// The result has its own storage, so the operand keeps its value; f gets the residue and its
// prime.
template <class F>
VGF map1(const VGF& a, F f) {
  VGF r = fresh();
  for (unsigned i = 0; i < size_of_vectors; ++i) r._rep[i] = f(a._rep[i], VGF::_prime[i]);
  return r;
}

template <class F>
VGF map2(const VGF& a, const VGF& b, F f) {
  VGF r = fresh();
  for (unsigned i = 0; i < size_of_vectors; ++i) r._rep[i] = f(a._rep[i], b._rep[i], VGF::_prime[i]);
  return r;
}

// Stops at the first residue that fails, so f must not be relied on to see all of them.
template <class F>
bool all_residues(const VGF& a, F f) {
  for (unsigned i = 0; i < size_of_vectors; ++i)
    if (!f(a._rep[i], VGF::_prime[i])) return false;
  return true;
}

// A residue read from outside: reduced, so that the arithmetic's bounds hold.
Rep_VGF reduce_input(UI32 v, unsigned i) { return v % VGF::_prime[i]; }

void print_residues(FILE* f, const VGF& a, const char* open, const char* sep, const char* close) {
  tov_print::put(f, open);
  for (unsigned i = 0; i < size_of_vectors; ++i) {
    if (i > 0) tov_print::put(f, sep);
    tov_print::format(f, "%u", a._rep[i]);
  }
  tov_print::put(f, close);
}

// Validates before changing anything, so that a refused request leaves the
// domain as it was.
void install_primes(unsigned n, const Rep_VGF* primes) {
  if (n == 0) Fatal("The prime vector must hold at least one prime\n");
  if (primes == nullptr && n + want_offset_primes > NB_DEFAULT_PRIMES32)
    Fatal("Cannot take %u default primes after an offset of %u: the table holds %u primes\n", n, want_offset_primes,
          NB_DEFAULT_PRIMES32);
  // Default primes are taken from the end of the table, and the offset steps back from there: n =
  // 2 with offset 3 takes the entries NB_DEFAULT_PRIMES32 - 5 and - 4. The chosen primes are
  // copied, so the caller's array need not outlive the call.
  const Rep_VGF* from = primes != nullptr ? primes : Default_Primes32 + (NB_DEFAULT_PRIMES32 - n - want_offset_primes);
  Implement_VGF v = alloc_Implement_VGF(sizeof(Rep_VGF) * n);
  std::memcpy(v, from, sizeof(Rep_VGF) * n);
  size_of_vectors = n;
  VGF::_prime = v;
  // Must come last: cVGF and mult work with the size and the primes installed just above.
  Modulo6 = mult(cVGF(1000), cVGF(1000));
}

}  // namespace

// ---------------------------------------------------------------------------
// Set-up.

void init_VGF() {
  if (init_done) return;
  init_Implement_VGF();
  // A value given to size_of_vectors before the first call decides how many default primes are
  // taken.
  install_primes(size_of_vectors, nullptr);
  init_done = true;
}

void set_vect_module_VGF(const Rep_VGF* primes) { install_primes(size_of_vectors, primes); }

void set_VGF(unsigned n) {
  // The set-up has to precede the installation, because init_Implement_VGF runs there. On the
  // first call default primes are installed and then replaced at once.
  init_VGF();
  install_primes(n, nullptr);
}

void set_VGF(unsigned n, const Rep_VGF* primes) {
  init_VGF();
  install_primes(n, primes);
}

// Uses the first size_of_vectors entries of the list and ignores the rest; the number of residues
// does not change.
void set_modules_VGF(const Rep_VGF* primes, unsigned m) {
  if (m < size_of_vectors) Fatal("Size of the list of primes is %u and should be >= %u\n", m, size_of_vectors);
  set_vect_module_VGF(primes);
}

// The argument is ignored: the default primes are installed again at the current size, and the
// result is 1 in every case.
int set_module_VGF(Rep_VGF) {
  set_vect_module_VGF(nullptr);
  return 1;
}

// ---------------------------------------------------------------------------
// Construction.

VGF cVGF(long n) {
  // For n = -5 and p = 7 the magnitude 5 leaves the residue 5, which is negated to 2.
  const bool negative = n < 0;
  // The magnitude in unsigned arithmetic, also for the most negative long.
  const unsigned long m = negative ? 0ul - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
  VGF r = fresh();
  for (unsigned i = 0; i < size_of_vectors; ++i) r._rep[i] = residue_of(m, negative, VGF::_prime[i]);
  return r;
}

// Copies the residues into storage of their own, so that a later change in place of one value
// leaves the other alone.
VGF copy(const VGF& a) {
  VGF r = fresh();
  std::memcpy(r._rep, a._rep, sizeof(Rep_VGF) * size_of_vectors);
  return r;
}

// Stores u as it is for every prime, without reduction, so u must already be below each of them.
VGF pretend_VGF(UI32 u) {
  VGF r = fresh();
  for (unsigned i = 0; i < size_of_vectors; ++i) r._rep[i] = u;
  return r;
}

VGF pretend_block_VGF(const UI32* words, unsigned k) {
  VGF r = fresh();
  // Never more residues than the vector holds.
  const unsigned taken = k < size_of_vectors ? k : size_of_vectors;
  // Residues beyond the given words are set to 0, so none is left undefined.
  for (unsigned i = 0; i < size_of_vectors; ++i) r._rep[i] = i < taken ? words[i] : 0;
  return r;
}

VGF rdm_VGF(unsigned) { return cVGF(random()); }

void copy_fast_VGF(VGF* handle) {
  Implement_VGF from = handle->_rep;
  Implement_VGF to = new_Implement_VGF();
  // The new place lies at or below the old one: a forward copy is safe.
  std::memmove(to, from, sizeof(Rep_VGF) * size_of_vectors);
  handle->_rep = to;
}

// ---------------------------------------------------------------------------
// Arithmetic.

// A coefficient's residue 0 among nonzero ones (a term exists where some
// residue is not 0) is one that prime alone cancels: it is unlucky.
Rep_VGF find_inv(Rep_VGF a, Rep_VGF p) {
  // word_inverse answers 0 when there is no inverse. With several primes Unlucky_prime is told
  // first, and Fatal follows if it returns; with a single prime the failure goes straight to
  // Fatal.
  Rep_VGF inv = word_inverse(a, p);
  if (inv == 0 && size_of_vectors > 1) Unlucky_prime(p, true, "not inversible for p=%u\n", p);
  if (inv == 0) Fatal("not inversible for p=%u\n", p);
  return inv;
}

VGF add(const VGF& a, const VGF& b) { return map2(a, b, vgf_detail::add_mod); }
VGF minus(const VGF& a) { return map1(a, vgf_detail::neg_mod); }
VGF sub(const VGF& a, const VGF& b) {
  return map2(a, b,
              [](Rep_VGF x, Rep_VGF y, Rep_VGF p) { return vgf_detail::add_mod(x, vgf_detail::neg_mod(y, p), p); });
}
VGF mult(const VGF& a, const VGF& b) { return map2(a, b, vgf_detail::mul_mod); }
VGF inv(const VGF& a) { return map1(a, find_inv); }
// Every residue of b must be invertible; one zero residue is enough to reach the failure path of
// find_inv, even when the other residues are not zero.
VGF quot(const VGF& a, const VGF& b) {
  return map2(a, b, [](Rep_VGF x, Rep_VGF y, Rep_VGF p) { return vgf_detail::mul_mod(x, find_inv(y, p), p); });
}
void quot_d(VGF& a, const VGF& b) {
  for (unsigned i = 0; i < size_of_vectors; ++i) {
    const Rep_VGF p = VGF::_prime[i];
    // The inverse is computed before the residue of a is written, so a and b may be the same
    // coefficient, and the result is then 1.
    a._rep[i] = vgf_detail::mul_mod(a._rep[i], find_inv(b._rep[i], p), p);
  }
}
// Modulo a prime every nonzero value divides every other, so 1 serves as the common divisor.
VGF gcd(const VGF&, const VGF&) { return cVGF(1); }
// Residues carry no sign, so the absolute value is the value itself, in a new vector.
VGF abs(const VGF& a) { return copy(a); }

// ---------------------------------------------------------------------------
// Tests.

bool is_zero(const VGF& a) {
  return all_residues(a, [](Rep_VGF r, Rep_VGF) { return r == 0; });
}
bool test(const VGF& a) { return !is_zero(a); }
// Tells zero from nonzero only; the result is never negative.
int pseudo_sgn(const VGF& a) { return test(a) ? 1 : 0; }
bool is_one(const VGF& a) {
  return all_residues(a, [](Rep_VGF r, Rep_VGF) { return r == 1; });
}
bool is_neg_one(const VGF& a) {
  return all_residues(a, [](Rep_VGF r, Rep_VGF p) { return r == p - 1; });
}
// Comparing the words is enough because residues are kept reduced, so equal values have equal
// words.
bool comp_EQ(const VGF& a, const VGF& b) { return std::memcmp(a._rep, b._rep, sizeof(Rep_VGF) * size_of_vectors) == 0; }
bool comp_NEQ(const VGF& a, const VGF& b) { return !comp_EQ(a, b); }

UI32 Hash_VGF(const VGF& a, UI32 h) {
  // After a step h is below 2^24, so the next shift by 8 loses no bits; the addition may wrap,
  // which is harmless in unsigned arithmetic. From h = 1 the residue 5 gives 261.
  for (unsigned i = 0; i < size_of_vectors; ++i) h = ((h << 8) + a._rep[i]) % 16777213u;
  return h;
}

// ---------------------------------------------------------------------------
// Text forms.

void vgf_detail::print_linear(FILE* f, const VGF& a) {
  const unsigned n = size_of_vectors;
  // The raw form is "{" and the n words with no closing mark, as parse_raw_VGF reads it. For the
  // residues 3 and 5 the text forms are "[3,5]" with want_Tesk_output and "<3 5>" otherwise; a
  // single residue is printed bare.
  if (want_raw_binary_output) {
    tov_print::put(f, "{");
    for (unsigned i = 0; i < n; ++i) tov_print::raw_word(f, a._rep[i]);
  } else if (want_Tesk_output) {
    print_residues(f, a, n > 1 ? "[" : "", ",", n > 1 ? "]" : "");
  } else {
    print_residues(f, a, n != 1 ? "<" : "", " ", n != 1 ? ">" : "");
  }
}

// Unlike print_linear, keeps the brackets around a single residue.
void vgf_detail::print_bracketed(FILE* f, const VGF& a) { print_residues(f, a, "<", " ", ">"); }

Basic_Print operator<<(Basic_Print pr, const VGF& a) {
  pr = pr << "<";
  for (unsigned i = 0; i < size_of_vectors; ++i) {
    if (i > 0) pr = pr << " ";
    pr = pr << a._rep[i];
  }
  return pr << ">";
}

Tex_Print operator<<(Tex_Print pr, const VGF& a) {
  vgf_detail::print_bracketed(pr.output_tex, a);
  return pr;
}

Lib_Print operator<<(Lib_Print pr, const VGF& a) {
  vgf_detail::print_bracketed(pr._file, a);
  return pr;
}

// Several residues are separated by one blank.
Lisp_Print operator<<(Lisp_Print pr, const VGF& a) {
  print_residues(lisp_file, a, "", " ", "");
  return pr;
}

void fortran(const VGF& a) { Fortran << a; }

// c is the opening character, already taken from the source by the caller. After '<' the n numbers
// are read and a closing '>' is left to the caller.
void parse_raw_VGF(String_or_File& src, VGF& a, int c) {
  const unsigned n = size_of_vectors;
  allocate(a);
  if (c == '<') {
    for (unsigned i = 0; i < n; ++i) {
      unsigned v = 0;
      if (src.scan(v) != 1)
        Fatal("Residue %u of %u of a coefficient is missing (line %u)\n", i + 1, n, src.current_line());
      a._rep[i] = reduce_input(v, i);
    }
  } else if (c == '{') {
    if (src.read(a._rep, static_cast<int>(n)) != static_cast<int>(n))
      Fatal("A raw coefficient of %u words is cut short (line %u)\n", n, src.current_line());
    // The words were read straight into the coefficient, so they are reduced in place before
    // anyone computes with them.
    for (unsigned i = 0; i < n; ++i) a._rep[i] = reduce_input(a._rep[i], i);
  } else {
    Fatal("A raw coefficient starts with '<' or '{', not '%c'\n", c);
  }
}

VGF String_to_VGF(const char* s) {
  const size_t len = std::strlen(s);
  // At most five characters, a sign included, go through atol; longer texts are built up from
  // chunks with Modulo6, which is 10^6 modulo each prime.
  if (len <= 5) return cVGF(std::atol(s));
  return complex_String_to_VGF(s, len);
}

VGF complex_String_to_VGF(const char* s, size_t len) {
  return decimal_by_chunks(s, len, Modulo6, [](long n) { return cVGF(n); });
}

void defTesk_VGF(const char* name) {
  Output("%s:=[%u", name, VGF::_prime[0]);
  for (unsigned i = 1; i < size_of_vectors; ++i) Output(",%u ", VGF::_prime[i]);
  Output("]:\n");
}

void afficher_NTL_VGF() {
  for (unsigned i = 0; i < size_of_vectors; ++i) Output(" %u ", VGF::_prime[i]);
  Output("\n");
}

void afficherHeader_VGF() {
  Output("\n#modulo <");
  for (unsigned i = 0; i < size_of_vectors; ++i) Output("%u ", VGF::_prime[i]);
  Output(">\n");
}

const char* factorizer_VGF() {
  // The text lives in one static buffer: the caller must not free it, and the next call overwrites
  // it.
  static char buffer[32];
  std::snprintf(buffer, sizeof buffer, "VGF %d", static_cast<int>(size_of_vectors));
  return buffer;
}

// ---------------------------------------------------------------------------
// Channel forms.

void out_VGF(BUS& bus, const VGF& a) {
  const UI32 n = size_of_vectors;
  bus.ecrirei(&n, 4);
  bus.ecrirei(a._rep, static_cast<int>(4 * n));
}

void out_protocol_VGF(BUS& bus, const VGF& a) {
  bus << MSG_TOV_RAW;
  out_VGF(bus, a);
}

// Sends the primes themselves under one tag and the offset into the default table under a second
// one.
void out_domain_protocol_VGF(BUS& bus) {
  const UI32 n = size_of_vectors;
  bus << MSG_TOV_set_vect;
  bus.ecrirei(&n, 4);
  bus.ecrirei(VGF::_prime, static_cast<int>(4 * n));
  bus << MSG_TOV_set_offset;
  bus.ecrirei(&want_offset_primes, 4);
}

void out_domain_protocol_VGF(BUS& bus, unsigned) { out_domain_protocol_VGF(bus); }

void LIRE_VGF(BUS& bus, VGF& a, int m) {
  // A sender with another number of primes is refused before any residue is read.
  if (m != static_cast<int>(size_of_vectors))
    Fatal("Can't read a %d-vector (should be %d)\n", m, static_cast<int>(size_of_vectors));
  allocate(a);
  bus.lirei(a._rep, 4 * m);
  // The sender's words are reduced by this side's primes, so each is below its prime whatever was
  // sent.
  for (int i = 0; i < m; ++i) a._rep[i] = reduce_input(a._rep[i], static_cast<unsigned>(i));
}

void Coef_Domain<VGF>::read_tagged(BUS& bus, VGF& c) { LIRE_VGF(bus, c, static_cast<int>(bus.read_word())); }
