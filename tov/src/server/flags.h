// The command-line options of the stand-alone server.
#pragma once

// Recognises the option in argv[1] and performs it, then removes it and its
// arguments from the front.  An unknown option, or one with too few
// arguments, is the fatal bad-option error; a bad number is too.
void flags(int& argc, char**& argv);

// Takes blocks of k * 4096 bytes from the server allocator until n are held
// or memory runs out, and reports the total.
void test_memory(int k, unsigned n);
void memory_state(const char* where);
