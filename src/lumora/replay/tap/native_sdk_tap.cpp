#include <utility>

#include <lumora/replay/tap/native_sdk_tap.h>

namespace lumora::replay {
namespace {

// Main thread only. NativeRequest holds its own count of the tap, so a tap
// replaced while it serves a request lives until the request ends.
std::shared_ptr<NativeSdkTap>& Installed() {
  static std::shared_ptr<NativeSdkTap> tap;
  return tap;
}

}  // namespace

std::string_view RoadName(Road road) { return road == Road::iOS ? "ios" : "android"; }

std::shared_ptr<NativeSdkTap> SetNativeSdkTap(std::shared_ptr<NativeSdkTap> tap) {
  return std::exchange(Installed(), std::move(tap));
}

std::shared_ptr<NativeSdkTap> CurrentNativeSdkTap() { return Installed(); }

}  // namespace lumora::replay
