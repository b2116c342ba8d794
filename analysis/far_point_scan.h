#pragma once

#include "analysis/geometry.h"

// What the far-point scan and its shortcut share, so that both judge a sample the same way.
namespace velkaro {

struct FarPointWindow {
    double Guess;   // the longitude mirrored at the midpoint
    double Azimuth; // nudged off exactly 0 and 180
    int Side;       // -1 when the scan runs westward
    double Target;  // km, twice the distance to the midpoint

    double Start() const { return Guess - 20 * Side; }
    double Step() const { return 0.01 * Side; }
    double End() const { return Guess + 20 * Side; }
    bool NotPast(double longitude) const { return Side > 0 ? longitude <= End() : longitude >= End(); }
};

FarPointWindow MakeFarPointWindow(LatLon own, double midLongitude, double ownMidDistance, double azimuth);

struct FarPointSample {
    LatLon Point;
    double Distance; // km from own
};

FarPointSample MeasureSample(LatLon own, double azimuth, double longitude);

// The bearing test, a plain difference without wrapping at 0/360.
bool OnAzimuth(LatLon own, LatLon point, double azimuth);

// A sample replaces the best one only when strictly nearer to the target.
bool Closer(double target, double distance, double bestDistance);

} // namespace velkaro
