// The header reader of the prime-field server's text input: the first
// bracketed group of names is the first block of the two-block order, a
// second group the second block; "#modulo p" installs the prime of the
// file.  The tokenizer and the variable tables are the server's own.
#pragma once

#include "admin/string_or_file.h"

namespace modp_server {

// Points the server's variable tables at the two-block order's names; a
// program calls it before its options add extra variables.
// init_file_parse calls it too.
void bind_variables();
// Reads the header, declares the ring to the algorithm chain and returns
// the token of the data keyword.
int init_file_parse(String_or_File& sof);
// The number of variables the last header declared: with -block or
// -intersect only block 0's names belong to the ring.
unsigned ring_variables();

}  // namespace modp_server

#include "src/modp/DMP__DRLDRL__GFC.h"

namespace modp_server {

// The data readers: coefficients are residues (integers and the digits
// after "/" reduced modulo the prime, "/" the inverse, "<" or "{" one raw
// residue).
DMP__DRLDRL__GFC parse_DMP__DRLDRL__GFC(String_or_File& sof);
List_DMP__DRLDRL__GFC parse_List_DMP__DRLDRL__GFC(String_or_File& sof);
// A list from a text: "{file}", "[p, q]", or "p, q".
List_DMP__DRLDRL__GFC import_List_DMP__DRLDRL__GFC(const char* s);

// "#read file" in the data replays a command file through the command
// loop; the program that has the loop installs the replay, which returns
// the last basis the loop holds, taken out of its slot.  Without it
// "#read" is a fatal error.
void set_read_replay(List_DMP__DRLDRL__GFC (*replay)());

}  // namespace modp_server
