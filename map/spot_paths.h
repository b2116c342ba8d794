#pragma once

#include <optional>
#include <string_view>

#include "analysis/spot.h"
#include "map/map_scene.h"

namespace velkaro {

// The map's path of an analysed spot: one that names two locators, lies on 28 to 148 MHz and
// is not tagged as another mode (MS, TR, EME, SAT). Nothing for other spots or an invalid own
// locator.
std::optional<MapPath> MapPathOf(const Spot& spot, std::string_view ownLocator);

} // namespace velkaro
