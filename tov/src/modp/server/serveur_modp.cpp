// The prime-field stand-alone server program: its command line goes to
// Tov_main.
#include "src/modp/server/loop.h"

int main(int argc, char** argv) { Tov_main(argc, argv); }
