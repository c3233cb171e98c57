// The normal forms the change of ordering and the library interface use,
// and the set-up of the algorithm chain below them: those of the
// normal-form package and the Groebner driver.
#pragma once

#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"
