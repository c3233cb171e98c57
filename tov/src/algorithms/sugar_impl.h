// Every out-of-line member of the sugar package, for its instance units.
#pragma once

#include "src/algorithms/sugar_gbasis_impl.h"
#include "src/algorithms/sugar_history_impl.h"
#include "src/algorithms/sugar_pairs_impl.h"
#include "src/algorithms/sugar_reduce_impl.h"
