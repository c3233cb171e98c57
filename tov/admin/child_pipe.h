// Child processes connected by a pipe (gzip, the pager).
//
// The program is started from an argument vector, searched in PATH, never
// through a shell: no text from a file name or from input is ever read as a
// command.
#pragma once

#include <cstdio>

// Starts argv[0] with the arguments argv (null-terminated).
//   mode 'r': the stream reads the child's standard output; the child's
//             standard input is other_fd when it is not -1.
//   mode 'w': the stream writes into the child's standard input; the child's
//             standard output is other_fd when it is not -1.
// other_fd stays open in the parent.  Null when the program cannot be
// started (errno tells why).
FILE* open_child_pipe(const char* const argv[], char mode, int other_fd = -1);

// Closes a stream.  For a stream of open_child_pipe it also waits for the
// child and returns its wait status; otherwise the result of fclose.
int close_stream(FILE* stream);
