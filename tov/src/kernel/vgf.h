// Multi-modular coefficients: a coefficient is a vector of 32-bit residues,
// one per prime of the process-wide prime vector, and every operation works
// residue by residue, so one polynomial computation runs modulo all primes
// of a batch at once.
//
// A VGF is a handle on residue storage taken from the coefficient heap
// (src/coef_heap.h).  Copying a VGF copies the handle; `copy` makes new
// storage.  Storage is never released one value at a time: it goes back
// when the heap's cursor is restored to a mark.
//
// The residue loops rely on every prime lying between 2^31 and 2^32 (the
// default table and the shared prime table do), so that a sum of two residues
// needs at most one subtraction.
#pragma once

#include <cstddef>
#include <cstdint>

#include "admin/printers.h"
#include "admin/tov_types.h"
#include "src/kernel/coef_heap.h"

class BUS;
class String_or_File;

extern unsigned size_of_vectors;  // primes in the vector, 1 at start

// The 20,000 largest primes below 2^32, ascending: the last entries of the
// shared prime table (platform/primes32.h).
constexpr unsigned NB_DEFAULT_PRIMES32 = 20000;
extern const Rep_VGF* const Default_Primes32;
extern UI32 DEFAULT_MODULE_VGF;  // 2147483647: read by the option parser

class VGF {
 public:
  Implement_VGF _rep = nullptr;
  static Implement_VGF _prime;  // the prime vector, in the coefficient heap

  VGF() = default;
  explicit VGF(Implement_VGF rep) : _rep(rep) {}
};

extern VGF Modulo6;  // 10^6 modulo each prime, for decimal conversion
extern void (*VGF_handler)();
void inter_info_VGF();

// ---------------------------------------------------------------------------
// Modular primitives on one residue.

namespace vgf_detail {
inline Rep_VGF add_mod(Rep_VGF a, Rep_VGF b, Rep_VGF p) {
  Rep_VGF s = a + b;
  if (s < a || s >= p) s -= p;
  return s;
}
inline Rep_VGF neg_mod(Rep_VGF a, Rep_VGF p) { return a == 0 ? 0 : p - a; }
inline Rep_VGF mul_mod(Rep_VGF a, Rep_VGF b, Rep_VGF p) {
  return static_cast<Rep_VGF>(static_cast<std::uint64_t>(a) * b % p);
}
}  // namespace vgf_detail

// The smallest prime the coefficient vectors take: their primes lie
// between 2^31 and 2^32, which normal2 below relies on.
constexpr Rep_VGF SMALLEST_PRIME_VGF = 1u << 31;

// The residue of h * 2^32 + l modulo p, for h < p, without a division:
// 2^32 is congruent to c = 2^32 - p, so the high word is folded down as
// h * c until the value fits one word.  With the primes above 2^31 this
// takes a few multiplications (c is below 2^20 for the default primes).
inline Rep_VGF normal2(UI32 h, UI32 l, UI32 p) {
  const std::uint64_t c = static_cast<UI32>(0u - p);
  std::uint64_t r = static_cast<std::uint64_t>(h) * c + l;
  while ((r >> 32) != 0) r = (r >> 32) * c + static_cast<UI32>(r);
  if (r >= p) r -= p;
  return static_cast<Rep_VGF>(r);
}

// The inverse of a modulo p; a = 0 is a fatal error naming p.
Rep_VGF find_inv(Rep_VGF a, Rep_VGF p);

// ---------------------------------------------------------------------------
// Domain set-up.

void init_VGF();
void set_VGF(unsigned n);
void set_VGF(unsigned n, const Rep_VGF* primes);
void set_modules_VGF(const Rep_VGF* primes, unsigned m);
int set_module_VGF(Rep_VGF p);
void set_vect_module_VGF(const Rep_VGF* primes);
inline Implement_VGF all_primes_VGF() { return VGF::_prime; }
inline Rep_VGF characterisc_VGF() { return VGF::_prime[0]; }

// ---------------------------------------------------------------------------
// Construction: each returns a coefficient with new storage.

inline Implement_VGF new_Implement_VGF() { return alloc_Implement_VGF(sizeof(Rep_VGF) * size_of_vectors); }
inline void allocate(VGF& a) { a._rep = new_Implement_VGF(); }
inline void coerce_Implement_VGF(Implement_VGF& p, const VGF& a) { p = a._rep; }

VGF cVGF(long n);
inline VGF cVGF(int n) { return cVGF(static_cast<long>(n)); }
VGF copy(const VGF& a);
VGF pretend_VGF(UI32 u);
VGF pretend_block_VGF(const UI32* words, unsigned k);
VGF rdm_VGF(unsigned k);
// Gives the handle new storage holding its residues (used by the compactor).
void copy_fast_VGF(VGF* handle);

// ---------------------------------------------------------------------------
// Arithmetic, residue by residue.  Results are new unless the name ends in
// _d, which updates the first argument in place.

inline void add_d(VGF& a, const VGF& b) {
  const Rep_VGF* p = VGF::_prime;
  for (unsigned i = 0; i < size_of_vectors; ++i) a._rep[i] = vgf_detail::add_mod(a._rep[i], b._rep[i], p[i]);
}
inline void neg_d(VGF& a) {
  const Rep_VGF* p = VGF::_prime;
  for (unsigned i = 0; i < size_of_vectors; ++i) a._rep[i] = vgf_detail::neg_mod(a._rep[i], p[i]);
}
inline void mult_d(VGF& a, const VGF& b) {
  const Rep_VGF* p = VGF::_prime;
  for (unsigned i = 0; i < size_of_vectors; ++i) a._rep[i] = vgf_detail::mul_mod(a._rep[i], b._rep[i], p[i]);
}
inline void mul_d(VGF& a, const VGF& b) { mult_d(a, b); }
// a := a + b * c, without a division.
inline void lin_d(VGF& a, const VGF& b, const VGF& c) {
  const Rep_VGF* p = VGF::_prime;
  for (unsigned i = 0; i < size_of_vectors; ++i) {
    const std::uint64_t x = static_cast<std::uint64_t>(b._rep[i]) * c._rep[i];
    const Rep_VGF r = normal2(static_cast<UI32>(x >> 32), static_cast<UI32>(x), p[i]);
    a._rep[i] = vgf_detail::add_mod(a._rep[i], r, p[i]);
  }
}
void quot_d(VGF& a, const VGF& b);

VGF add(const VGF& a, const VGF& b);
VGF minus(const VGF& a);
VGF sub(const VGF& a, const VGF& b);
VGF mult(const VGF& a, const VGF& b);
VGF inv(const VGF& a);
VGF quot(const VGF& a, const VGF& b);
VGF gcd(const VGF& a, const VGF& b);
// A copy: two handles never share one residue vector.
VGF abs(const VGF& a);
// Coefficients are never released one by one.
inline void kill(VGF&) {}

// ---------------------------------------------------------------------------
// Tests and accessors.

bool is_zero(const VGF& a);
bool test(const VGF& a);
int pseudo_sgn(const VGF& a);
bool is_one(const VGF& a);
bool is_neg_one(const VGF& a);
bool comp_EQ(const VGF& a, const VGF& b);
bool comp_NEQ(const VGF& a, const VGF& b);
inline unsigned coerce_unsigned(const VGF& a) { return a._rep[0]; }
inline int size(const VGF&) { return 1; }
inline int is_complex(const VGF&) { return 0; }
inline double estime_log(const VGF&) { return 0.0; }
inline Implement_VGF Rep(const VGF& a) { return a._rep; }
UI32 Hash_VGF(const VGF& a, UI32 h);

// ---------------------------------------------------------------------------
// Text forms.

namespace vgf_detail {
void print_linear(FILE* f, const VGF& a);
void print_bracketed(FILE* f, const VGF& a);
}  // namespace vgf_detail

// The linear printers (Fortran_Print and Vardo_Print): raw words after '{'
// in binary mode, the host's list form in host-output mode, else the
// residues between angle brackets (a single residue stands alone).
template <Linear_Printer P>
P operator<<(P pr, const VGF& a) {
  vgf_detail::print_linear(pr._file, a);
  return pr;
}
Basic_Print operator<<(Basic_Print pr, const VGF& a);
Tex_Print operator<<(Tex_Print pr, const VGF& a);
Lib_Print operator<<(Lib_Print pr, const VGF& a);
Lisp_Print operator<<(Lisp_Print pr, const VGF& a);

void fortran(const VGF& a);
template <Linear_Printer P>
P fortran_pseudo_rational(P pr, const VGF& a, const VGF&) {
  return pr << a;
}
inline void lisp(const VGF&) {}

// c is the opening character already read: '<' for decimal residues, '{'
// for raw words.  The closing '>' is left to the caller.
void parse_raw_VGF(String_or_File& src, VGF& a, int c);
// A decimal text, optionally preceded by blanks and '-' signs.  The text
// is not changed.
VGF String_to_VGF(const char* s);
VGF complex_String_to_VGF(const char* s, size_t len);

void defTesk_VGF(const char* name);
void afficher_NTL_VGF();
void afficherHeader_VGF();
const char* factorizer_VGF();

// ---------------------------------------------------------------------------
// Channel forms.

void out_VGF(BUS& bus, const VGF& a);
void out_protocol_VGF(BUS& bus, const VGF& a);
void out_domain_protocol_VGF(BUS& bus);
void out_domain_protocol_VGF(BUS& bus, unsigned unused);
// m is the count word the caller has read.
void LIRE_VGF(BUS& bus, VGF& a, int m);
