// The computation descriptor handed to the engine entry: the computation
// kind, a count, and the elimination flag.
#ifndef QUARN_COMP_DESC_H
#define QUARN_COMP_DESC_H

#include "types.h"

struct sQUARN_Comp_Desc {
  quarn::I32 _compute;
  quarn::I32 _nb;
  quarn::I32 _force_elim;
};
typedef struct sQUARN_Comp_Desc* QUARN_Comp_Desc;

#endif
