#include "propagation/earth.h"

#include <algorithm>
#include <cmath>

#include "propagation/obliquity.h"

namespace velkaro {

double DistanceKm(LatLon from, LatLon to) {
    return CentralAngle(from, to) * MeanEarthRadiusKm;
}

LatLon DestinationPoint(LatLon start, double azimuth, double distanceKm) {
    const double lat = start.Latitude * RadPerDeg;
    const double bearing = azimuth * RadPerDeg;
    const double angle = distanceKm / MeanEarthRadiusKm;
    const double sinLat =
        std::sin(lat) * std::cos(angle) + std::cos(lat) * std::sin(angle) * std::cos(bearing);
    const double endLat = std::asin(std::clamp(sinLat, -1.0, 1.0));
    const double deltaLon = std::atan2(std::sin(bearing) * std::sin(angle) * std::cos(lat),
                                       std::cos(angle) - std::sin(lat) * sinLat);
    return {endLat * DegPerRad, WrapLongitude(start.Longitude + deltaLon * DegPerRad)};
}

UnitVector ToUnitVector(LatLon point) {
    const double lat = point.Latitude * RadPerDeg;
    const double lon = point.Longitude * RadPerDeg;
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

LatLon ToLatLon(UnitVector v) {
    const double horizontal = std::hypot(v.X, v.Y);
    return {std::atan2(v.Z, horizontal) * DegPerRad, std::atan2(v.Y, v.X) * DegPerRad};
}

double Dot(UnitVector a, UnitVector b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

double CosineOfDistance(double distanceKm) {
    return std::cos(distanceKm / MeanEarthRadiusKm);
}

} // namespace velkaro
