#pragma once

// Message delivery by object and method name: the door through which native
// code on any thread reaches the scene. SendMessage only enqueues (a short
// critical section, no wait on the main thread's work); the frame step
// delivers each message on the main thread to every live component of the
// named object whose message table has the method. Messages are delivered in
// the order they were enqueued; a frame step delivers them until its message
// budget is spent (see Engine::SetMessageBudget) and leaves the rest for the
// next one.

#include <cstddef>
#include <functional>
#include <string>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa {

void SendMessage(std::string objectName, std::string methodName, std::string text);

// Messages sent and not yet delivered. While other threads send, it may count
// their sends in progress, never fewer than are waiting.
std::size_t PendingMessageCount();

// Called on the main thread with each message just before the frame step
// delivers it, whether or not a component takes it: how a recorder hears
// what native code sent. One observer at a time; empty for none.
using DeliveryObserver = std::function<void(const std::string& object, const std::string& method,
                                            const std::string& text)>;
void ObserveDeliveries(DeliveryObserver observer);

}  // namespace plexa

LUMORA_API_END
