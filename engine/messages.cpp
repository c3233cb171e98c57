// Engine messages, the fatal-error path, the file opener and the replay recorder.
#include "messages.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "api.h"
#include "integers_bracket.h"
#include "platform/child_pipe.h"

namespace quarn {
inline namespace QUARN_NS {

// While these are null, err_stream() and out_stream() fall back to the C library's stderr and
// stdout.
FILE* QUARN(stderr) = nullptr;
FILE* QUARN(output) = nullptr;
const char* NL = "\n";
const char* record_directory = "/tmp/";

namespace {

constexpr std::size_t kMessageBuffer = 65526;

// Shared by Fatal, Stderr, Output and Infos, so each message overwrites the previous one. The
// recorder formats into a buffer of its own and leaves a message text intact.
char message_buffer[kMessageBuffer];
char record_buffer[kMessageBuffer];

FILE* record_file = nullptr;
bool init_record_file = false;

FILE* err_stream() { return QUARN(stderr) ? QUARN(stderr) : stderr; }
FILE* out_stream() { return QUARN(output) ? QUARN(output) : stdout; }

// Formats into the message buffer; an over-long text is cut to the buffer.
const char* vformat(const char* fmt, va_list ap) {
  std::vsnprintf(message_buffer, sizeof message_buffer, fmt, ap);
  return message_buffer;
}

// Creates the record file exclusively (no planted link is followed), mode
// 0600, with a fresh name when the stamped one exists.
FILE* create_record_file(const char* base) {
  // Holds the at most 254 characters open_record passes plus the longest suffix, "_999".
  char name[300];
  for (int attempt = 0; attempt < 1000; attempt++) {
    if (attempt == 0)
      std::snprintf(name, sizeof name, "%s", base);
    else
      std::snprintf(name, sizeof name, "%s_%d", base, attempt);
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      FILE* f = fdopen(fd, "w");
      // Without a stream to own it, the descriptor has to be closed here.
      if (!f) close(fd);
      return f;
    }
    // Only a name already taken is worth another suffix; other errors, such as a missing
    // directory, end the search at once.
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

// Starts a C program whose main() is left open: later record() calls append its statements, and
// record("close") writes the exit and the closing brace. When no stamped file can be created, the
// record goes to "quarnrecord" in the current directory; ouvrir does not return on failure, so
// record_file is non-null from there on.
void open_record() {
  char name[256];
  file_name_stamp(record_directory, name, 255);
  record_file = create_record_file(name);
  if (!record_file) record_file = QUARN(ouvrir)("quarnrecord", "w");
  std::fprintf(record_file, "#define LIBMODE %d\n", kRecordLibmode);
  std::fputs("#include \"call_quarn.h\"\n\n", record_file);
  std::fputs("#define Quarn_MAXI_BASE 100000\n\n", record_file);
  std::fputs("static Dpol base[Quarn_MAXI_BASE];\nstatic I32 global_nb=-1;\n", record_file);
  std::fputs("static Dpol resultat[Quarn_MAXI_BASE];\n\n", record_file);
  std::fputs(
      "int main(int argc,char**argv)\n{\n  int want_display=((argc>1) ? atoi(argv[1]) : 0);\n"
      "  int pas0=((argc>2) ? atoi(argv[2]) : 8);\n  int bk0=((argc>3) ? atoi(argv[3]) : 0);\n"
      "  Dpol_INT prev;\n  double t0;  global_nb=0;\n",
      record_file);
  init_record_file = true;
}

}  // namespace

void fermer(FILE* f) {
  if (f) close_stream(f);
}

// True when a size in bytes matches neither of two sizes in bits: neq(8, 64, 32) is false, neq(4,
// 64, 64) is true.
bool neq(unsigned bytes, unsigned a, unsigned b) { return 8 * bytes != a && 8 * bytes != b; }

void file_name_stamp(const char* prefix, char* buffer, std::size_t size) {
  int n = std::snprintf(buffer, size, kRecordPrefix, prefix);
  // A prefix that fills the buffer is left cut and without a stamp, which also keeps size - n
  // below from wrapping around.
  if (n < 0 || (std::size_t)n >= size) return;
  std::time_t now = std::time(nullptr);
  struct tm tmv;
  localtime_r(&now, &tmv);
  std::strftime(buffer + n, size - n, "%a_%e_%b_%Hh_%Mm_%Ss", &tmv);
}

bool record_is_open() { return record_file != nullptr; }
FILE* record_stream() { return record_file; }

void record1(const char* text) {
  if (record_file) std::fputs(text, record_file);
}

void record_c_string(const char* s) {
  if (!record_file) return;
  // Unsigned bytes keep values above 0x7F out of the control-character test, so they are copied as
  // they are. Control characters take exactly three octal digits, the most a C escape reads, so a
  // digit that follows is not absorbed: a newline before "7" gives \0127.
  for (const unsigned char* p = (const unsigned char*)s; *p; p++) {
    if (*p == '"' || *p == '\\')
      std::fprintf(record_file, "\\%c", *p);
    else if (*p < 0x20 || *p == 0x7F)
      std::fprintf(record_file, "\\%03o", *p);
    else
      std::fputc(*p, record_file);
  }
}

// "close" and "flush" are recognised by comparing the format itself, and neither opens a record.
// Any other format opens one on first use, whereas record1 and record_c_string drop their text
// when none is open.
void record(const char* fmt, ...) {
  if (std::strcmp(fmt, "close") == 0) {
    if (record_file) {
      std::fputs("  exit(0);\n}\n", record_file);
      fermer(record_file);
    }
    // Forgetting the stream lets the next record() start a new file.
    record_file = nullptr;
    init_record_file = false;
    return;
  }
  if (std::strcmp(fmt, "flush") == 0) {
    if (record_file) std::fflush(record_file);
    return;
  }
  if (!record_file) open_record();
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(record_buffer, sizeof record_buffer, fmt, ap);
  va_end(ap);
  // vsnprintf returns the full length the text needed, so more than 65525 characters means it was
  // cut. That is fatal here, unlike in vformat, because a cut statement would spoil the replay
  // program.
  if (n < 0 || (std::size_t)n > kMessageBuffer - 1) QUARN(Fatal)("Size of buf for record too small!\n");
  std::fputs(record_buffer, record_file);
}

}  // namespace QUARN_NS
}  // namespace quarn

using namespace quarn;

void QUARN(Fatal)(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vformat(fmt, ap);
  va_end(ap);
  // GMP gets its own memory functions back before the error unwinds.
  memo_reset_mp_set_memory_functions();
  // The text lies in a static buffer, so it stays valid after this frame is abandoned.
  error_Tesk(message_buffer);
}

void QUARN(Stderr)(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  info_Tesk(vformat(fmt, ap));
  va_end(ap);
  std::fflush(err_stream());
}

// Does not flush, unlike Stderr and Infos; Flush does that for the output stream.
void QUARN(Output)(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  info_Tesk(vformat(fmt, ap));
  va_end(ap);
}

void QUARN(Infos)(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  info_Tesk(vformat(fmt, ap));
  va_end(ap);
  std::fflush(want_pipe2 ? err_stream() : out_stream());
}

void QUARN(Flush)(void) { std::fflush(out_stream()); }

// Never returns null, since each failure ends in Fatal. "-" means stdin only with mode "r", and
// for a gzip name every mode other than "r" opens a write pipe.
FILE* QUARN(ouvrir)(const char* name, const char* mode) {
  bool reading = std::strcmp(mode, "r") == 0;
  if (reading && std::strcmp(name, "-") == 0) return stdin;
  if (is_gzip_name(name)) {
    FILE* f = reading ? gzip_read_pipe(name, false) : gzip_write_pipe(name, 0644);
    if (!f) {
      if (reading)
        QUARN(Fatal)("Can't popen (r) gzip -cd -- %s\n", name);
      else
        QUARN(Fatal)("Can't popen (w) gzip -c > %s\n", name);
    }
    return f;
  }
  FILE* f = std::fopen(name, mode);
  if (!f) QUARN(Fatal)("Can't open %s%s", name, NL);
  return f;
}

// Closing the record also ends the recording until an initialisation asks
// for it again: else the next initialisation's first call, made before it
// reads its record flag, would open a record that nothing closes.
void QUARN(debug)(int k) {
  // A nonzero k opens a record if none is open yet, through record().
  if (k != 0) {
    record("/* start debug */\n");
  } else {
    record("close");
    libmode_record = 0;
  }
}
