#pragma once

// ClientList<void(Args...)>: a view of one class-wide handler list of a
// road's client (an Event of RewardAd, LMRewardAdsClient_iOS, ...) through
// which an API adds and removes its callbacks without naming the client.
// Only the client raises the list; the view cannot.

#include <lumora/platform/events/api.h>
#include <lumora/platform/events/event.h>
#include <lumora/platform/events/handler.h>

LUMORA_API_BEGIN

namespace lumora {

template <class Signature>
class ClientList;

template <class... Args>
class ClientList<void(Args...)> {
 public:
  using HandlerType = plexa::Handler<void(Args...)>;

  // A view of `list`, which lives as long as the process (a class-wide list).
  template <class Owner>
  ClientList(plexa::Event<void(Args...), Owner>& list)  // NOLINT(google-explicit-constructor)
      : list_(&list),
        add_([](void* event, const HandlerType& handler) {
          static_cast<plexa::Event<void(Args...), Owner>*>(event)->Add(handler);
        }),
        remove_([](void* event, const HandlerType& handler) {
          static_cast<plexa::Event<void(Args...), Owner>*>(event)->Remove(handler);
        }) {}

  void Add(const HandlerType& handler) const { add_(list_, handler); }
  void Remove(const HandlerType& handler) const { remove_(list_, handler); }

 private:
  void* list_;
  void (*add_)(void*, const HandlerType&);
  void (*remove_)(void*, const HandlerType&);
};

}  // namespace lumora

LUMORA_API_END
