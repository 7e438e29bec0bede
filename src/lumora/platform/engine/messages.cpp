/*
 * Queues messages from any thread and exposes their count and the delivery observer, all held in
 * the shared EngineState.
 */
#include <utility>

#include <lumora/platform/engine/engine_state.h>
#include <lumora/platform/engine/messages.h>

namespace plexa {

void SendMessage(std::string objectName, std::string methodName, std::string text) {
  auto& state = EngineState::Get();
  // Counted before the push, so a queued message is never missing from the count.
  state.pendingMessages.fetch_add(1, std::memory_order_relaxed);
  state.messages.Push({std::move(objectName), std::move(methodName), std::move(text)});
}

std::size_t PendingMessageCount() {
  return EngineState::Get().pendingMessages.load(std::memory_order_relaxed);
}

void ObserveDeliveries(DeliveryObserver observer) {
  EngineState::Get().deliveryObserver = std::move(observer);
}

}  // namespace plexa
