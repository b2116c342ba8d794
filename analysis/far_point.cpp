#include "analysis/far_point.h"

#include <algorithm>
#include <cmath>

namespace velkaro {

LatLon FarPoint(LatLon own, double ownMidDistance, double azimuth) {
    const double arc = 2 * ownMidDistance / EarthRadiusKm;
    const double phi = own.Latitude * RadPerDeg;
    const double theta = azimuth * RadPerDeg;
    // Rounding can carry the sine a hair past ±1 next to a pole.
    const double sinLatitude = std::clamp(
        std::sin(phi) * std::cos(arc) + std::cos(phi) * std::sin(arc) * std::cos(theta), -1.0, 1.0);
    const double offset = std::atan2(std::sin(theta) * std::sin(arc) * std::cos(phi),
                                     std::cos(arc) - std::sin(phi) * sinLatitude);
    return {std::asin(sinLatitude) * DegPerRad, own.Longitude + offset * DegPerRad};
}

} // namespace velkaro
