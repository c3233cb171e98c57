// The file directory and host settings of the command loop and the checks
// of names against them.
#include "src/server/loop_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "admin/options.h"
#include "admin/report.h"

std::string loop_file_directory = ".";
std::string loop_connect_hosts = "localhost,127.0.0.1,::1";

void init_command_loop_settings() {
  // An empty TOVFILEDIR counts as unset. An empty TOVCONNECT does not: it replaces the default
  // list and so refuses every host.
  if (const char* dir = std::getenv("TOVFILEDIR"); dir != nullptr && *dir != '\0') loop_file_directory = dir;
  if (const char* hosts = std::getenv("TOVCONNECT"); hosts != nullptr) loop_connect_hosts = hosts;
}

namespace {

File_Place refused(const std::string& name) {
  Erreur("Refused: %s is not a file under %s\n", name.c_str(), loop_file_directory.c_str());
  return {};
}

// An absolute name as a name relative to the directory, when it begins
// with the directory as given or with its real path; false otherwise.
bool relative_name(const std::string& name, std::string& rel) {
  if (name.empty() || name[0] != '/') {
    rel = name;
    return true;
  }
  char buffer[PATH_MAX];
  std::vector<std::string> roots = {loop_file_directory};
  if (realpath(loop_file_directory.c_str(), buffer) != nullptr) roots.emplace_back(buffer);
  for (std::string root : roots) {
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    if (root == "/") {
      rel = name.substr(1);
      return true;
    }
    if (name.compare(0, root.size(), root) == 0 && name.size() > root.size() && name[root.size()] == '/') {
      rel = name.substr(root.size() + 1);
      return true;
    }
  }
  return false;
}

std::vector<std::string> components(const std::string& rel) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t slash = rel.find('/', start);
    parts.push_back(rel.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) return parts;
    start = slash + 1;
  }
}

// Closes the descriptors of the walk but the one handed out.
struct Walk {
  std::vector<int> dirs;
  ~Walk() {
    for (int d : dirs) close(d);
  }
  int take_last() {
    const int d = dirs.back();
    dirs.pop_back();
    return d;
  }
};

}  // namespace

File_Place master_place(const std::string& name) {
  // The system would end a component at a zero byte: "..\0x" would not be
  // taken for "..", yet lead up.
  if (name.find('\0') != std::string::npos) return refused(name);
  std::string rel;
  if (!relative_name(name, rel)) return refused(name);
  const std::vector<std::string> parts = components(rel);
  const std::string& base = parts.back();
  if (base.empty() || base == "." || base == "..") {
    Erreur("Refused: %s does not name a file\n", name.c_str());
    return {};
  }
  Walk walk;
  const int root = open(loop_file_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) {
    Erreur("The file directory %s does not exist\n", loop_file_directory.c_str());
    return {};
  }
  walk.dirs.push_back(root);
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Every directory of the walk was opened without a link: going up
      // is going back along the walk, and never above its start.
      if (walk.dirs.size() == 1) return refused(name);
      close(walk.take_last());
      continue;
    }
    const int d = openat(walk.dirs.back(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (d < 0) return refused(name);
    walk.dirs.push_back(d);
  }
  return File_Place(walk.take_last(), base);
}

int open_master_file(const std::string& name) {
  File_Place place = master_place(name);
  if (!place.valid()) return -1;
  const int fd =
      openat(place.dir(), place.base().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP) {
      refused(name);
      return -1;
    }
    Erreur("Cannot open %s: %s\n", name.c_str(), std::strerror(errno));
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    Erreur("Refused: %s is not a regular file\n", name.c_str());
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool connect_allowed(const std::string& host) {
  size_t start = 0;
  while (start <= loop_connect_hosts.size()) {
    size_t end = loop_connect_hosts.find(',', start);
    if (end == std::string::npos) end = loop_connect_hosts.size();
    // The test end > start keeps an empty item from matching an empty host name.
    if (loop_connect_hosts.compare(start, end - start, host) == 0 && end > start) return true;
    start = end + 1;
  }
  Erreur("Refused: connecting to %s is not allowed (TOVCONNECT)\n", host.c_str());
  return false;
}
