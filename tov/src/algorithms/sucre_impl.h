// Every out-of-line member of the driver package, for its instance units.
#pragma once

#include "src/algorithms/sucre_driver_impl.h"
#include "src/algorithms/sucre_eliminate_impl.h"
#include "src/algorithms/sucre_ideals_impl.h"
