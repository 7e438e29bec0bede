#include "platform/engine/messages.h"

#include <mutex>

#include "platform/engine/engine_state.h"

namespace plexa {

void SendMessage(std::string objectName, std::string methodName, std::string text) {
  auto& state = EngineState::Get();
  std::lock_guard lock(state.queueMutex);
  state.messages.push_back({std::move(objectName), std::move(methodName), std::move(text)});
}

std::size_t PendingMessageCount() {
  auto& state = EngineState::Get();
  std::lock_guard lock(state.queueMutex);
  return state.messages.size();
}

}  // namespace plexa
