#pragma once

#include <string>

#include "analysis/geometry.h"

namespace velkaro {

// Latitude at longitude lon of the great circle leaving start with the given azimuth.
// On the other side of start's meridian (the short way round) it gives the circle's mirror
// image, which the far-point search rejects by its bearing test. Azimuths of exactly 0 and 180 are nudged
// (0.000001, 180.000001) so the tangent is never 0.
double GreatCircleLatitudeAt(LatLon start, double azimuth, double longitude);

// The far point is found by sampling the 40 degrees of longitude around the mirrored guess
// own + 2 × (mid − own), in steps of 0.01 degrees: of the samples on the azimuth, the one whose
// distance from own comes nearest to 2 × ownMidDistance km. These return the longitude chosen,
// one of the samples or, when none fits, the guess.

struct FarPointChoice {
    double Longitude;
    bool ScannedAll; // the shortcut could not be shown to hold, so every sample was looked at
};

// The same longitude as FarPointLongitudeLiteral, bit for bit, usually from a handful of samples.
FarPointChoice FarPointLongitude(LatLon own, double midLongitude, double ownMidDistance, double azimuth);

// Looks at every sample in turn; the reference for the shortcut.
double FarPointLongitudeLiteral(LatLon own, double midLongitude, double ownMidDistance, double azimuth);

// The six-character locator of the point at the chosen longitude on the great circle.
std::string FarPointLocator(LatLon own, double azimuth, double longitude);

// The locator of the point the own station reaches when its path to the reflection is mirrored
// there: on the great circle from own along azimuth, at twice ownMidDistance km.
std::string FindFarPoint(LatLon own, double midLongitude, double ownMidDistance, double azimuth);
std::string FindFarPointLiteral(LatLon own, double midLongitude, double ownMidDistance, double azimuth);

// Lets benchmarks time the whole analysis with the literal search behind FindFarPoint.
void UseLiteralFarPointSearch(bool literal);

} // namespace velkaro
