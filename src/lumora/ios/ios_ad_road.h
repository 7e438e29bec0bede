#pragma once

// The iOS road object (road/ad_road.h): requests go to the iOS native SDK
// (ios_native_sdk.h), and the APIs wire onto the iOS receivers' lists.
// lumora::UseAdRoad chooses it on the iOS road.

#include <lumora/platform/events/api.h>
#include <lumora/road/ad_road.h>

LUMORA_API_BEGIN

namespace lumora {

AdRoad& IosAdRoad();

}  // namespace lumora

LUMORA_API_END
