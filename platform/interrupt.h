// The SIGINT handler of the host entries.
#pragma once

#include <csignal>

// Installs a SIGINT handler that writes message on standard error (with a
// single write, as a handler may) and sets *flag to 1.  The message must
// outlive the handler: a literal.
void install_interrupt_flag(volatile std::sig_atomic_t* flag, const char* message);
