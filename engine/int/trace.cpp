/*
 * Keeps the reduction trace as one growing text and the note of an unlucky prime for the current
 * pass. A recording pass appends marks through simul_out; other passes read them back in order
 * through next_syz_non_zero, which moves a shared cursor that reset_simulation rewinds. Both act
 * for prime index 0 alone. The reporting functions either flag a mismatch with the trace or note
 * the prime, and the first note stands until clear_unlucky_prime.
 */
#include "trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "messages.h"

namespace quarn {
inline namespace QUARN_NS {

char* simul_string = nullptr;
std::size_t simul_string_index = 0;
int simul_write = kTraceRecord;
int want_ignore_simulin = 0;
int trace_mismatch = 0;
int trace_exhausted = 0;
UI32 unlucky_prime = 0;
int unlucky_prime_doubtful = 0;
int lower_rows_show_the_prime = 1;

namespace {
std::size_t simul_capacity = 0;
std::size_t simul_length = 0;
UI32 last_first_prime_answer = 1;
bool bad_prime_reported = false;
char unlucky_message[160];

// The trace grows with the computation; it starts at 100,000 characters.
void ensure_room(std::size_t extra) {
  // The extra 1 leaves room for the terminating null that simul_out writes.
  if (simul_length + extra + 1 <= simul_capacity) return;
  std::size_t cap = simul_capacity ? simul_capacity : 100000;
  while (cap < simul_length + extra + 1) cap *= 2;
  char* s = static_cast<char*>(std::realloc(simul_string, cap));
  if (!s) QUARN(Fatal)("pas assez grand simul\n");
  // realloc leaves the added part undefined, so it is zeroed; on first use that is the whole
  // block.
  std::memset(s + simul_capacity, 0, cap - simul_capacity);
  simul_string = s;
  simul_capacity = cap;
}
}  // namespace

// Index 0 must be asked first: it consumes a record, and the other primes get that same answer. 0
// means the row vanishes; 1 is also the answer when the trace is ignored or exhausted.
UI32 next_syz_non_zero(UI32 prime_index) {
  if (prime_index != 0) return last_first_prime_answer;
  trace_exhausted = 0;
  if (want_ignore_simulin) return last_first_prime_answer = 1;
  while (simul_string && simul_string_index < simul_length) {
    char c = simul_string[simul_string_index++];
    if (c == '*' || c == '@') return last_first_prime_answer = 0;
    if (c == '+') {
      UI32 v = 0;
      bool digits = false;
      while (simul_string_index < simul_length && simul_string[simul_string_index] >= '0' &&
             simul_string[simul_string_index] <= '9') {
        v = v * 10 + (UI32)(simul_string[simul_string_index++] - '0');
        digits = true;
      }
      // The text "*+12+" is read as 0, 12, 0: simul_out writes no digits for a zero.
      return last_first_prime_answer = digits ? v : 0;
    }
  }
  trace_exhausted = 1;
  return last_first_prime_answer = 1;
}

void simul_out(const char* s, UI32 n, UI32 prime_index) {
  if (prime_index != 0 || simul_write != kTraceRecord) return;
  char num[16];
  int len = n ? std::snprintf(num, sizeof num, "%u", n) : 0;
  std::size_t sl = std::strlen(s);
  ensure_room(sl + (std::size_t)len);
  std::memcpy(simul_string + simul_length, s, sl);
  simul_length += sl;
  if (len) std::memcpy(simul_string + simul_length, num, (std::size_t)len);
  simul_length += (std::size_t)len;
  simul_string[simul_length] = 0;
}

void reset_simulation() {
  simul_string_index = 0;
  if (simul_write == kTraceRecord) {
    if (simul_string) std::memset(simul_string, 0, simul_capacity);
    simul_length = 0;
  }
}

void note_unlucky_prime(UI32 p, const char* fmt, ...) {
  if (unlucky_prime) return;
  unlucky_prime = p;
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(unlucky_message, sizeof unlucky_message, fmt, ap);
  va_end(ap);
}

void note_doubtful_prime(UI32 p, const char* text) {
  // Tested here too, so that a prime already noted as unlucky is not turned into a doubtful one.
  if (unlucky_prime) return;
  note_unlucky_prime(p, "%s", text);
  unlucky_prime_doubtful = 1;
}

const char* unlucky_prime_message() { return unlucky_message; }

void clear_unlucky_prime() {
  unlucky_prime = 0;
  unlucky_prime_doubtful = 0;
  unlucky_message[0] = 0;
}

namespace {
void report_bad_prime_once(UI32 p) {
  if (!bad_prime_reported) {
    bad_prime_reported = true;
    QUARN(Stderr)("Bad prime p=%u (Mesg 2)\n", p);
  }
}
}  // namespace

void report_trace_mismatch(UI32 p) {
  trace_mismatch = 1;
  report_bad_prime_once(p);
}

void report_lower_row(UI32 p) {
  if (!lower_rows_show_the_prime) {
    report_trace_mismatch(p);
    return;
  }
  note_unlucky_prime(p, "Mauvais nombre premier p=%u\n", p);
  report_bad_prime_once(p);
}

}  // namespace QUARN_NS
}  // namespace quarn
