/*
 * Carries the plugin's ad requests over a C function table that the app registers, and takes the
 * SDK's messages back in through a second C entry. A request is announced to the replay tap with
 * its name and texts, together with a lambda that fetches the current table, checks the texts and
 * makes the native call. The table is held by an atomic shared pointer, so registering, replacing
 * and removing it need no lock around running calls. Errors travel as exceptions on the C++ side
 * and as result codes on the C side.
 */
#include <memory>
#include <new>
#include <string_view>

#include <lumora/ios/ios_native_sdk.h>
#include <lumora/ios/ios_sdk_contract.h>
#include <lumora/ios/lumora_ios_native.h>
#include <lumora/platform/engine/messages.h>
#include <lumora/platform/events/atomic_shared_ptr.h>
#include <lumora/replay/tap/native_sdk_tap.h>

namespace IOSSdk {
namespace {

using Table = LumoraIOSNativeSdk;

// The registered table. Never destroyed, so a registration or a call that
// races with the end of the process never reaches freed memory.
plexa::AtomicSharedPtr<const Table>& Registered() {
  // Created on first use, so a registration made during static initialisation already finds it.
  static auto* registered = new plexa::AtomicSharedPtr<const Table>;
  return *registered;
}

// Requires all ten functions, so the calls below need no null check of their own. The context is
// not tested and may be null.
bool IsComplete(const Table& t) {
  return t.initSdk && t.setAppsFlyerConversionData && t.loadRewardAd && t.isRewardAdReady &&
         t.showRewardAd && t.loadInterstitialAd && t.isInterstitialAdReady &&
         t.showInterstitialAd && t.showBannerAd && t.destroyBannerAd;
}

std::shared_ptr<const Table> Require() {
  // The returned pointer shares ownership: a caller keeps it in a local for the whole native call,
  // so a replacement meanwhile cannot free the table in use.
  auto table = Registered().load();
  if (!table) {
    throw NativeSdkMissing(
        "the iOS native ad SDK is not registered: the app calls LumoraIOS_RegisterNativeSdk "
        "before the first ad call");
  }
  return table;
}

// The C interface carries NUL-terminated texts; one with a NUL inside would
// arrive cut short, so it is refused instead.
const char* CText(const std::string& text, const char* what) {
  // A five-character text "ab\0cd" would reach the SDK as "ab". The pointer returned below belongs
  // to the caller's string and is valid only while that string lives unchanged.
  if (text.find('\0') != std::string::npos) {
    throw std::invalid_argument(std::string("iOS native ad SDK: the ") + what +
                                " holds a NUL character");
  }
  return text.c_str();
}

}  // namespace

// A snapshot: the table can be removed between this answer and the next request, which then still
// throws.
bool NativeSdk::IsRegistered() noexcept { return Registered().load() != nullptr; }

void NativeSdk::InitSdk(const std::string& callbackObjectName, const std::string& appId,
                        const std::string& pubKey) {
  // The lambda captures by reference, so it may run only during this call. The table lookup and
  // the text checks sit inside it, after the request has been handed to the tap.
  lumora::replay::NativeRequest(
      lumora::replay::Road::iOS, Contract::kInitSdk, {callbackObjectName, appId, pubKey}, [&] {
        const auto t = Require();
        // All three texts are checked before the function is entered, so one bad text means no
        // native call at all.
        t->initSdk(t->context, CText(callbackObjectName, "callback object name"),
                   CText(appId, "app id"), CText(pubKey, "publisher key"));
      });
}

void NativeSdk::SetAppsFlyerConversionData(const std::string& conversionData) {
  lumora::replay::NativeRequest(
      lumora::replay::Road::iOS, Contract::kSetAppsFlyerConversionData, {conversionData}, [&] {
        const auto t = Require();
        t->setAppsFlyerConversionData(t->context, CText(conversionData, "conversion data"));
      });
}

void NativeSdk::LoadRewardAd(const std::string& unitId) {
  lumora::replay::NativeRequest(lumora::replay::Road::iOS, Contract::kLoadRewardAd, {unitId}, [&] {
    const auto t = Require();
    t->loadRewardAd(t->context, CText(unitId, "unit id"));
  });
}

bool NativeSdk::IsRewardAdReady(const std::string& unitId) {
  return lumora::replay::NativeRequest(
      lumora::replay::Road::iOS, Contract::kIsRewardAdReady, {unitId}, [&] {
        const auto t = Require();
        return t->isRewardAdReady(t->context, CText(unitId, "unit id"));
      });
}

void NativeSdk::ShowRewardAd(const std::string& unitId) {
  lumora::replay::NativeRequest(lumora::replay::Road::iOS, Contract::kShowRewardAd, {unitId}, [&] {
    const auto t = Require();
    t->showRewardAd(t->context, CText(unitId, "unit id"));
  });
}

void NativeSdk::LoadInterstitialAd(const std::string& unitId) {
  lumora::replay::NativeRequest(lumora::replay::Road::iOS, Contract::kLoadInterstitialAd, {unitId},
                                [&] {
                                  const auto t = Require();
                                  t->loadInterstitialAd(t->context, CText(unitId, "unit id"));
                                });
}

bool NativeSdk::IsInterstitialAdReady(const std::string& unitId) {
  return lumora::replay::NativeRequest(
      lumora::replay::Road::iOS, Contract::kIsInterstitialAdReady, {unitId}, [&] {
        const auto t = Require();
        return t->isInterstitialAdReady(t->context, CText(unitId, "unit id"));
      });
}

void NativeSdk::ShowInterstitialAd(const std::string& unitId) {
  lumora::replay::NativeRequest(lumora::replay::Road::iOS, Contract::kShowInterstitialAd, {unitId},
                                [&] {
                                  const auto t = Require();
                                  t->showInterstitialAd(t->context, CText(unitId, "unit id"));
                                });
}

void NativeSdk::ShowBannerAd(const std::string& unitId, std::int32_t position) {
  // The tap takes texts, so the position goes to it as decimal text (2 becomes "2"), while the
  // native function gets the integer itself.
  const std::string positionText = std::to_string(position);
  lumora::replay::NativeRequest(lumora::replay::Road::iOS, Contract::kShowBannerAd,
                                {unitId, positionText}, [&] {
                                  const auto t = Require();
                                  t->showBannerAd(t->context, CText(unitId, "unit id"), position);
                                });
}

void NativeSdk::DestroyBannerAd(const std::string& unitId) {
  lumora::replay::NativeRequest(lumora::replay::Road::iOS, Contract::kDestroyBannerAd, {unitId},
                                [&] {
                                  const auto t = Require();
                                  t->destroyBannerAd(t->context, CText(unitId, "unit id"));
                                });
}

}  // namespace IOSSdk

// The C entries: nothing thrown here may leave them.

extern "C" LumoraIOSResult LumoraIOS_RegisterNativeSdk(const LumoraIOSNativeSdk* sdk) {
  // Null unregisters: later requests throw NativeSdkMissing, while calls already running finish on
  // the table they hold.
  if (sdk == nullptr) {
    IOSSdk::Registered().store(nullptr);
    return LUMORA_IOS_OK;
  }
  // The version is compared first, so the function fields of a table with another version are not
  // read. A refused table leaves the earlier registration in place.
  if (sdk->version != LUMORA_IOS_NATIVE_SDK_VERSION || !IOSSdk::IsComplete(*sdk)) {
    return LUMORA_IOS_INVALID_ARGUMENT;
  }
  try {
    // Stores a copy, so the app may discard its struct after this returns; whatever the context
    // refers to must stay usable for later calls. If the allocation throws, the store has not
    // happened and the old table stays.
    IOSSdk::Registered().store(std::make_shared<const LumoraIOSNativeSdk>(*sdk));
    return LUMORA_IOS_OK;
  } catch (...) {
    return LUMORA_IOS_FAILED;
  }
}

extern "C" LumoraIOSResult LumoraIOS_SendMessage(const char* object, const char* method,
                                                 const char* text) {
  // Only null is refused; empty texts are passed on.
  if (object == nullptr || method == nullptr || text == nullptr) {
    return LUMORA_IOS_INVALID_ARGUMENT;
  }
  try {
    plexa::SendMessage(object, method, text);
    // OK says that the send did not throw, not that a receiver handled the message.
    return LUMORA_IOS_OK;
  } catch (...) {
    return LUMORA_IOS_FAILED;
  }
}
