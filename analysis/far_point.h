#pragma once

#include <string>

#include "analysis/geometry.h"

namespace velkaro {

// Latitude at longitude lon of the great circle leaving start with the given azimuth.
// On the other side of start's meridian it gives the circle's mirror image, which the
// far-point search rejects by its bearing test. Azimuths of exactly 0 and 180 are nudged
// (0.000001, 180.000001) so the tangent is never 0.
double GreatCircleLatitudeAt(LatLon start, double azimuth, double longitude);

// The six-character locator of the point the own station reaches when its path to the
// reflection is mirrored there: on the great circle from own along azimuth, at twice
// ownMidDistance km. A sampling search over 40 degrees of longitude around the mirrored
// guess, in steps of 0.01 degrees.
std::string FindFarPoint(LatLon own, double midLongitude, double ownMidDistance, double azimuth);

} // namespace velkaro
