// Helpers of the kernel tests: capture of the log stream and temporary files.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "admin/options.h"

// Reads a whole file.
inline std::string slurp(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

// A fresh directory under the system's temporary directory, removed with
// its files at the end of the test.
class Temp_Dir {
 public:
  Temp_Dir() {
    char pattern[] = "/tmp/tov_admin_XXXXXX";
    const char* made = mkdtemp(pattern);
    path_ = made != nullptr ? made : "/tmp";
  }
  ~Temp_Dir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Sends the log stream to a file for the life of the object; a death test's
// child inherits it, so the parent reads what the child wrote.
class Log_Capture {
 public:
  Log_Capture() : saved_(log_output), path_(dir_ / "log") {
    log_output = std::fopen(path_.c_str(), "w+");
  }
  ~Log_Capture() {
    if (log_output != nullptr && log_output != saved_) std::fclose(log_output);
    log_output = saved_;
  }
  std::string text() const {
    if (log_output != nullptr) std::fflush(log_output);
    return slurp(path_);
  }

 private:
  Temp_Dir dir_;
  FILE* saved_;
  std::string path_;
};
