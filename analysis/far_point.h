#pragma once

#include "analysis/geometry.h"

namespace velkaro {

// Where the own station's signal comes down when the reflection mirrors its hop: on the great
// circle leaving own with the given azimuth (degrees), at twice ownMidDistance km. Any distance
// is taken along the circle, also past the antipode; the longitude is not brought back into
// -180..180 (GridLocator names the point).
LatLon FarPoint(LatLon own, double ownMidDistance, double azimuth);

} // namespace velkaro
