#pragma once

// Runs one piece of engine work so that what it throws is logged as an
// exception entry instead of stopping the work after it (the frame step's
// messages, starts and timed tasks; each component's quit step). Internal to
// the engine layer.

#include <cstdio>
#include <exception>
#include <string>

#include <lumora/platform/engine/log.h>

namespace plexa::detail {

// The text of the exception being handled (call inside a catch block).
inline std::string DescribeCurrentException() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Logs a failure of engine work as an exception entry. A log handler that
// fails too cannot stop the work: the text then goes to standard error.
inline void ReportFailure(const std::string& text) noexcept {
  try {
    Log::Exception(text);
  } catch (...) {
    std::fprintf(stderr, "[exception] %s\n", text.c_str());
  }
}

// Runs `work`; what it throws is logged as "<what> threw: <exception>".
template <class Work>
void Guarded(const char* what, Work&& work) noexcept {
  try {
    work();
  } catch (...) {
    std::string text;
    try {
      text = std::string(what) + " threw: " + DescribeCurrentException();
    } catch (...) {
    }
    ReportFailure(text);
  }
}

}  // namespace plexa::detail
