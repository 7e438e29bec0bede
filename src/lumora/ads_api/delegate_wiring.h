#pragma once

// The removal and addition handler objects that an API keeps for one client
// event it wires. Both wrap the same API callback without a target, so they
// are distinct objects that compare equal: removing the removal object takes
// out the entry that an earlier wiring added with the addition object, and
// the following add puts one fresh entry at the end of the client's list.
// Both are created on first use and kept until the process ends.

#include <optional>

namespace lumora::detail {

template <class HandlerType>
class CachedWiring {
 public:
  using Function = typename HandlerType::Function;

  explicit CachedWiring(Function callback) : callback_(callback) {}

  // Removes the earlier entry of the callback from `list`, then appends one.
  template <class List>
  void Rewire(List& list) {
    if (!removal_) removal_.emplace(callback_);
    list.Remove(*removal_);
    if (!addition_) addition_.emplace(callback_);
    list.Add(*addition_);
  }

 private:
  Function callback_;
  std::optional<HandlerType> removal_;
  std::optional<HandlerType> addition_;
};

}  // namespace lumora::detail
