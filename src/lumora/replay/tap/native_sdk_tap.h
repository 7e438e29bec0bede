#pragma once

// The one place through which both roads make their requests of the native
// ad SDK, so that a session can be recorded and replayed. Each client makes
// a request as NativeRequest(road, method, args, call): the method is its
// name in the SDK's contract ("loadRewardAd"), the arguments are its texts
// (an object argument, such as the activity, is a placeholder text). Without
// a tap, NativeRequest is the call and nothing more.
//
// Main thread only, like the requests themselves.

#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace lumora::replay {

enum class Road { Android, iOS };

std::string_view RoadName(Road road);

class NativeSdkTap {
 public:
  virtual ~NativeSdkTap() = default;

  // A request the plugin is about to make. A value answers it in the SDK's
  // place, which is then not asked: for a readiness query the value is its
  // answer, for other requests it is ignored.
  virtual std::optional<bool> OnRequest(Road road, std::string_view method,
                                        std::span<const std::string_view> args) = 0;
  // What the SDK answered to a readiness query that OnRequest let through.
  virtual void OnAnswer(Road road, std::string_view method, std::span<const std::string_view> args,
                        bool answer) = 0;
};

// Installs `tap` (empty for none) and returns the one it replaces.
std::shared_ptr<NativeSdkTap> SetNativeSdkTap(std::shared_ptr<NativeSdkTap> tap);
// The installed tap; empty when none (then copying it costs no count).
std::shared_ptr<NativeSdkTap> CurrentNativeSdkTap();

// Makes the request `call` (which returns void, or bool for a readiness
// query) under the tap.
template <class Call>
auto NativeRequest(Road road, std::string_view method, std::initializer_list<std::string_view> args,
                   Call&& call) -> std::invoke_result_t<Call&> {
  using Result = std::invoke_result_t<Call&>;
  static_assert(std::is_void_v<Result> || std::is_same_v<Result, bool>);
  const std::shared_ptr<NativeSdkTap> tap = CurrentNativeSdkTap();
  if (!tap) return call();
  const std::span<const std::string_view> texts(args.begin(), args.size());
  if (const std::optional<bool> served = tap->OnRequest(road, method, texts)) {
    if constexpr (std::is_same_v<Result, bool>)
      return *served;
    else
      return;
  }
  if constexpr (std::is_same_v<Result, bool>) {
    const bool answer = call();
    tap->OnAnswer(road, method, texts, answer);
    return answer;
  } else {
    call();
  }
}

}  // namespace lumora::replay

LUMORA_API_END
