/*
 * Routes each send to the handler list stored under its name. The static calls reach the current
 * dispatcher through Instance(), which makes it on first use, and work on its map.
 */
#include <lumora/services/msg_dispatcher.h>

std::shared_ptr<MsgDispatcher> MsgDispatcher::_instance;

std::shared_ptr<MsgDispatcher> MsgDispatcher::Instance() {
  if (!_instance) _instance = std::make_shared<MsgDispatcher>();
  return _instance;
}

void MsgDispatcher::AddEventListener(const std::string& type, const EventHandler& eventHandle) {
  Instance()->AddEvent(type, eventHandle);
}

void MsgDispatcher::RemoveEventListener(const std::string& type, const EventHandler& eventHandle) {
  Instance()->RemoveEvent(type, eventHandle);
}

void MsgDispatcher::SendMessage(const std::string& type, const Parms& parms) {
  // The temporary pointer from Instance() lives until Execute returns, so a handler that calls
  // Clear() cannot destroy the dispatcher in mid-send.
  Instance()->Execute(type, parms);
}

// Handlers get a null Parms here and must test it before reading arguments.
void MsgDispatcher::SendMessage(const std::string& type) { Instance()->Execute(type, nullptr); }

void MsgDispatcher::Clear() {
  Instance();
  ClearAll();
}

void MsgDispatcher::ClearAll() { _instance = std::make_shared<MsgDispatcher>(); }

bool MsgDispatcher::HasEventListener(const std::string& id) const { return events.contains(id); }

void MsgDispatcher::AddEvent(const std::string& type, const EventHandler& handler) {
  auto& list = events[type];
  if (!list) list = std::make_shared<EventHandlerList>();
  list->Add(handler);
}

void MsgDispatcher::RemoveEvent(const std::string& type, const EventHandler& handler) {
  auto it = events.find(type);
  if (it == events.end()) return;
  it->second->Remove(handler);
  // Dropping the emptied list keeps HasEventListener a plain key lookup. A handler added after
  // this gets a new list, which a send already running does not raise.
  if (it->second->Empty()) events.erase(it);
}

void MsgDispatcher::Execute(const std::string& type, const Parms& parms) {
  auto it = events.find(type);
  if (it == events.end()) return;
  // Hold the list and the dispatcher: a handler may clear or unregister.
  const std::shared_ptr<EventHandlerList> list = it->second;
  list->Raise(parms);
}
