// Prime-field coefficients: an element of Z/pZ for one prime p below 65535,
// stored as its residue in one 32-bit word.  A GFC needs no storage of its
// own, so copying, killing and collecting coefficients cost nothing; the
// inverses come from a table rebuilt whenever the prime changes.
//
// Every residue is kept in [0, p): values that come in from outside
// (`pretend_GFC`, text and channel input) are reduced on the way in, so
// that `lin_d` stays within 32 bits and the equality tests are exact.
#pragma once

#include <cstddef>
#include <cstdint>

#include "admin/printers.h"
#include "admin/tov_types.h"

class BUS;
class String_or_File;

using Rep_GFC = UI32;
using Implement_GFC = Rep_GFC;

class GFC {
 public:
  Rep_GFC _rep = 0;
  // 10^6 modulo p, for decimal conversion.
  static Rep_GFC Modulo6;

  GFC() = default;
  explicit constexpr GFC(Rep_GFC r) : _rep(r) {}
};

// A coefficient by value, as the printers and channel writers take it.
struct Uniq_GFC {
  GFC _rep;
};

constexpr unsigned GFC_LIMIT = 65535;  // every prime is below it
constexpr unsigned INV_TAB_SIZE_GFC = 65535;

extern I32 MAGIC;  // the current prime, 0 before initialisation
extern GFC inv_tab_GFC[INV_TAB_SIZE_GFC];
extern UI32 DEFAULT_MODULE_GFC;  // 65521
extern void (*GFC_handler)();
void inter_info_GFC();

// ---------------------------------------------------------------------------
// Domain set-up.

void init_GFC();
// 1 when p became the prime, 2 when it already was.  p must be a prime
// below 65535: anything else is a fatal error (a composite modulus has no
// inverse table).
int set_module_GFC(long p);
// The inverse of a modulo the current prime from the partial table.
Rep_GFC find_inv(Rep_GFC a);
inline void set_GFC(unsigned) {}
inline void set_GFC(unsigned, const UI32*) {}
[[noreturn]] void set_modules_GFC(const UI32* primes, unsigned m);
inline Rep_GFC characterisc_GFC() { return static_cast<Rep_GFC>(MAGIC); }

// ---------------------------------------------------------------------------
// Construction and conversion.

namespace gfc_detail {
inline Rep_GFC p() { return static_cast<Rep_GFC>(MAGIC); }
}  // namespace gfc_detail

// n mod p in [0, p), for every n.
inline GFC cGFC(long n) {
  const Rep_GFC p = gfc_detail::p();
  const long r = n % static_cast<long>(p);
  return GFC(static_cast<Rep_GFC>(r < 0 ? r + static_cast<long>(p) : r));
}
inline GFC cGFC(int n) { return cGFC(static_cast<long>(n)); }
// A residue from outside, reduced.
inline GFC pretend_GFC(UI32 u) { return GFC(u % gfc_detail::p()); }
inline GFC pretend_block_GFC(const UI32* words, unsigned) { return pretend_GFC(words[0]); }
inline void coerce_Implement_GFC(Implement_GFC& x, const GFC& r) { x = r._rep; }
GFC rdm_GFC(unsigned k);
inline GFC copy(const GFC& a) { return a; }
inline void kill(GFC&) {}
inline long coerce_long(const GFC& a) { return static_cast<long>(a._rep); }
inline int coerce_int(const GFC& a) { return static_cast<int>(a._rep); }
inline unsigned coerce_unsigned(const GFC& a) { return a._rep; }
inline long pretend_long(const GFC& a) { return static_cast<long>(a._rep); }

// A decimal text, optionally preceded by blanks and '-' signs.  The text
// is not changed.
GFC String_to_GFC(const char* s);
GFC complex_String_to_GFC(const char* s, size_t len);
// The decimal text of the residue in new storage.
char* coerce_Cste_String(const GFC& a);

// ---------------------------------------------------------------------------
// Arithmetic.  Results are new unless the name ends in _d, which updates the
// first argument in place.

inline void add_d(GFC& a, const GFC& b) {
  const Rep_GFC s = a._rep + b._rep;
  a._rep = s >= gfc_detail::p() ? s - gfc_detail::p() : s;
}
inline GFC add(const GFC& a, const GFC& b) {
  GFC r = a;
  add_d(r, b);
  return r;
}
inline GFC minus(const GFC& a) { return GFC(a._rep == 0 ? 0 : gfc_detail::p() - a._rep); }
inline void neg_d(GFC& a) { a = minus(a); }
inline GFC sub(const GFC& a, const GFC& b) { return add(a, minus(b)); }
// The product of two residues below 65535 fits 32 bits.
inline GFC mult(const GFC& a, const GFC& b) { return GFC(a._rep * b._rep % gfc_detail::p()); }
inline void mult_d(GFC& a, const GFC& b) { a = mult(a, b); }
inline void mul_d(GFC& a, const GFC& b) { a = mult(a, b); }
// a := a + b c: at most 65533 + 65533^2 < 2^32.
inline void lin_d(GFC& a, const GFC& b, const GFC& c) { a._rep = (a._rep + b._rep * c._rep) % gfc_detail::p(); }
inline GFC lin(const GFC& a, const GFC& b, const GFC& c) {
  GFC r = a;
  lin_d(r, b, c);
  return r;
}
// The inverse of 0 is a fatal error.
GFC inv(const GFC& a);
inline GFC quot(const GFC& a, const GFC& b) { return mult(a, inv(b)); }
inline void quot_d(GFC& a, const GFC& b) { a = quot(a, b); }
// a^n; n < 0 is inv(a)^|n|.
GFC exp(const GFC& a, long n);
// n choose k modulo p (0 when k < 0, k > n or n < 0).
GFC binomial_GFC(long n, long k);
inline GFC abs(const GFC& a) { return a; }
// The gcd of two field elements: 1 unless both are 0.
inline GFC gcd(const GFC& a, const GFC& b) { return GFC(a._rep == 0 && b._rep == 0 ? 0 : 1); }

// ---------------------------------------------------------------------------
// Tests and accessors.

inline bool is_zero(const GFC& a) { return a._rep == 0; }
inline bool is_one(const GFC& a) { return a._rep == 1; }
inline bool is_neg_one(const GFC& a) { return a._rep + 1 == gfc_detail::p(); }
inline bool test(const GFC& a) { return a._rep != 0; }
inline int pseudo_sgn(const GFC& a) { return a._rep != 0 ? 1 : 0; }
inline bool comp_EQ(const GFC& a, const GFC& b) { return a._rep == b._rep; }
inline bool comp_NEQ(const GFC& a, const GFC& b) { return a._rep != b._rep; }
inline int size(const GFC&) { return 1; }
inline int is_complex(const GFC&) { return 0; }
inline double estime_log(const GFC&) { return 0.0; }
inline void info_count_mult() {}
inline UI32 Hash_GFC(const GFC& a, UI32) { return a._rep; }

// ---------------------------------------------------------------------------
// Text forms: the residue as a decimal integer.

template <Stream_Printer P>
P operator<<(P pr, const GFC& a) {
  return pr << static_cast<unsigned>(a._rep);
}
inline Basic_Print operator<<(Basic_Print pr, const GFC& a) { return pr << static_cast<unsigned>(a._rep); }
template <class P>
P operator<<(P pr, const Uniq_GFC& a) {
  return pr << a._rep;
}
inline void lisp(const GFC& a) { Lisp << a; }
inline void fortran(const GFC& a) { Fortran << a; }
template <Linear_Printer P>
P fortran_pseudo_rational(P pr, const GFC& a, const GFC&) {
  return pr << a;
}

// Reads an unsigned decimal number (reduced); c is not used.
void parse_raw_GFC(String_or_File& src, GFC& x, int c);
void afficherHeader_GFC();
void afficher_NTL_GFC();

// ---------------------------------------------------------------------------
// Channel forms.

void out_GFC(BUS& bus, const GFC& a);
void out_protocol_GFC(BUS& bus, const GFC& a);
void out_domain_protocol_GFC(BUS& bus, unsigned p);
void out_domain_protocol_GFC(BUS& bus);
// m is the count word the caller has read: one residue, reduced.
void LIRE_GFC(BUS& bus, GFC& a, int m);
// One signed 32-bit integer from the channel, reduced (cGFC): a coefficient
// as the command loop reads it.
void read_QFGFC(BUS& bus, GFC& a);
