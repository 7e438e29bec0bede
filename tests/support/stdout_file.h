#pragma once

// Points standard output at a temporary file while alive, with the log's
// default sink, bound to the calling thread as the main one. Header-only, so
// that the test support library links the engine only.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>

namespace lumora::testing {

// Written() is what has reached the file so far.
class StdoutFile {
 public:
  StdoutFile() {
    plexa::Engine::BindMainThread();
    plexa::Log::FlushOutput();
    std::fflush(stdout);
    char path[] = "/tmp/lumora-log-test-XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    path_ = path;
    saved_ = dup(STDOUT_FILENO);
    dup2(fd, STDOUT_FILENO);
    close(fd);
    previousSink_ = plexa::Log::SetSink(&plexa::Log::WriteToStdout);
  }
  ~StdoutFile() {
    plexa::Log::FlushOutput();
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    plexa::Log::SetSink(std::move(previousSink_));
    std::remove(path_.c_str());
  }
  std::string Written() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int saved_ = -1;
  plexa::Log::Sink previousSink_;
};

}  // namespace lumora::testing
