#pragma once

#include <optional>
#include <string>

#include "map/map_scene.h"
#include "propagation/band.h"

namespace velkaro {

// "6 m" and the like for a band of BandOf; "other" outside them.
std::string BandName(std::optional<int> bandMHz);

// The hover text of a path (call pair, band, frequency, time, MUF, FOT, locators) or of a cloud
// (its figures and what it means for the own station); lines separated by '\n'; empty for
// nothing or an index out of range.
std::string TooltipText(const MapScene& scene, MapItem item);

} // namespace velkaro
