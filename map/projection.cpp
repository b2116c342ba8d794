#include "map/projection.h"

#include <algorithm>
#include <cmath>

namespace velkaro {

namespace {

double Rad(double degrees) {
    return degrees * RadPerDeg;
}

constexpr double AntipodeAngle = 1e-9; // radians, about 6 mm

double WrapTo180(double longitude) {
    longitude = std::remainder(longitude, 360.0);
    return longitude == 180.0 ? -180.0 : longitude;
}

// Central angle (radians) and bearing (radians, -pi..pi) from the centre. atan2 of the cross and
// dot products keeps the angle exact near 0 and near pi, where acos loses its digits.
struct Polar {
    double Angle;
    double Bearing;
};

Polar PolarOf(double sinLat0, double cosLat0, double centreLongitude, LatLon point) {
    const double dLon = Rad(point.Longitude - centreLongitude);
    const double sinLat = std::sin(Rad(point.Latitude));
    const double cosLat = std::cos(Rad(point.Latitude));
    const double east = cosLat * std::sin(dLon);
    const double north = cosLat0 * sinLat - sinLat0 * cosLat * std::cos(dLon);
    const double dot = sinLat0 * sinLat + cosLat0 * cosLat * std::cos(dLon);
    const double angle = std::atan2(std::hypot(east, north), dot);
    return {angle, std::atan2(east, north)};
}

} // namespace

AzimuthalProjection::AzimuthalProjection(LatLon centre)
    : centre_(centre), sinLat_(std::sin(Rad(centre.Latitude))), cosLat_(std::cos(Rad(centre.Latitude))) {}

PlanePoint AzimuthalProjection::Project(LatLon point) const {
    const Polar p = PolarOf(sinLat_, cosLat_, centre_.Longitude, point);
    // Within millimetres of the antipode the bearing is rounding noise: place it due north.
    const double bearing = Pi - p.Angle < AntipodeAngle ? 0.0 : p.Bearing;
    const double rhoKm = p.Angle * EarthRadiusKm;
    return {rhoKm * std::sin(bearing), rhoKm * std::cos(bearing)};
}

std::optional<LatLon> AzimuthalProjection::Unproject(PlanePoint point) const {
    const double rhoKm = std::hypot(point.EastKm, point.NorthKm);
    if (!(rhoKm <= MapRimKm * (1 + 1e-12))) return std::nullopt;
    if (rhoKm == 0) return centre_;
    const double c = std::min(rhoKm / EarthRadiusKm, Pi);
    const double bearing = std::atan2(point.EastKm, point.NorthKm);
    const double sinLat =
        std::clamp(sinLat_ * std::cos(c) + cosLat_ * std::sin(c) * std::cos(bearing), -1.0, 1.0);
    const double latitude = std::asin(sinLat);
    const double dLon = std::atan2(std::sin(bearing) * std::sin(c) * cosLat_, std::cos(c) - sinLat_ * sinLat);
    return LatLon{latitude * DegPerRad, WrapTo180(centre_.Longitude + dLon * DegPerRad)};
}

double AzimuthalProjection::DistanceKm(LatLon point) const {
    return PolarOf(sinLat_, cosLat_, centre_.Longitude, point).Angle * EarthRadiusKm;
}

double AzimuthalProjection::BearingDeg(LatLon point) const {
    const double bearing = PolarOf(sinLat_, cosLat_, centre_.Longitude, point).Bearing * DegPerRad;
    const double wrapped = bearing < 0 ? bearing + 360 : bearing;
    return wrapped >= 360 ? 0 : wrapped; // a bearing of -0.0000...1 rounds to 360
}

} // namespace velkaro
