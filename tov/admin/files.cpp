/*
 * Hands out memory under a process-wide bound, opens the library's input and output files, and
 * finds the home directory, commands in PATH and the host name. Requests through Tov_malloc reach
 * bounded_malloc, directly or block by block, and the bound is checked there before the system is
 * asked. ouvrir and create_result_file share open_or_ask, where a failure ends the run or, with
 * human_user, starts a dialogue. The big-memory choice is fixed by the first allocation and the
 * PATH list by the first successful look at PATH, so the environment must be ready before either.
 */
#include "admin/files.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "admin/options.h"
#include "admin/report.h"
#include "admin/written_files.h"
#include "platform/child_pipe.h"

// ---------------------------------------------------------------------------
// Allocation.

void* (*Tov_malloc)(size_t n) = internal_Tov_malloc;

namespace {

bool malloc_initialised = false;
bool big_mode = false;
// Every piece handed out keeps this alignment, so that the pools and heaps
// built on it may hold any object.
Big_Blocks big_blocks{alignof(std::max_align_t), 0, {}, {}};

size_t memory_bound = 0;  // 0: none
// Sum of the sizes asked for, without malloc's own overhead. It only grows.
size_t memory_taken = 0;
constexpr size_t MEGABYTE = size_t{1} << 20;

// What the allocator takes from the system, within the bound.
void* bounded_malloc(size_t n) {
  Tov_memory_room(n);
  void* p = std::malloc(n);
  // A failed request is not counted; the null pointer goes back to the caller, and only passing
  // the bound is fatal here.
  if (p != nullptr) memory_taken += n;
  return p;
}

}  // namespace

void Tov_memory_room(size_t n) {
  // Testing n > memory_bound first keeps the subtraction from wrapping below zero, and subtracting
  // avoids the overflow that memory_taken + n could have. With a bound of 100 and 70 taken, n = 30
  // passes (70 > 70 is false) and n = 31 is fatal (70 > 69).
  if (memory_bound != 0 && (n > memory_bound || memory_taken > memory_bound - n))
    Fatal("Memory bound reached: the computation needs more than the %zu MB that TOVMAXMEM allows\n",
          memory_bound / MEGABYTE);
}

void Tov_memory_take(size_t n) {
  Tov_memory_room(n);
  memory_taken += n;
}

void set_Tov_memory_bound(size_t bytes) { memory_bound = bytes; }
size_t Tov_memory_bound() { return memory_bound; }
size_t Tov_memory_taken() { return memory_taken; }

size_t default_Tov_memory_bound() {
  const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGE_SIZE);
  // Halving the page count before multiplying keeps the product smaller; an odd page is dropped.
  // When sysconf cannot tell, the result is 0, which means no bound.
  return pages > 0 && page > 0 ? static_cast<size_t>(pages) / 2 * static_cast<size_t>(page) : 0;
}

void set_Tov_memory_bound_from_environment() {
  const char* text = std::getenv("TOVMAXMEM");
  if (text == nullptr || *text == '\0') {
    set_Tov_memory_bound(default_Tov_memory_bound());
    return;
  }
  char* end = nullptr;
  // strtoull reports overflow only through errno and leaves it alone on success, so it must be
  // cleared first.
  errno = 0;
  const unsigned long long mb = std::strtoull(text, &end, 10);
  // The rest of the text must be empty, so "512k" is refused. strtoull accepts a minus sign and
  // wraps the value, hence the test of the first character. The comparison with SIZE_MAX /
  // MEGABYTE keeps the multiplication below from overflowing: "2048" becomes 2147483648 bytes.
  if (*end != '\0' || errno != 0 || mb == 0 || mb > SIZE_MAX / MEGABYTE || text[0] == '-')
    Fatal("TOVMAXMEM=%s: a number of megabytes is expected\n", text);
  set_Tov_memory_bound(static_cast<size_t>(mb) * MEGABYTE);
}

void* internal_Tov_malloc(size_t n) {
  // The choice of mode is made once: memory handed out earlier would not come from the blocks if
  // the mode changed later.
  if (!malloc_initialised) {
    malloc_initialised = true;
    if (big_memory_requested()) {
      Stderr("Use Big Memory from tov !\n");
      big_mode = true;
      if (!add_big_block(big_blocks, bounded_malloc)) Fatal("fail to init Tov_xmalloc\n");
    }
  }
  if (!big_mode) return bounded_malloc(n);
  // bounded_malloc is passed as the source of new blocks, so in this mode the bound is charged
  // with whole blocks, not with the pieces cut from them.
  Big_Block_Piece piece = take_big_piece(big_blocks, n, bounded_malloc);
  if (piece.status == Big_Block_Status::no_more_blocks) Fatal("Maximum of big allocation is %u\n", MAX_BIG_BLOCKS);
  if (piece.status == Big_Block_Status::too_big) Fatal("%zu is too big (limit is %zu)\n", n, BIG_BLOCK_SIZE);
  return piece.p;
}

// ---------------------------------------------------------------------------
// Files.

bool is_gzip(const char* name) { return is_gzip_name(name); }

// A missing file is checked first, so that the caller sees the failure.
FILE* ropen_gzip(const char* name) { return gzip_read_pipe(name, true); }

namespace {

// Files opened for writing are written files (admin/written_files.h): a
// stream takes its name at once, a result file when it is closed.
FILE* open_once(const char* name, const char* mode, bool result) {
  // A result file must be closed with close_written to get its name; a plain fclose would not do
  // that step.
  if (mode[0] == 'w') return open_written_stream(place_of_path(name), result ? Taking_Name::when_closed : Taking_Name::at_once);
  if (mode[0] == 'r' && is_gzip(name)) return ropen_gzip(name);
  return std::fopen(name, mode);
}

FILE* open_or_ask(const char* name, const char* mode, bool result) {
  FILE* f = nullptr;
  if (name != nullptr) f = open_once(name, mode, result);
  if (f != nullptr) return f;
  if (name == nullptr) name = "";

  // Without a user to ask, the first failure ends the run, so callers need no null test. Perror
  // comes first because later output may change errno.
  if (!human_user) {
    Perror("fopen(%s,%s)", name, mode);
    Fatal("Fichier %s non ouvrable !\n", name);
  }
  std::string candidate = name;
  for (;;) {
    Perror("fopen(%s,%s)", candidate.c_str(), mode);
    switch (mode[0]) {
      case 'r':
        Output("Je ne peux pas trouver %s !\n", candidate.c_str());
        break;
      case 'w':
        Output("Je ne peux pas ouvrir %s !\n", candidate.c_str());
        break;
      default:
        Output("Fichier %s non ouvrable !\n", candidate.c_str());
        break;
    }
    Output("Entrer un nouveau nom: ");
    char word[200];
    // The width 199 leaves room for the terminator in word[200]. %s stops at white space, so a
    // name with a blank cannot be typed. End of input is fatal, otherwise the loop would never
    // end.
    if (std::fscanf(stdin, "%199s", word) != 1) Fatal("Fichier %s non ouvrable !\n", candidate.c_str());
    candidate = word;
    f = mode[0] == 'r' ? std::fopen(word, mode) : open_once(word, mode, result);
    if (f != nullptr) return f;
  }
}

}  // namespace

FILE* ouvrir(const char* name, const char* mode) {
  // "-" is special for reading and writing only; with another mode, such as "a", it is an ordinary
  // file name.
  if (name != nullptr && std::strcmp(name, "-") == 0) {
    if (mode[0] == 'r') return stdin;
    if (mode[0] == 'w') return stdout;
  }
  return open_or_ask(name, mode, false);
}

// There is no test for "-" here, unlike in ouvrir.
FILE* create_result_file(const char* name) { return open_or_ask(name, "w", true); }

void switch_buffer(FILE*, Boolean, Boolean) {}

int read_job(const char* name) {
  FILE* f = nullptr;
  // An empty name repeats the last input. Reading "-" does not replace last_file_input, so a later
  // empty name still goes back to the last named file.
  std::string chosen = (name == nullptr || name[0] == '\0') ? last_file_input : std::string(name);
  if (chosen == "-") {
    f = stdin;
  } else {
    f = ouvrir(chosen.c_str(), "r");
    if (f != nullptr) last_file_input = chosen;
  }
  if (f == nullptr) {
    Erreur(")read ne peut ouvrir %s !\n", chosen.c_str());
    return 1;
  }
  switch_buffer(f, FALSE, FALSE);
  return 0;
}

FILE* try_path(const char* name, const char* dir1, const char* dir2, const char* mode) {
  // dir1 is tried before dir2 and a null directory is skipped; the run ends only when neither
  // gives a file.
  for (const char* dir : {dir1, dir2}) {
    if (dir == nullptr) continue;
    std::string path = std::string(dir) + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), mode)) return f;
  }
  Fatal("Cannot open %s !\n", name);
}

// ---------------------------------------------------------------------------
// Home directory and PATH.

namespace {
std::optional<std::string> internal_TOVHOME;
bool path_cached = false;
std::vector<std::string> path_elements;
}  // namespace

std::optional<std::string> is_a_path(const char* text, char c) {
  if (text == nullptr) return std::nullopt;
  size_t n = std::strlen(text);
  if (n < 2) return std::nullopt;
  // i starts at n - 2, so a trailing separator is ignored: "a/b/" gives "a". The test comes before
  // the decrement, so the unsigned index ends at 0 without wrapping. "/x" gives an empty string,
  // which differs from nothing found.
  for (size_t i = n - 1; i-- > 0;) {
    if (text[i] == c) return std::string(text, i);
  }
  return std::nullopt;
}

void set_TOVHOME(const char* path) {
  // The first home directory stays; only set_path_TOVHOME replaces it. "/opt/t/bin/tov" gives
  // "/opt/t/bin", "bin/tov" gives the relative "bin", and a bare name is looked up in PATH.
  if (internal_TOVHOME) return;
  if (path != nullptr && path[0] == '/') {
    internal_TOVHOME = std::string(path, std::strrchr(path, '/') - path);
    return;
  }
  if (auto dir = is_a_path(path, '/')) {
    internal_TOVHOME = *dir;
    return;
  }
  if (path != nullptr && path[0] == '~' && std::strchr(path, '/') == nullptr)
    Fatal("Fail to find path in %s [2]\n", path);
  if (path == nullptr) Fatal("Cannot find the home directory of Tov\n");
  std::string found = which_command(path);
  size_t slash = found.rfind('/');
  // which_command returns the bare name when its search fails, so a missing slash here means not
  // found.
  if (slash == std::string::npos) Fatal("Fail to find path in %s [3]\n", found.c_str());
  internal_TOVHOME = found.substr(0, slash);
}

void set_path_TOVHOME(const char* dir) { internal_TOVHOME = std::string(dir != nullptr ? dir : ""); }

const char* get_TOVHOME() {
  // A null path is fatal in set_TOVHOME, so a home directory must be set before the first call.
  // The returned pointer is valid until set_path_TOVHOME changes the string.
  if (!internal_TOVHOME) set_TOVHOME(nullptr);
  return internal_TOVHOME->c_str();
}

std::string which_command(const char* name) {
  if (name == nullptr) return std::string();
  if (!path_cached) {
    const char* path = std::getenv("PATH");
    // An unset PATH is not cached, so the next call looks again. Once split, the list is kept and
    // later changes of PATH are not seen.
    if (path == nullptr) return name;
    path_cached = true;
    const char* start = path;
    for (const char* p = path;; ++p) {
      // The closing zero counts as a separator too, so that the last element is stored before the
      // loop ends.
      if (*p == ':' || *p == '\0') {
        path_elements.emplace_back(start, p - start);
        if (*p == '\0') break;
        start = p + 1;
      }
    }
  }
  for (const std::string& dir : path_elements) {
    std::string candidate = dir + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return name;
}

std::string init_hostname() {
  char buffer[500];
  if (gethostname(buffer, sizeof buffer) != 0) return "localhost";
  // gethostname need not terminate a name that it had to cut.
  buffer[sizeof buffer - 1] = '\0';
  struct addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_UNSPEC;
  hints.ai_flags = AI_CANONNAME;
  struct addrinfo* result = nullptr;
  if (getaddrinfo(buffer, nullptr, &hints, &result) != 0 || result == nullptr) return "localhost";
  // ai_canonname belongs to the list, so it is copied before freeaddrinfo.
  std::string name = result->ai_canonname != nullptr ? result->ai_canonname : buffer;
  freeaddrinfo(result);
  return name;
}

const char* name_of_init_file() { return want_Tesk_syntax ? ".teskrc" : ".tovrc"; }

size_t ext_name(std::string& dst, const char* src, const char* ext) {
  dst = src;
  // "input" with "tov" becomes "input.tov" and returns 6, the place after the dot. "a.b.c" stays
  // as it is and returns 2, since the first dot counts.
  if (dst.find('.') == std::string::npos && ext != nullptr && ext[0] != '\0') {
    dst += '.';
    size_t at = dst.size();
    dst += ext;
    return at;
  }
  size_t dot = dst.find('.');
  return dot == std::string::npos ? dst.size() : dot + 1;
}

size_t principale(std::string& dst, const char* src) {
  dst = src;
  // "job.tov.gz" becomes "job" and returns 3.
  size_t dot = dst.find('.');
  if (dot != std::string::npos) dst.resize(dot);
  return dst.size();
}

UI32 Hash_String(const char* s) {
  UI32 h = 0;
  if (s == nullptr) return 0;
  for (; *s != '\0'; ++s) {
    // h stays below 16777213, so h * 256 plus a byte up to 127 fits in 32 bits. "ab" gives 97 *
    // 256 + 98 = 24930. The cast to signed char gives the same hash whether plain char is signed
    // or not; a byte of -1 after h = 0 wraps to 4294967295 and gives 767.
    h = (h * 256u + static_cast<UI32>(static_cast<int>(static_cast<signed char>(*s)))) % 16777213u;
  }
  return h;
}
