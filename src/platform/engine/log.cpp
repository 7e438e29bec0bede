#include "platform/engine/log.h"

#include <cstdio>
#include <deque>

#include "platform/engine/engine.h"
#include "platform/engine/engine_state.h"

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
  Log::messageReceived().Raise(message, stackTrace, type);
}

void Enqueue(LogType type, std::string_view message, std::string_view stackTrace) {
  EngineState::Get().logs.Push({type, std::string(message), std::string(stackTrace)});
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
  const char* prefix = "";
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
  std::fprintf(stdout, "%s%s\n", prefix, message.c_str());
  std::fflush(stdout);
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
