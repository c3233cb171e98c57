// The command-line options of the stand-alone server.
#pragma once

#include "admin/tov_types.h"

// What the two builds' programs do differently with the shared options:
// the build number of the banner and of the -help title, the second line
// of -help, the coefficient domain that -prime and -vect act on, and the
// help texts.
struct Server_Build {
  unsigned number;
  const char* coefficients;
  void (*set_prime)(UI32 p);
  void (*set_vect)(unsigned n);
  const char* const* help;           // the sections of the general help, ending with null
  const char* const* protocol_help;  // the sections of -help-protocol, ending with null
};
// The integer build's description until a program installs its own,
// before it reads its options.
void set_server_build(const Server_Build& build);
const Server_Build& server_build();

// Recognises the option in argv[1] and performs it, then removes it and its
// arguments from the front.  An unknown option, or one with too few
// arguments, is the fatal bad-option error; a bad number is too.
void flags(int& argc, char**& argv);

// Takes blocks of k * 4096 bytes from the server allocator until n are held
// or memory runs out, and reports the total.
void test_memory(int k, unsigned n);
void memory_state(const char* where);
