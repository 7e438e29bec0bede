#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/engine_state.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/quoted.h>
#include <lumora/platform/engine/secrets.h>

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

// Buffers for joined messages and stack traces on the main thread, one or
// two per nesting depth. Per thread, so a thread that stops being the main
// one while it logs never shares them with the next. Each buffer has its own
// allocation, so references to the outer ones stay valid while inner ones
// are added.
struct BufferStack {
  std::vector<std::unique_ptr<std::string>> buffers;
  std::size_t depth = 0;

  std::string& Acquire() {
    if (buffers.size() <= depth) buffers.push_back(std::make_unique<std::string>());
    std::string& buffer = *buffers[depth++];
    buffer.clear();
    return buffer;
  }
};
thread_local BufferStack tBuffers;

void Emit(LogType type, const std::string& message, const std::string& stackTrace) {
  // No secret's value leaves the log, in any sink or handler (an SDK's error
  // may echo the key); the entry's own text stays as written, as its writer
  // may go on reading it.
  const std::optional<std::string> redactedMessage = SecretsRedacted(message);
  const std::optional<std::string> redactedTrace = SecretsRedacted(stackTrace);
  const std::string& shown = redactedMessage ? *redactedMessage : message;
  const std::string& trace = redactedTrace ? *redactedTrace : stackTrace;
  if (CurrentSink()) CurrentSink()(type, shown);
#if LUMORA_LOGCAT
  WriteToLogcat(type, shown);
#endif
  Log::messageReceived().Raise(shown, trace, type);
}

void Enqueue(LogType type, std::string message, std::string_view stackTrace) {
  EngineState::Get().logs.Push({type, std::move(message), std::string(stackTrace)});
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
  // One entry, one line: a control character inside it (a newline, an
  // escape sequence) is written as a visible escape, so that no entry can
  // forge another line or drive the terminal. Handlers get it unchanged.
  std::string escaped;
  std::string_view line = message;
  if (HasLineControls(message)) {
    escaped = ControlsEscaped(message);
    line = escaped;
  }
  if (!Engine::IsMainThread()) {
    // Not the sink's thread: the line is written at once, by one fwrite,
    // which holds the stream's lock, so it stays in one piece.
    std::string whole;
    whole.reserve(prefix.size() + line.size() + 1);
    whole.append(prefix).append(line).push_back('\n');
    std::fwrite(whole.data(), 1, whole.size(), stdout);
    std::fflush(stdout);
    return;
  }
  StdoutBuffer& buffer = TheStdoutBuffer();
  buffer.Append(prefix, line);
  if (type == LogType::Error || type == LogType::Exception) buffer.Flush();
}

void Log::FlushOutput() {
  if (Engine::IsMainThread()) TheStdoutBuffer().Flush();
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
  Entry entry;
  entry.text().assign(message);
  entry.Write(type, stackTrace);
}

void Log::Exception(std::string_view message, std::string_view stackTrace) {
  Write(LogType::Exception, message, stackTrace);
}

// Until a main thread is bound there is no frame loop to hand an entry to,
// so it is handled at once on the thread that writes it (and binds nothing).
Log::Entry::Entry()
    : onMainThread_(Engine::IsMainThread() || !detail::HasMainThread()),
      text_(onMainThread_ ? &tBuffers.Acquire() : &own_) {}

Log::Entry::~Entry() {
  if (onMainThread_) --tBuffers.depth;
}

void Log::Entry::Write(LogType type, std::string_view stackTrace) {
  if (!onMainThread_) {
    Enqueue(type, std::move(own_), stackTrace);
    return;
  }
  if (stackTrace.empty()) {
    Emit(type, *text_, EmptyText());
    return;
  }
  // The trace takes the next depth's buffer; released with this entry.
  std::string& trace = tBuffers.Acquire();
  struct Release {
    ~Release() { --tBuffers.depth; }
  } release;
  trace.assign(stackTrace);
  Emit(type, *text_, trace);
}

}  // namespace plexa
