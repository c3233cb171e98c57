// The rational-representation step: a lex basis in shape position
// {f(T), x + t_x(T), ...} becomes {f(T), x + t_x(T) f'(T)/deg f mod f, ...}.
#ifndef QUARN_RR_H
#define QUARN_RR_H

#include "dpol.h"

namespace quarn {
inline namespace QUARN_NS {

void apply_rr(Dpol* G, UI32 n);
// out = g * q mod f modulo the k-th prime of the batch; f monic of degree d.
void Pprime(UI32 k, const Dom* f, const Dom* q, const Dom* g, Dom* out, UI32 d);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
