// Every out-of-line member of the n-body package, for its instance units.
#pragma once

#include "src/algorithms/nbody_divided_impl.h"
#include "src/algorithms/nbody_equations_impl.h"
#include "src/algorithms/nbody_newton_impl.h"
