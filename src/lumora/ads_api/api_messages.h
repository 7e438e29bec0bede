#pragma once

// Log texts of the ad API layer, and the shared steps of its callbacks.

#include <lumora/platform/engine/log.h>

namespace lumora::ApiText {

inline constexpr const char* kForwarding = "收到加载回调，向上层回传";
inline constexpr const char* kLoadSuccess = "Vesk 接口层：广告加载成功";
inline constexpr const char* kLoadError = "Vesk 接口层：广告加载失败";
inline constexpr const char* kShown = "Vesk 接口层：广告已经展示";
inline constexpr const char* kClosed = "Vesk 接口层：广告已经关闭";
inline constexpr const char* kShowError = "Vesk 接口层：广告播放错误";
inline constexpr const char* kBannerClosed = "Vesk 接口层：广告关闭";
inline constexpr const char* kBannerClicked = "Vesk 接口层：广告被点击";

inline constexpr const char* kLoadRewardAd = "实现激励视频回调";
inline constexpr const char* kPlayRewardAd = "播放激励视频";
inline constexpr const char* kLoadInterstitial = "实现插屏广告回调";
inline constexpr const char* kShowInterstitial = "展示插屏广告";
inline constexpr const char* kShowBanner = "实现Banner广告回调";

}  // namespace lumora::ApiText

namespace lumora::detail {

// The steps every API callback shares: log the callback's own message; when
// the game has handlers on the API's list, log the forwarding line and raise
// the list (`raise` does that: only the owning API may raise its lists).
template <class Event, class Raise>
void ForwardToGame(const char* message, const Event& event, Raise&& raise) {
  plexa::Log::Info(message);
  if (event.Empty()) return;
  plexa::Log::Info(ApiText::kForwarding);
  raise();
}

}  // namespace lumora::detail
