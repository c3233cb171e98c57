// Every out-of-line member of the normal-form package, for its instance
// units.
#pragma once

#include "src/algorithms/normal_cofactor_impl.h"
#include "src/algorithms/normal_forms_impl.h"
#include "src/algorithms/normal_matrix_impl.h"
#include "src/algorithms/normal_shape_impl.h"
