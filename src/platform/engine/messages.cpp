/*
 * Hands messages to, and counts them in, one queue held by the engine state; strings are moved in.
 */
#include "platform/engine/messages.h"

#include "platform/engine/engine_state.h"

namespace plexa {

void SendMessage(std::string objectName, std::string methodName, std::string text) {
  EngineState::Get().messages.Push({std::move(objectName), std::move(methodName), std::move(text)});
}

std::size_t PendingMessageCount() { return EngineState::Get().messages.Size(); }

}  // namespace plexa
