// Child processes connected by a pipe (gzip, the pager), for the engine and
// the server library.
//
// The program is started from an argument vector, searched in PATH, never
// through a shell: no text from a file name or from input is ever read as a
// command.
#pragma once

#include <sys/types.h>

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

// Whether the name ends in ".gz" or in ".Z" (false for null).
bool is_gzip_name(const char* name);

// A read pipe from "gzip -cd -- name".  With check_readable, a file that
// cannot be opened gives null at once (gzip itself would only say so on its
// error stream and hand over an empty stream).
FILE* gzip_read_pipe(const char* name, bool check_readable);

// A write pipe into "gzip -c" whose output is the file name, created or
// truncated here with the permission bits mode, so that gzip never sees
// the name.  Null when the file or the child cannot be made.
FILE* gzip_write_pipe(const char* name, mode_t mode);
