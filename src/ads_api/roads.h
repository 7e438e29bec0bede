#pragma once

// The road objects, one per source file; a configuration builds only its
// own roads (the ios one has no Android road).

#include <lumora/ads_api/ad_road.h>

namespace lumora {

AdRoad& AndroidAdRoad();
AdRoad& IosAdRoad();

}  // namespace lumora
