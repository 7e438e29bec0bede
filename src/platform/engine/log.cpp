#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string_view>

#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/engine_state.h>
#include <lumora/platform/engine/log.h>

#if LUMORA_LOGCAT
#include "logcat_sink.h"
#endif

namespace plexa {
namespace {

Log::Sink& CurrentSink() {
  static auto* sink = new Log::Sink(&Log::WriteToStdout);
  return *sink;
}

const std::string& EmptyText() {
  static const auto* empty = new std::string;
  return *empty;
}

// Buffers for joined messages, one per nesting depth, so that a log handler
// that logs again does not overwrite the text being raised. A deque keeps
// references to the outer buffers valid while inner ones are added.
struct BufferStack {
  std::deque<std::string> buffers;
  std::size_t depth = 0;
};
thread_local BufferStack tBuffers;

void Emit(LogType type, const std::string& message, const std::string& stackTrace) {
  if (CurrentSink()) CurrentSink()(type, message);
#if LUMORA_LOGCAT
  WriteToLogcat(type, message);
#endif
  Log::messageReceived().Raise(message, stackTrace, type);
}

void Enqueue(LogType type, std::string_view message, std::string_view stackTrace) {
  EngineState::Get().logs.Push({type, std::string(message), std::string(stackTrace)});
}

// Lines of the standard-output sink not yet written out; main thread only.
// Text is written by length, so a message holding a NUL is written whole.
class StdoutBuffer {
 public:
  StdoutBuffer() { text_.reserve(kCapacity); }

  void Append(std::string_view prefix, std::string_view message) {
    const std::size_t size = prefix.size() + message.size() + 1;
    if (text_.size() + size > kCapacity) {
      Flush();
      if (size > kCapacity) {
        Write(prefix);
        Write(message);
        Write("\n");
        std::fflush(stdout);
        return;
      }
    }
    text_.append(prefix).append(message).push_back('\n');
  }

  void Flush() {
    if (text_.empty()) return;
    Write(text_);
    text_.clear();
    std::fflush(stdout);
  }

 private:
  static constexpr std::size_t kCapacity = std::size_t{64} << 10;
  static void Write(std::string_view text) {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
  }
  std::string text_;
};

StdoutBuffer& TheStdoutBuffer() {
  static auto* buffer = [] {
    auto* created = new StdoutBuffer;
    // A normal exit writes out what is held; on another thread than the
    // main one the buffer is left alone, as the main thread may be using it.
    std::atexit([] { Log::FlushOutput(); });
    return created;
  }();
  return *buffer;
}

}  // namespace

std::string_view ToString(LogType type) {
  switch (type) {
    case LogType::Log:
      return "Log";
    case LogType::Warning:
      return "Warning";
    case LogType::Error:
      return "Error";
    case LogType::Exception:
      return "Exception";
  }
  return "Log";
}

Log::MessageEvent& Log::messageReceived() {
  static auto* event = new MessageEvent;
  return *event;
}

Log::Sink Log::SetSink(Sink sink) {
  Sink old = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return old;
}

void Log::WriteToStdout(LogType type, const std::string& message) {
  std::string_view prefix;
  switch (type) {
    case LogType::Log:
      break;
    case LogType::Warning:
      prefix = "[warning] ";
      break;
    case LogType::Error:
      prefix = "[error] ";
      break;
    case LogType::Exception:
      prefix = "[exception] ";
      break;
  }
  if (!Engine::IsMainThread()) {
    // Not the sink's thread: the line is written at once, in one piece.
    flockfile(stdout);
    std::fwrite(prefix.data(), 1, prefix.size(), stdout);
    std::fwrite(message.data(), 1, message.size(), stdout);
    putc_unlocked('\n', stdout);
    funlockfile(stdout);
    std::fflush(stdout);
    return;
  }
  StdoutBuffer& buffer = TheStdoutBuffer();
  buffer.Append(prefix, message);
  if (type == LogType::Error || type == LogType::Exception) buffer.Flush();
}

void Log::FlushOutput() {
  if (Engine::IsMainThread()) TheStdoutBuffer().Flush();
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
  if (!Engine::IsMainThread()) {
    Enqueue(type, message, stackTrace);
    return;
  }
  if (stackTrace.empty()) {
    std::string& buffer = AcquireBuffer();
    buffer.assign(message);
    WriteFromBuffer(type, buffer);
    return;
  }
  Emit(type, std::string(message), std::string(stackTrace));
}

void Log::Exception(std::string_view message, std::string_view stackTrace) {
  Write(LogType::Exception, message, stackTrace);
}

std::string& Log::AcquireBuffer() {
  BufferStack& stack = tBuffers;
  if (stack.buffers.size() <= stack.depth) stack.buffers.emplace_back();
  std::string& buffer = stack.buffers[stack.depth++];
  buffer.clear();
  return buffer;
}

void Log::WriteFromBuffer(LogType type, std::string& buffer) {
  struct Release {
    ~Release() { --tBuffers.depth; }
  } release;
  if (!Engine::IsMainThread()) {
    Enqueue(type, buffer, {});
    return;
  }
  Emit(type, buffer, EmptyText());
}

}  // namespace plexa
