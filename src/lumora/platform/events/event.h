#pragma once

// Event<void(Args...), Owner>: a handler list that everybody may add to and
// remove from, but that only its owner class raises; the class-wide handler
// lists of the ad clients and APIs are events of this kind.

#include <cstddef>

#include <lumora/platform/events/api.h>
#include <lumora/platform/events/handler_list.h>

LUMORA_API_BEGIN

namespace plexa {

template <class Signature, class Owner>
class Event;

template <class... Args, class Owner>
class Event<void(Args...), Owner> {
 public:
  using HandlerType = Handler<void(Args...)>;

  void Add(const HandlerType& handler) { list_.Add(handler); }
  [[nodiscard]] Connection Subscribe(const HandlerType& handler) {
    return list_.Subscribe(handler);
  }
  void Remove(const HandlerType& handler) { list_.Remove(handler); }
  Event& operator+=(const HandlerType& handler) {
    Add(handler);
    return *this;
  }
  Event& operator-=(const HandlerType& handler) {
    Remove(handler);
    return *this;
  }

  bool Empty() const { return list_.Empty(); }
  std::size_t Size() const { return list_.Size(); }
  typename HandlerList<void(Args...)>::Entries Snapshot() const { return list_.Snapshot(); }

 private:
  friend Owner;
  void Raise(Args... args) const { list_.Raise(args...); }

  HandlerList<void(Args...)> list_;
};

}  // namespace plexa

LUMORA_API_END
