// Helpers of the kernel tests: fatal errors as exceptions, captured text.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "admin/options.h"
#include "admin/report.h"

// Fatal errors throw instead of ending the process, and the log stream is
// kept in memory, for the life of the object.
class Kernel_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    Tov_set_library_mode(true);
    saved_log_ = log_output;
    saved_err_ = tov_stderr;
    log_output = open_memstream(&log_text_, &log_size_);
    tov_stderr = open_memstream(&err_text_, &err_size_);
  }
  void TearDown() override {
    std::fclose(log_output);
    std::fclose(tov_stderr);
    std::free(log_text_);
    std::free(err_text_);
    log_output = saved_log_;
    tov_stderr = saved_err_;
    Tov_set_library_mode(false);
  }
  // What was written to the log stream since the last call.
  std::string log() { return take(log_output, log_text_, log_size_, log_seen_); }
  std::string err() { return take(tov_stderr, err_text_, err_size_, err_seen_); }

  // The text of the fatal error f raises ("" when it raises none).
  static std::string fatal_of(const std::function<void()>& f) {
    try {
      f();
    } catch (const Tov_Fatal_Error& e) {
      return e.what();
    }
    return "";
  }

 private:
  static std::string take(FILE* f, char*& text, size_t& size, size_t& seen) {
    std::fflush(f);
    std::string s(text + seen, size - seen);
    seen = size;
    return s;
  }
  FILE* saved_log_ = nullptr;
  FILE* saved_err_ = nullptr;
  char* log_text_ = nullptr;
  size_t log_size_ = 0;
  size_t log_seen_ = 0;
  char* err_text_ = nullptr;
  size_t err_size_ = 0;
  size_t err_seen_ = 0;
};

// A stream in memory that the printers can write to.
class Memory_Stream {
 public:
  Memory_Stream() : f_(open_memstream(&text_, &size_)) {}
  ~Memory_Stream() {
    std::fclose(f_);
    std::free(text_);
  }
  FILE* file() { return f_; }
  std::string text() {
    std::fflush(f_);
    return std::string(text_, size_);
  }

 private:
  char* text_ = nullptr;
  size_t size_ = 0;
  FILE* f_;
};
