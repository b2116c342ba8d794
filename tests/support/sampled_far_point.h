#pragma once

#include <cmath>

#include "analysis/geometry.h"

// The far point as it was once found, by sampling longitudes: kept as a reference for the
// direct computation. Over the 40 degrees of longitude around the guess own + 2 × (mid − own),
// in steps of 0.01 degrees, the sample on the azimuth whose distance from own comes nearest to
// 2 × ownMidDistance km; the guess itself when none is on the azimuth.
namespace velkaro::testsupport {

// x brought back by at most one turn; exactly ±180 stays.
inline double WrapLongitude(double x) {
    if (x > 180) x -= 360;
    if (x < -180) x += 360;
    return x;
}

inline double NudgedAzimuth(double azimuth) {
    if (azimuth == 0) return 0.000001;
    if (azimuth == 180) return 180.000001;
    return azimuth;
}

// Latitude at longitude lon of the great circle leaving start with the given azimuth (nudged
// off 0 and 180 so the tangent is never 0). On the other side of start's meridian, the short
// way round, it gives the circle's mirror image, which the bearing test rejects.
inline double GreatCircleLatitudeAt(LatLon start, double azimuth, double longitude) {
    const double alpha = NudgedAzimuth(azimuth);
    const double delta = -std::fabs(WrapLongitude(longitude - start.Longitude));
    const double tangent = alpha > 180 ? std::tan((180 - alpha) * RadPerDeg) : std::tan(alpha * RadPerDeg);
    const double x = std::sin(start.Latitude * RadPerDeg) * std::cos(delta * RadPerDeg) -
                     std::sin(delta * RadPerDeg) / tangent;
    return std::atan(x / std::cos(start.Latitude * RadPerDeg)) * DegPerRad;
}

inline LatLon SampledFarPoint(LatLon own, double midLongitude, double ownMidDistance, double azimuth) {
    double guess = own.Longitude + 2 * (midLongitude - own.Longitude);
    while (guess > 180)
        guess -= 360;
    while (guess < -180)
        guess += 360;
    const double alpha = NudgedAzimuth(azimuth);
    const int side = own.Longitude > guess ? -1 : 1;
    const double target = 2 * ownMidDistance;
    double best = guess;
    double bestDistance = 0;
    const double end = guess + 20 * side;
    for (double lon = guess - 20 * side; side > 0 ? lon <= end : lon >= end; lon += 0.01 * side) {
        const LatLon sample{GreatCircleLatitudeAt(own, alpha, lon), lon};
        const double distance = CentralAngle(own, sample) * EarthRadiusKm;
        if (std::fabs(target - distance) < std::fabs(target - bestDistance) &&
            std::fabs(InitialBearing(own, sample) - alpha) < 0.01) {
            bestDistance = distance;
            best = lon;
        }
    }
    const double longitude = WrapLongitude(best);
    return {GreatCircleLatitudeAt(own, alpha, longitude), longitude};
}

} // namespace velkaro::testsupport
