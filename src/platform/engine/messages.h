#pragma once

// Message delivery by object and method name: the door through which native
// code on any thread reaches the scene. SendMessage only enqueues (a short
// critical section, no wait on the main thread's work); the frame step
// delivers each message on the main thread to every live component of the
// named object whose message table has the method. Messages are delivered in
// the order they were enqueued.

#include <cstddef>
#include <string>

namespace plexa {

void SendMessage(std::string objectName, std::string methodName, std::string text);

// Messages waiting for the next frame step.
std::size_t PendingMessageCount();

}  // namespace plexa
