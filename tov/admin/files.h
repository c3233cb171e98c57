// Allocation, files, home directory and small helpers of the server library.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "admin/tov_types.h"
#include "platform/big_blocks.h"
#include "platform/stable_sort.h"

// The allocation function of the whole library; nothing it hands out is
// given back.  With TOVBIGMEM set at the first call, requests are served
// from blocks of BIG_BLOCK_SIZE bytes taken from the system.
extern void* (*Tov_malloc)(size_t n);
void* internal_Tov_malloc(size_t n);
// The bound on what Tov_malloc takes from the system, in bytes (0: none,
// the default of the library); reaching it is a fatal error that names
// TOVMAXMEM.  The stand-alone servers set it at start-up from TOVMAXMEM (a
// number of megabytes), by default to half the memory of the machine.
void set_Tov_memory_bound(size_t bytes);
void set_Tov_memory_bound_from_environment();
size_t default_Tov_memory_bound();
size_t Tov_memory_bound();
// What Tov_malloc has taken from the system so far.
size_t Tov_memory_taken();
// The fatal error of the bound when n more bytes would pass it: for memory
// taken outside Tov_malloc, such as dense matrices.
void Tov_memory_room(size_t n);
// The same, then n bytes more are counted as taken: for memory that stays
// with the library outside Tov_malloc (the zones of the coefficient heap).
void Tov_memory_take(size_t n);
constexpr size_t BIG_BLOCK_SIZE = kBigBlockSize;
constexpr unsigned MAX_BIG_BLOCKS = kMaxBigBlocks;

// Opens a file for a stdio mode: "-" is standard input or output, a
// compressed name (".gz", ".Z") opened for reading is read through gzip, a
// file opened for writing is a stream that takes its name at once
// (admin/written_files.h).  A failure is fatal, or with human_user asks for
// another name.
FILE* ouvrir(const char* name, const char* mode);
// A result file for writing, which takes its name when it is closed with
// close_written (admin/written_files.h); a failure as in ouvrir.
FILE* create_result_file(const char* name);
bool is_gzip(const char* name);
// A stream on the decompressed content of the file; null on failure.
FILE* ropen_gzip(const char* name);
// Opens the next text input (see the definition); 0 on success.
int read_job(const char* name);
FILE* try_path(const char* name, const char* dir1, const char* dir2, const char* mode);

// The text reader's hook that receives a new input stream; does nothing.
void switch_buffer(FILE* stream, Boolean a, Boolean b);

// The program's home directory.
void set_TOVHOME(const char* path);
void set_path_TOVHOME(const char* dir);
const char* get_TOVHOME();

// The first PATH element holding an executable of that name, joined with
// the name; the name itself when there is none.
std::string which_command(const char* name);
// The text before the last occurrence of c, searching from the
// second-to-last character; nothing when c is not found there.
std::optional<std::string> is_a_path(const char* text, char c);

std::string init_hostname();
const char* name_of_init_file();

// dst := src, with "." and ext appended when src has no "." and ext is not
// empty; returns the position of the extension in dst (or its end).
size_t ext_name(std::string& dst, const char* src, const char* ext);
// dst := src up to its first "."; returns the length of dst.
size_t principale(std::string& dst, const char* src);

UI32 Hash_String(const char* s);

// The three sorts of the library, all the one stable sort of the platform
// layer (elements that compare equal keep their order); they differ only in
// how the comparison is given.
//
// Increasing order of cmp (a sign: cmp(x, y) > 0 when x goes after y).
template <class T, class Cmp>
void shell_sort(T* a, int n, Cmp cmp) {
  if (n > 1) stable_sort_array(a, static_cast<size_t>(n), [&](const T& x, const T& y) { return cmp(x, y) < 0; });
}

// test(x, y) is TRUE when x may stay before y.
template <class T, class Test>
void shell_boolean_sort(T* a, int n, Test test) {
  if (n > 1) stable_sort_array(a, static_cast<size_t>(n), [&](const T& x, const T& y) { return !test(y, x); });
}

// Increasing order of cmp, like shell_sort.
template <class T, class Cmp>
void improved_shell_sort(T* a, int n, Cmp cmp) {
  shell_sort(a, n, cmp);
}
