#pragma once

#include "analysis/geometry.h"

// Points on the engine's sphere of MeanEarthRadiusKm (obliquity.h); degrees as in geometry.h.
namespace velkaro {

double DistanceKm(LatLon from, LatLon to);

// The point distanceKm from start along the great circle that leaves it with azimuth.
LatLon DestinationPoint(LatLon start, double azimuth, double distanceKm);

// A point as a vector from the Earth's centre, length 1: neighbour tests become dot products
// and the centre of a group of points is the direction of their sum.
struct UnitVector {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

UnitVector ToUnitVector(LatLon point);
// The direction of v, which need not have length 1 (but not 0); longitude in -180..180.
LatLon ToLatLon(UnitVector v);
double Dot(UnitVector a, UnitVector b);

// The cosine of the central angle of distanceKm: two points lie within distanceKm of each
// other when the dot product of their unit vectors is at least this.
double CosineOfDistance(double distanceKm);

} // namespace velkaro
