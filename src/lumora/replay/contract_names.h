#pragma once

// The names a recording may hold: the requests of each road's native ad SDK
// and the callback methods to which it delivers payloads, as the roads'
// contracts name them (android/native_sdk_contract.h, ios/ios_sdk_contract.h).
// A recording naming anything else is refused, so a replay only ever sends
// what the SDK sends.

#include <string_view>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace lumora::replay {

// "android", "ios", or "none" (a session that made no ad call).
bool IsRoadName(std::string_view road);
// Whether this build has the road (the ios configuration has no Android one).
bool IsRoadBuilt(std::string_view road);
bool IsRequestMethod(std::string_view road, std::string_view method);
bool IsReadinessQuery(std::string_view method);
// Whether the request starts the SDK (its first argument is the callback
// object, its last the publisher key, on both roads).
bool IsInitRequest(std::string_view method);
bool IsCallbackMethod(std::string_view road, std::string_view method);
// Whether the request's first argument is a slot id (by which a replay
// matches a request to the recorded one).
bool TakesSlotId(std::string_view method);

}  // namespace lumora::replay

LUMORA_API_END
