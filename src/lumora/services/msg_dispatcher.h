#pragma once

// MsgDispatcher: a process-wide event bus keyed by event name. Handlers
// registered under a name run, in order of adding, when the name is sent.
// Sender and listeners never refer to each other.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <lumora/platform/events/api.h>
#include <lumora/platform/events/handler_list.h>

LUMORA_API_BEGIN

class MsgDispatcher {
 public:
  // The argument array of a send: untyped values (texts, numbers, booleans,
  // any object), or absent (an empty pointer). Every handler of one send
  // receives the same array object.
  using Parms = std::shared_ptr<std::vector<std::any>>;
  using EventHandler = plexa::Handler<void(const Parms& parms)>;
  using EventHandlerList = plexa::HandlerList<void(const Parms& parms)>;

  static void AddEventListener(const std::string& type, const EventHandler& eventHandle);
  static void RemoveEventListener(const std::string& type, const EventHandler& eventHandle);
  static void SendMessage(const std::string& type, const Parms& parms);
  static void SendMessage(const std::string& type);
  // Drops every registration by making a new, empty dispatcher current.
  static void Clear();
  static std::shared_ptr<MsgDispatcher> Instance();

  // Builds a Parms array from values: MsgDispatcher::Args(slotId, true).
  template <class... Values>
  static Parms Args(Values&&... values) {
    auto array = std::make_shared<std::vector<std::any>>();
    array->reserve(sizeof...(values));
    (array->emplace_back(std::forward<Values>(values)), ...);
    return array;
  }

  MsgDispatcher() = default;
  MsgDispatcher(const MsgDispatcher&) = delete;
  MsgDispatcher& operator=(const MsgDispatcher&) = delete;

  bool HasEventListener(const std::string& id) const;

 private:
  void AddEvent(const std::string& type, const EventHandler& handler);
  void RemoveEvent(const std::string& type, const EventHandler& handler);
  void Execute(const std::string& type, const Parms& parms);
  static void ClearAll();

  // Each list is shared so that a send keeps raising it even when a handler
  // removes the name or clears the dispatcher meanwhile.
  std::map<std::string, std::shared_ptr<EventHandlerList>, std::less<>> events;

  static std::shared_ptr<MsgDispatcher> _instance;
};

LUMORA_API_END
