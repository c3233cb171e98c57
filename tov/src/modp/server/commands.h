// What the prime-field server's commands compute beyond the integer
// build's.
#pragma once

#include "src/modp/DMP__DRLDRL__GFC.h"

namespace modp_server {

// The rational univariate form of a shape basis l as a new list: the
// univariate polynomial P (the smallest of l) first, then each other
// polynomial x_i - g_i rewritten over P' (modulo P, made monic).  A list of
// fewer than two polynomials is l itself; when P has fewer than 3 terms,
// the sorted copy of l.  l is not changed.  P' = 0 (characteristic p) is a
// fatal error.
List_DMP__DRLDRL__GFC GSL_form(List_DMP__DRLDRL__GFC l);

}  // namespace modp_server

namespace modp_server {

// The prime of the example-system mode: TOVPRIME when set, else
// DEFAULT_MODULE_GFC, installed by set_module_GFC.  A TOVPRIME that is not
// a decimal number is a fatal error, as are 0, composites and primes from
// 65535 on.
void install_environment_prime();

}  // namespace modp_server
