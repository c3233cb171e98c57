// The reduction trace: which rows of the first pass reduced to zero ("*")
// and the width of those that became pivots ("+w").  Later passes replay it
// and skip the rows known to vanish.
#ifndef QUARN_TRACE_H
#define QUARN_TRACE_H

#include "types.h"

namespace quarn {
inline namespace QUARN_NS {

// Modes of the trace for the first prime of a batch.
enum TraceMode { kTraceReplay = 0, kTraceRecord = 1, kTraceCheck = 2 };

extern char* simul_string;
extern std::size_t simul_string_index;
extern int simul_write;          // a TraceMode
extern int want_ignore_simulin;  // neither replay nor check
// Set when a replayed or checked row does not behave as the trace says.
extern int trace_mismatch;
// Set by next_syz_non_zero when it found no record left.
extern int trace_exhausted;

UI32 next_syz_non_zero(UI32 prime_index);
void simul_out(const char* s, UI32 n, UI32 prime_index);
void reset_simulation();
// Notes that row behaviour contradicts the trace (message once per process).
void report_trace_mismatch(UI32 p);
// Notes that a row reduced modulo p, the first prime of a replaying or
// checking pass, has a lower rank than the trace says: p is unlucky (the
// message as for a mismatch).  That holds when every pass reduces the same
// matrices over the rationals, those of a basis of the inputs; a basis of
// polynomials that each pass made modulo its primes first (normal forms,
// minimal polynomials) may differ from pass to pass through a lone unlucky
// prime that nothing showed, and its computation clears
// `lower_rows_show_the_prime`: such a row is then a mismatch.
extern int lower_rows_show_the_prime;
void report_lower_row(UI32 p);

// A prime of the batch that is unlucky for a row of the pass (it gave the
// row another shape than the first prime did, and is the one of the two
// the reduction over the rationals cannot agree with), and the message that
// stands for it when no prime is left to replace it; 0 and "" when none.
// The first one of a pass is kept; the driver clears it for every pass.
extern UI32 unlucky_prime;
void note_unlucky_prime(UI32 p, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// The same for the lone prime of a batch that a computation failed for:
// it may be unlucky, and another prime tells (the driver tries one).
extern int unlucky_prime_doubtful;
void note_doubtful_prime(UI32 p, const char* text);
const char* unlucky_prime_message();
void clear_unlucky_prime();

}  // namespace QUARN_NS
}  // namespace quarn

#endif
