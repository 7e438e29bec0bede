#pragma once

// Connection: a subscription to a handler list, as HandlerList::Subscribe
// returns it. Destroying or disconnecting it removes the entry it added, so a
// subscriber keeps no copy of its handler only to remove it later. It refers
// to the list weakly and owns nothing of the handler: once the list is gone,
// disconnecting does nothing, and a connection held by a handler's own target
// keeps nothing alive. Move-only; a default-made or moved-from connection
// holds no subscription.

#include <cstdint>
#include <memory>
#include <utility>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa {

template <class Signature>
class HandlerList;

class Connection {
 public:
  Connection() noexcept = default;
  Connection(Connection&& other) noexcept { *this = std::move(other); }
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      list_ = std::exchange(other.list_, {});
      remove_ = std::exchange(other.remove_, nullptr);
      ticket_ = other.ticket_;
    }
    return *this;
  }
  ~Connection() { Disconnect(); }

  // Removes the entry now (if the list still holds it); later calls do nothing.
  void Disconnect() noexcept {
    const Remover remove = std::exchange(remove_, nullptr);
    const std::shared_ptr<void> list = std::exchange(list_, {}).lock();
    if (remove != nullptr && list) remove(list.get(), ticket_);
  }

 private:
  template <class Signature>
  friend class HandlerList;

  using Remover = void (*)(void* list, std::uint64_t ticket) noexcept;

  Connection(const std::shared_ptr<void>& list, Remover remove, std::uint64_t ticket) noexcept
      : list_(list), remove_(remove), ticket_(ticket) {}

  std::weak_ptr<void> list_;
  Remover remove_ = nullptr;
  std::uint64_t ticket_ = 0;
};

}  // namespace plexa

LUMORA_API_END
