#pragma once

// AnalyticsSdk: the bridge to the native analytics SDK on Android. It holds
// one handle of the SDK's main class, through which every call is a static
// Java call; Init builds the SDK configuration with its builder chain.

#include <optional>
#include <string>

#include <lumora/platform/events/api.h>
#include <lumora/platform/java/object.h>

LUMORA_API_BEGIN

class AnalyticsSdk {
 public:
  using Text = std::optional<std::string>;  // an absent text goes as a Java null

  // Settings supplied by the game, passed on unchanged.
  static void Init(const Text& url, const Text& appFlyerKey, const Text& trafficId,
                   const Text& channel, const Text& buglyId, const Text& appId,
                   const Text& encodeKey, const Text& decodeKey);
  static void SendEvent(const Text& cat, const Text& act, const Text& lab, const Text& val,
                        const Text& extra, const Text& eid);
  static void SetDebug(bool isDebug);
  static void SendRealActiveEvent();
  static void SetProperty(const Text& name, const Text& value);

  // Whether a handle exists (after the first Init or SendEvent).
  static bool HasHandle() { return static_cast<bool>(anaObj); }

 private:
  static plexa::java::Object anaObj;
};

// Reporter: the facade the rest of the system calls.
class Reporter {
 public:
  static void SendEvent(const AnalyticsSdk::Text& cat, const AnalyticsSdk::Text& act,
                        const AnalyticsSdk::Text& lab, const AnalyticsSdk::Text& val,
                        const AnalyticsSdk::Text& extra, const AnalyticsSdk::Text& eid) {
    AnalyticsSdk::SendEvent(cat, act, lab, val, extra, eid);
  }
  static void SetProperty(const AnalyticsSdk::Text& name, const AnalyticsSdk::Text& value) {
    AnalyticsSdk::SetProperty(name, value);
  }
  static void SendRealActiveEvent() { AnalyticsSdk::SendRealActiveEvent(); }
};

LUMORA_API_END
