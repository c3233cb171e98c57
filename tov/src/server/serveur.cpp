// The stand-alone server program: its command line goes to Tov_main.
#include "src/server/main.h"

int main(int argc, char** argv) { Tov_main(argc, argv); }
