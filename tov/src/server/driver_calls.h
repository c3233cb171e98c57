// What the stand-alone server calls of the Groebner driver: the variable
// setting that prepares the whole chain of algorithm packages, and the
// driver's status printer.
#pragma once

void set_SUCRE__DMP__BigDexp__VGF(int n, int first_block, int extra);
extern void (*SUCRE__DMP__BigDexp__VGF_handler)();
