#include "admin/written_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "admin/report.h"
#include "platform/child_pipe.h"

// ---------------------------------------------------------------------------
// Places.

File_Place::File_Place(File_Place&& other) noexcept : dir_(other.dir_), base_(std::move(other.base_)) {
  other.dir_ = -1;
}

File_Place& File_Place::operator=(File_Place&& other) noexcept {
  if (this != &other) {
    if (dir_ >= 0) close(dir_);
    dir_ = other.dir_;
    base_ = std::move(other.base_);
    other.dir_ = -1;
  }
  return *this;
}

File_Place::~File_Place() {
  if (dir_ >= 0) close(dir_);
}

int File_Place::release() {
  const int d = dir_;
  dir_ = -1;
  return d;
}

File_Place place_of_path(const char* path) {
  const std::string p = path != nullptr ? path : "";
  const size_t slash = p.find_last_of('/');
  const std::string base = slash == std::string::npos ? p : p.substr(slash + 1);
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : p.substr(0, slash);
  if (base.empty() || base == "." || base == "..") {
    Erreur("%s does not name a file\n", p.c_str());
    return {};
  }
  const int d = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) {
    Erreur("Cannot open the directory %s: %s\n", dir.c_str(), std::strerror(errno));
    return {};
  }
  return File_Place(d, base);
}

// ---------------------------------------------------------------------------
// Result files waiting for their name.  A fixed table, so that a signal
// handler can walk it: a slot is in use while its descriptor is set.

namespace {

constexpr int MAX_PENDING = 64;
constexpr size_t TEMP_ROOM = 256;

struct Pending {
  std::atomic<int> fd{-1};
  int dir = -1;
  char temp[TEMP_ROOM] = {};
};

Pending pending[MAX_PENDING];
std::string pending_base[MAX_PENDING];  // not read by the signal handler

int pending_slot(int fd) {
  if (fd < 0) return -1;
  for (int i = 0; i < MAX_PENDING; ++i)
    if (pending[i].fd.load() == fd) return i;
  return -1;
}

void free_slot(int i) {
  pending[i].fd.store(-1);
  close(pending[i].dir);
  pending[i].dir = -1;
  pending_base[i].clear();
}

// The new file's own name: a dot, the start of the name, a dot and six
// characters that make it unique.
std::string temp_name(const std::string& base, unsigned attempt) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  unsigned long x = static_cast<unsigned long>(now.tv_nsec) ^ (static_cast<unsigned long>(getpid()) << 20) ^
                    (static_cast<unsigned long>(attempt) * 2654435761ul);
  std::string t(1, '.');
  t.append(base, 0, 200);
  t += '.';
  for (int i = 0; i < 6; ++i, x /= 62) t += letters[x % 62];
  return t;
}

void at_exit_remove() { remove_pending_files(); }

// What the name holds now, without following a link: 0 (nothing), or the
// file type bits; `own_mode` gets the permission bits of a file of ours.
mode_t name_type(const File_Place& place, mode_t& own_mode) {
  struct stat st;
  if (fstatat(place.dir(), place.base().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return 0;
  if (S_ISREG(st.st_mode) && st.st_uid == geteuid()) own_mode = st.st_mode & 0777;
  return st.st_mode & S_IFMT;
}

// A device or a FIFO named for a stream, opened as it is; -1 when the name
// holds something else (a link among them).
int open_special(const File_Place& place) {
  struct stat st;
  if (fstatat(place.dir(), place.base().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISREG(st.st_mode) ||
      S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode))
    return -1;
  const int fd = openat(place.dir(), place.base().c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0 && fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

// A link named for a stream is written through when the system itself
// would trust it: it belongs to the process's user or to the owner of its
// directory (so /dev/stdout is what it says, while a link that someone
// else put into a shared directory is replaced).  -1 when the name is no
// such link; kTrustedLinkFailed, after an error line, when it is one that
// cannot be opened (it is then not replaced either).
constexpr int kTrustedLinkFailed = -2;

int open_trusted_link(const File_Place& place, mode_t mode) {
  struct stat link, dir;
  if (fstatat(place.dir(), place.base().c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(link.st_mode) ||
      fstat(place.dir(), &dir) != 0 || (link.st_uid != geteuid() && link.st_uid != dir.st_uid))
    return -1;
  const int fd = openat(place.dir(), place.base().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, mode);
  if (fd >= 0) return fd;
  Erreur("Cannot write %s: %s\n", place.base().c_str(), std::strerror(errno));
  return kTrustedLinkFailed;
}

bool take_name(int dir, const char* temp, const std::string& base) {
  if (renameat(dir, temp, dir, base.c_str()) == 0) return true;
  Erreur("Cannot write %s: %s\n", base.c_str(), std::strerror(errno));
  unlinkat(dir, temp, 0);
  return false;
}

}  // namespace

namespace {

// `stream`: a log or error stream, which may go to a device or through a
// trusted link.
int create_file(File_Place place, mode_t mode, Taking_Name when, bool stream) {
  if (!place.valid()) return -1;
  const char* base = place.base().c_str();
  if (stream) {
    if (const int fd = open_special(place); fd >= 0) return fd;
    if (const int fd = open_trusted_link(place, mode); fd >= 0 || fd == kTrustedLinkFailed) return fd < 0 ? -1 : fd;
  }
  mode_t own_mode = 0;
  const mode_t type = name_type(place, own_mode);
  if (type == S_IFDIR) {
    Erreur("Cannot write %s: it is a directory\n", base);
    return -1;
  }
  if (type != 0 && type != S_IFREG && type != S_IFLNK) {
    Erreur("Cannot write %s: it is not a regular file\n", base);
    return -1;
  }
  int slot = -1;
  if (when == Taking_Name::when_closed) {
    for (int i = 0; i < MAX_PENDING && slot < 0; ++i)
      if (pending[i].fd.load() < 0) slot = i;
    if (slot < 0) {
      Erreur("Cannot write %s: %d files are being written already\n", base, MAX_PENDING);
      return -1;
    }
  }
  std::string temp;
  int fd = -1;
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = temp_name(place.base(), attempt);
    fd = openat(place.dir(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    Erreur("Cannot create a file for %s: %s\n", base, std::strerror(errno));
    return -1;
  }
  if (own_mode != 0) fchmod(fd, own_mode);
  if (when == Taking_Name::at_once) {
    if (!take_name(place.dir(), temp.c_str(), place.base())) {
      close(fd);
      return -1;
    }
    return fd;
  }
  static const bool registered = std::atexit(at_exit_remove) == 0;
  (void)registered;
  Pending& p = pending[slot];
  std::memcpy(p.temp, temp.c_str(), temp.size() + 1);
  pending_base[slot] = place.base();
  p.dir = place.release();
  p.fd.store(fd);
  return fd;
}

}  // namespace

int create_written_file(File_Place place, mode_t mode, Taking_Name when) {
  return create_file(std::move(place), mode, when, when == Taking_Name::at_once);
}

FILE* open_written_stream(File_Place place, Taking_Name when) {
  const int fd = create_written_file(std::move(place), 0666, when);
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, "w");
  if (f == nullptr) close_written(fd);
  return f;
}

FILE* open_appended_stream(File_Place place) {
  if (!place.valid()) return nullptr;
  const int old = openat(place.dir(), place.base().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  const bool copy = old >= 0 && fstat(old, &st) == 0 && S_ISREG(st.st_mode);
  FILE* f = nullptr;
  if (const int fd = create_file(std::move(place), 0666, Taking_Name::at_once, false); fd >= 0) {
    char buffer[4096];
    ssize_t n;
    while (copy && (n = read(old, buffer, sizeof buffer)) > 0)
      if (write(fd, buffer, static_cast<size_t>(n)) != n) break;
    f = fdopen(fd, "a");
    if (f == nullptr) close(fd);
  }
  if (old >= 0) close(old);
  return f;
}

namespace {

// The end of a result file: it takes its name when it was closed well.
bool finish(int slot, bool closed) {
  bool ok = closed;
  if (ok)
    ok = take_name(pending[slot].dir, pending[slot].temp, pending_base[slot]);
  else
    unlinkat(pending[slot].dir, pending[slot].temp, 0);
  free_slot(slot);
  return ok;
}

}  // namespace

bool close_written(int fd, bool complete) {
  const int slot = pending_slot(fd);
  const bool closed = close(fd) == 0 && complete;
  return slot < 0 ? closed : finish(slot, closed);
}

bool close_written(FILE* stream) {
  if (stream == nullptr) return false;
  const int slot = pending_slot(fileno(stream));
  if (slot < 0) return close_stream(stream) == 0;
  // A write that failed before the close leaves the file incomplete even
  // when the close itself succeeds.
  const bool written = std::ferror(stream) == 0;
  const bool closed = std::fclose(stream) == 0;
  return finish(slot, written && closed);
}

void remove_pending_files() {
  for (Pending& p : pending)
    if (p.fd.load() >= 0) unlinkat(p.dir, p.temp, 0);
}
