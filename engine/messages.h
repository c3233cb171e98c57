// Engine messages, the fatal-error path, the file opener and the replay recorder.
#ifndef QUARN_MESSAGES_H
#define QUARN_MESSAGES_H

#include "types.h"

// A fatal error leaves through longjmp, back to the host entry's error trap:
// no destructor runs on the way.  So no frame it can cross may hold an
// object with a destructor (std::vector, std::string, a smart pointer, a
// guard...).  Scratch memory comes from the zones, which are rewound
// wholesale, or from a static buffer that the next call reuses.
//
// Quarn_int_Fatal
QUARN_EXPORT void QUARN(Fatal)(const char* fmt, ...) __attribute__((noreturn, format(printf, 1, 2)));
// Quarn_int_Stderr, Quarn_Stderr
QUARN_EXPORT void QUARN(Stderr)(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
QUARN_EXPORT void QUARN(Output)(const char* fmt, ...) __attribute__((format(printf, 1, 2)));  // Quarn_int_Output
QUARN_EXPORT void QUARN(Infos)(const char* fmt, ...) __attribute__((format(printf, 1, 2)));   // Quarn_int_Infos
QUARN_EXPORT void QUARN(Flush)(void);                                                         // Quarn_int_Flush
QUARN_EXPORT FILE* QUARN(ouvrir)(const char* name, const char* mode);                         // Quarn_int_ouvrir
QUARN_EXPORT void QUARN(debug)(int k);                                                        // Quarn_int_debug

namespace quarn {
inline namespace QUARN_NS {

extern FILE* QUARN(stderr);  // Quarn_int_stderr
extern FILE* QUARN(output);  // Quarn_int_output
extern const char* NL;
extern int want_pipe2;

// Closes a stream from QUARN(ouvrir), waiting for a gzip child if there is one.
void fermer(FILE* f);

// The recorder: a format, or the words "close" or "flush".
void record(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void record1(const char* text);
// Writes s as the body of a C string literal (escaping quotes, backslashes
// and control characters), so that any name makes a valid replay program.
void record_c_string(const char* s);
bool record_is_open();
FILE* record_stream();  // the open record, or null
void file_name_stamp(const char* prefix, char* buffer, std::size_t size);
bool neq(unsigned bytes, unsigned a, unsigned b);

// Where the recorder creates its files ("/tmp/" by default; tests move it).
extern const char* record_directory;

// Routing of engine texts into the host, and raising of host errors; both
// are provided by the host-entry layer.
void info_Tesk(const char* text);
[[noreturn]] void error_Tesk(const char* text);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
