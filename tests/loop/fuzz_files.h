// The file directory of the fuzz targets of the command loop.  When
// bench/fuzz.sh runs them it names a directory for the run in
// LOOP_FUZZ_DIR, which it removes at the end; each fuzzing process works in
// a directory of its own inside it.  Without it, the process makes one in
// /tmp.  Either way the process removes its directory when it exits (a
// process that a crash or a timeout ends leaves it in the run's
// directory, which the script removes), and every input starts with it
// empty.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz_files {

inline std::string& directory() {
  static std::string path;
  return path;
}

inline void remove_directory() {
  std::error_code ignored;
  std::filesystem::remove_all(directory(), ignored);
}

// Makes the directory; true when it exists.
inline bool set_up() {
  std::string pattern;
  if (const char* run = std::getenv("LOOP_FUZZ_DIR"); run != nullptr && *run != '\0')
    pattern = std::string(run) + "/" + std::to_string(getpid()) + ".XXXXXX";
  else
    pattern = "/tmp/loop_fuzz.XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return false;
  directory() = pattern;
  std::atexit(remove_directory);
  return true;
}

// Removes what the last input left in the directory.
inline void empty_directory() {
  std::error_code ignored;
  for (const auto& e : std::filesystem::directory_iterator(directory(), ignored))
    std::filesystem::remove_all(e.path(), ignored);
}

}  // namespace fuzz_files
