// What the members of the monomial orders share.
#include "src/kernel/monomial_order.h"

int internal_count = -1;
