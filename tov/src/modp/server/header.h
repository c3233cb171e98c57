// The header reader of the prime-field server's text input: the first
// bracketed group of names is the first block of the two-block order, a
// second group the second block; "#modulo p" installs the prime of the
// file.  The tokenizer and the variable tables are the server's own.
#pragma once

#include "admin/string_or_file.h"

namespace modp_server {

// Points the server's variable tables at the two-block order's names.
void bind_variables();
// Reads the header, declares the ring to the algorithm chain and returns
// the token of the data keyword.
int init_file_parse(String_or_File& sof);
// The number of variables the last header declared: with -block or
// -intersect only block 0's names belong to the ring.
unsigned ring_variables();

}  // namespace modp_server
