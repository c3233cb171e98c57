// The prime-field coefficient domain: set-up with the inverse table,
// construction, arithmetic, text and channel forms.
#include "src/modp/GFC.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "admin/bus.h"
#include "admin/files.h"
#include "admin/report.h"
#include "admin/string_or_file.h"
#include "src/kernel/decimal_chunks.h"
#include "src/kernel/kept_blocks.h"

// Computes in Z/p, with the prime p in MAGIC and the inverses of the nonzero residues in
// inv_tab_GFC, so that inv is a table lookup. init_GFC starts the random generator and has
// set_module_GFC install the default prime. Each change of prime rebuilds the table and Modulo6,
// and coefficients made under the former prime lose their meaning. Text enters by String_to_GFC,
// and the bus functions carry a coefficient as one 4-byte word.
I32 MAGIC = 0;
GFC inv_tab_GFC[INV_TAB_SIZE_GFC];
UI32 DEFAULT_MODULE_GFC = 65521;
Rep_GFC GFC::Modulo6 = 0;
void (*GFC_handler)() = inter_info_GFC;

void inter_info_GFC() { Output("Entier Z/%uZ codage classique \n", characterisc_GFC()); }

namespace {

bool init_done = false;
long state1[32];  // the state of the system's random generator (128 bytes used)

// The fixed seed 1 makes random(), and with it rdm_GFC, start from the same point in each run.
void init_random() {
  initstate(1, reinterpret_cast<char*>(state1), 128);
  setstate(reinterpret_cast<char*>(state1));
}

bool is_prime(long p) {
  if (p < 2) return false;
  for (long d = 2; d * d <= p; ++d)
    if (p % d == 0) return false;
  return true;
}

// n choose k for 0 <= k <= n < p: no factor of the denominator vanishes.
GFC small_binomial(long n, long k) {
  // A digit of k above the digit of n makes the whole product in binomial_GFC zero.
  if (k > n) return GFC(0);
  if (2 * k > n) k = n - k;
  GFC num(1), den(1);
  for (long i = n - k + 1; i <= n; ++i) mult_d(num, cGFC(i));
  for (long i = 2; i <= k; ++i) mult_d(den, cGFC(i));
  return quot(num, den);
}

}  // namespace

// ---------------------------------------------------------------------------
// Set-up.

void init_GFC() {
  if (init_done) return;
  // MAGIC = 0 equals no prime, so set_module_GFC cannot return early and the table is built. A
  // modulus set before the first call of init_GFC is replaced by the default.
  MAGIC = 0;
  init_random();
  set_module_GFC(DEFAULT_MODULE_GFC);
  init_done = true;
}

// Extended Euclid on (p, a), stopped at the first remainder whose inverse
// the table already holds.
Rep_GFC find_inv(Rep_GFC a) {
  // Modulo p, r = x * a and m = y * a hold at each turn, so the inverse of a is x times the
  // inverse of r. The loop ends at r = 1 at the latest, whose entry is set beforehand. For p = 7,
  // a = 2: q = 3, x = -3, r = 1, and the result is 4.
  const long long p = MAGIC;
  long long r = a, m = p, x = 1, y = 0;
  while (inv_tab_GFC[r]._rep == 0) {
    const long long q = m / r;
    const long long t = x;
    x = (y - q * x) % p;
    y = t;
    const long long old_m = m;
    m = r;
    r = old_m % r;
  }
  if (x < 0) x += p;
  return static_cast<Rep_GFC>(x * inv_tab_GFC[r]._rep % p);
}

// Returns 2 when p is already installed and 1 after a change; negative values, 0 and 1 are refused
// as not prime.
int set_module_GFC(long p) {
  if (p >= static_cast<long>(GFC_LIMIT)) Fatal("Prime must be < %u !\n", GFC_LIMIT);
  if (!is_prime(p)) Fatal("The modulus %ld is not a prime !\n", p);
  if (p == MAGIC) return 2;
  MAGIC = static_cast<I32>(p);
  // Zero marks an inverse as not yet known; an entry left from another prime would stop find_inv
  // on a wrong value.
  for (long a = 0; a < p; ++a) inv_tab_GFC[a] = GFC(0);
  inv_tab_GFC[1] = GFC(1);
  GFC::Modulo6 = static_cast<Rep_GFC>(1000L * 1000L % p);
  for (long a = 2; a < p; ++a) {
    if (inv_tab_GFC[a]._rep != 0) continue;
    const Rep_GFC b = find_inv(static_cast<Rep_GFC>(a));
    inv_tab_GFC[a] = GFC(b);
    inv_tab_GFC[b] = GFC(static_cast<Rep_GFC>(a));
  }
  return 1;
}

void set_modules_GFC(const UI32*, unsigned) { Fatal("set_module_GFC not implemented\n"); }

// ---------------------------------------------------------------------------
// Construction and arithmetic.

GFC rdm_GFC(unsigned) { return cGFC(random()); }

GFC inv(const GFC& a) {
  if (a._rep == 0) Fatal("Inverse of 0 modulo %d !\n", MAGIC);
  return inv_tab_GFC[a._rep];
}

GFC exp(const GFC& a, long n) {
  GFC base = n < 0 ? inv(a) : a;
  // The unsigned subtraction also gives the magnitude of the most negative long.
  unsigned long e = n < 0 ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
  GFC r(1);
  for (; e != 0; e >>= 1) {
    if (e & 1) mult_d(r, base);
    mult_d(base, base);
  }
  return r;
}

// By the digits of n and k in base p (a product of binomials of digits), so
// that a factor p in the denominator does not make the division fail.
GFC binomial_GFC(long n, long k) {
  // For p = 5, 7 choose 2 has the low digits 2 and 2, which give 1, and then k is 0: the result 1
  // is 21 mod 5.
  if (n < 0 || k < 0 || k > n) return GFC(0);
  const long p = MAGIC;
  GFC r(1);
  while (k > 0 && !is_zero(r)) {
    mult_d(r, small_binomial(n % p, k % p));
    n /= p;
    k /= p;
  }
  return r;
}

GFC String_to_GFC(const char* s) {
  const size_t len = std::strlen(s);
  if (len <= 5) return cGFC(std::atol(s));
  return complex_String_to_GFC(s, len);
}

GFC complex_String_to_GFC(const char* s, size_t len) {
  return decimal_by_chunks(s, len, GFC(GFC::Modulo6), [](long n) { return cGFC(n); });
}

char* coerce_Cste_String(const GFC& a) {
  char buf[16];
  const int n = std::snprintf(buf, sizeof buf, "%u", a._rep);
  char* r = static_cast<char*>(Tov_malloc(static_cast<size_t>(n) + 1));
  if (r == nullptr) Fatal("No room for the text of a coefficient\n");
  tov_keep_block(r);
  std::memcpy(r, buf, static_cast<size_t>(n) + 1);
  return r;
}

// ---------------------------------------------------------------------------
// Text and channel forms.

void parse_raw_GFC(String_or_File& src, GFC& x, int) {
  unsigned v = 0;
  if (src.scan(v) != 1) Fatal("A raw coefficient is missing (line %u)\n", src.current_line());
  x = pretend_GFC(v);
}

void afficherHeader_GFC() { Output("%ccoeffring %codulo %u\n", '#', 'm', characterisc_GFC()); }

void afficher_NTL_GFC() { Output("%u\n", characterisc_GFC()); }

void out_GFC(BUS& bus, const GFC& a) { bus.ecrirei(&a._rep, 4); }

void out_protocol_GFC(BUS& bus, const GFC& a) {
  bus << MSG_TOV_GF;
  out_GFC(bus, a);
}

void out_domain_protocol_GFC(BUS& bus, unsigned p) {
  const UI32 w = p;
  bus << MSG_TOV_set_module;
  bus.ecrirei(&w, 4);
}

void out_domain_protocol_GFC(BUS& bus) { out_domain_protocol_GFC(bus, characterisc_GFC()); }

void LIRE_GFC(BUS& bus, GFC& a, int m) {
  if (m != 1) Fatal("Can't read a %d-vector (should be 1)\n", m);
  UI32 w = 0;
  bus.lirei(&w, 4);
  a = pretend_GFC(w);
}

// The word is taken as signed: 0xFFFFFFFF reaches cGFC as -1, not as 4294967295.
void read_QFGFC(BUS& bus, GFC& a) { a = cGFC(static_cast<long>(static_cast<I32>(bus.read_word()))); }
