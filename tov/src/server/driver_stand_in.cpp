// Stands in for the Groebner driver while it is not part of the build: the
// variable setting reaches the polynomial layer only, and there is no
// driver status printer.
#include "src/server/driver_calls.h"

#include "src/kernel/DMP__BigDexp__VGF.h"

void set_SUCRE__DMP__BigDexp__VGF(int n, int first_block, int extra) {
  set_DMP__BigDexp__VGF(n, first_block, extra);
}

void (*SUCRE__DMP__BigDexp__VGF_handler)() = nullptr;
