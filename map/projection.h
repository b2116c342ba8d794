#pragma once

#include <optional>

#include "analysis/geometry.h"

// The azimuthal equidistant projection on the analysis' sphere (EarthRadiusKm), centred on the
// own station. On the plane a point lies at its true great-circle distance from the centre, in
// the direction of its initial bearing, so a straight line from the centre is a beam heading and
// the far point of a hop through P is simply 2 P. East and north are positive; angles in degrees.
//
// The antipode is the one point without a direction: every bearing reaches it at MapRimKm. It is
// placed due north on the rim; Unproject gives it back for any point on the rim, and nothing for
// a point beyond. Near the antipode the projection stretches without bound, so the map breaks
// lines there (see LineBreakKm) rather than draw them across the rim.
namespace velkaro {

struct PlanePoint {
    double EastKm;
    double NorthKm;
};

inline constexpr double MapRimKm = Pi * EarthRadiusKm; // the antipode's distance, about 20,002 km

// A step between two neighbouring points that is longer than this on the plane crosses the
// stretched region around the antipode; such a line is broken there.
inline constexpr double LineBreakKm = 1500.0;

class AzimuthalProjection {
public:
    explicit AzimuthalProjection(LatLon centre);

    LatLon Centre() const { return centre_; }

    PlanePoint Project(LatLon point) const;

    // Longitude in -180..180. Nothing for a point beyond the rim.
    std::optional<LatLon> Unproject(PlanePoint point) const;

    // Great-circle distance in km (0 at the centre, MapRimKm at the antipode) and initial
    // bearing, 0 to below 360 (0 at the centre and at the antipode).
    double DistanceKm(LatLon point) const;
    double BearingDeg(LatLon point) const;

private:
    LatLon centre_;
    double sinLat_;
    double cosLat_;
};

} // namespace velkaro
