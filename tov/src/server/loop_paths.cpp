// The file directory and host settings of the command loop and the checks
// of names against them.
#include "src/server/loop_paths.h"

#include <climits>
#include <cstdlib>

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

std::string real_path(const std::string& p) {
  char buffer[PATH_MAX];
  // realpath follows links, removes ".." and needs the path to exist; any failure comes back as an
  // empty string, which callers test for.
  return realpath(p.c_str(), buffer) != nullptr ? std::string(buffer) : std::string();
}

bool inside(const std::string& path, const std::string& root) {
  // The root "/" already ends in the separator, so the test below would look for a second one and
  // reject "/etc".
  if (root == "/") return true;
  // The separator after the prefix is what keeps "/data2/x" out of the root "/data".
  return path == root || (path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

}  // namespace

std::string checked_path(const std::string& name, bool creating) {
  const std::string root = real_path(loop_file_directory);
  if (root.empty()) {
    Erreur("The file directory %s does not exist\n", loop_file_directory.c_str());
    return {};
  }
  // An absolute name is not placed under the directory, but it must still pass the inside() test
  // at the end.
  const std::string joined = !name.empty() && name[0] == '/' ? name : loop_file_directory + "/" + name;
  std::string resolved;
  if (creating) {
    // The file itself may not exist yet: its directory is resolved, and
    // its last component may not be a link or a directory name.
    const size_t slash = joined.find_last_of('/');
    const std::string base = joined.substr(slash + 1);
    // A slash at position 0 is kept, so the directory of "/x" is "/" and not an empty string.
    const std::string dir = real_path(joined.substr(0, slash == 0 ? 1 : slash));
    const std::string full = dir + "/" + base;
    const std::string target = real_path(full);
    // With root "/data" and name "out/r.txt", dir is "/data/out" and full is "/data/out/r.txt";
    // target is empty if the file is new and equals full if it is an ordinary existing file.
    if (!dir.empty() && !base.empty() && base != "." && base != ".." && (target.empty() || target == full))
      resolved = full;
  } else {
    resolved = real_path(joined);
  }
  if (resolved.empty() || !inside(resolved, root)) {
    Erreur("Refused: %s is not a file under %s\n", name.c_str(), loop_file_directory.c_str());
    return {};
  }
  return resolved;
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
