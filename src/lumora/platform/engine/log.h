#pragma once

// The engine log. Every entry goes to the output sink (standard output by
// default) and raises the log-message event with (message, stack trace, type).
// Entries written on the main thread are handled at once; entries written on
// any other thread are queued and handled by the next frame step, so the
// event is raised on the main thread. Writing binds no main thread: before
// one is bound (Engine::IsMainThread), an entry is handled at once on the
// thread that writes it.

#include <functional>
#include <string>
#include <string_view>

#include <lumora/platform/events/api.h>
#include <lumora/platform/events/handler_list.h>

LUMORA_API_BEGIN

namespace plexa {

enum class LogType { Log, Warning, Error, Exception };

// "Log", "Warning", "Error", "Exception".
std::string_view ToString(LogType type);

class Log {
 public:
  using MessageEvent =
      HandlerList<void(const std::string& message, const std::string& stackTrace, LogType type)>;
  using Sink = std::function<void(LogType type, const std::string& message)>;

  // Writes the pieces joined without separator. On the main thread the
  // joined text is built in a reused buffer, so steady-state logging does
  // not allocate.
  template <class... Pieces>
  static void Info(const Pieces&... pieces) {
    WritePieces(LogType::Log, pieces...);
  }
  template <class... Pieces>
  static void Warning(const Pieces&... pieces) {
    WritePieces(LogType::Warning, pieces...);
  }
  template <class... Pieces>
  static void Error(const Pieces&... pieces) {
    WritePieces(LogType::Error, pieces...);
  }
  static void Exception(std::string_view message, std::string_view stackTrace = {});

  static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

  // The log-message event. Handlers run on the main thread.
  static MessageEvent& messageReceived();

  // Replaces the output sink; an empty sink discards output. Returns the old
  // one. The sink is only called on the main thread; set it there too.
  static Sink SetSink(Sink sink);
  // The default sink: one line per entry on standard output, warnings,
  // errors and exceptions marked with a prefix. Control characters inside
  // an entry but tab are written escaped (`\n`, `\r`, `\0`, `\x1b`, as
  // ControlsEscaped of quoted.h does); other text as it is. Lines are buffered: the
  // buffer is written out when it fills, at every error or exception entry,
  // at the end of every frame step and when the process exits normally.
  static void WriteToStdout(LogType type, const std::string& message);
  // Writes out what standard output holds. A host that ends the process
  // otherwise than by exit() (or returning from main) calls it first.
  static void FlushOutput();

 private:
  // One entry being written: the thread is checked once, when it begins. On
  // the main thread the text is joined in a reused buffer (one per nesting
  // depth, so a log handler that logs again does not overwrite the text
  // being raised); on another thread it is joined in a string of its own,
  // which Write moves into the queue.
  class Entry {
   public:
    Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry();
    std::string& text() { return *text_; }
    // Hands the entry to the sink and the handlers, or queues it.
    void Write(LogType type, std::string_view stackTrace = {});

   private:
    bool onMainThread_;
    std::string* text_;
    std::string own_;
  };

  template <class... Pieces>
  static void WritePieces(LogType type, const Pieces&... pieces) {
    Entry entry;
    (entry.text().append(std::string_view(pieces)), ...);
    entry.Write(type);
  }
};

}  // namespace plexa

LUMORA_API_END
