#pragma once

// The Android road object (road/ad_road.h): requests go to the Android
// clients (Java calls of the native ad SDK), and the APIs wire onto the
// clients' lists. lumora::UseAdRoad chooses it on the Android road.

#include <lumora/platform/events/api.h>
#include <lumora/road/ad_road.h>

LUMORA_API_BEGIN

namespace lumora {

AdRoad& AndroidAdRoad();

}  // namespace lumora

LUMORA_API_END
