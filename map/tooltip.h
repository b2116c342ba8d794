#pragma once

#include <optional>
#include <string>

#include "map/map_scene.h"

namespace velkaro {

// The amateur band a frequency lies in, by its usual name in MHz (28, 50, 70 or 144); nothing
// for other frequencies.
std::optional<int> BandOf(double frequencyMHz);

// "6 m" and the like; "other" outside the four bands.
std::string BandName(std::optional<int> bandMHz);

// The hover text of a path (call pair, band, frequency, time, MUF, FOT, locators) or of a cloud
// (its figures and what it means for the own station); lines separated by '\n'; empty for
// nothing or an index out of range.
std::string TooltipText(const MapScene& scene, MapItem item);

} // namespace velkaro
