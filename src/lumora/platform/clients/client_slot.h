#pragma once

// The process-wide slot of one outside client: the installed client, or a
// default made on first use. The slot itself is never destroyed, so a thread
// that outlives main never reaches a freed slot.

#include <memory>
#include <mutex>
#include <utility>

namespace plexa::clients::internal {

template <class Client, class Default>
class ClientSlot {
 public:
  static ClientSlot& Get() {
    static auto* slot = new ClientSlot;
    return *slot;
  }

  void Set(std::shared_ptr<Client> client) {
    std::shared_ptr<Client> previous;
    {
      std::lock_guard lock(mutex_);
      previous = std::exchange(client_, std::move(client));
    }
    // `previous` is released here, outside the lock: a stand-in's destructor
    // waits for its delivery threads.
  }

  std::shared_ptr<Client> Current() {
    std::lock_guard lock(mutex_);
    if (!client_) client_ = std::make_shared<Default>();
    return client_;
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<Client> client_;
};

}  // namespace plexa::clients::internal
