#include "map/plane_lines.h"

#include <algorithm>
#include <cmath>

namespace velkaro {

namespace {

double PlaneStepKm(PlanePoint a, PlanePoint b) {
    return std::hypot(b.EastKm - a.EastKm, b.NorthKm - a.NorthKm);
}

// Turns of the ring around the plane's origin: the summed change of the points' bearings.
int WindingAroundOrigin(const std::vector<PlanePoint>& ring) {
    double turned = 0;
    for (std::size_t i = 1; i < ring.size(); ++i) {
        const double from = std::atan2(ring[i - 1].EastKm, ring[i - 1].NorthKm);
        const double to = std::atan2(ring[i].EastKm, ring[i].NorthKm);
        turned += std::remainder(to - from, 2 * Pi);
    }
    return static_cast<int>(std::lround(turned / (2 * Pi)));
}

bool EnclosesAntipode(const std::vector<PlanePoint>& ring) {
    if (WindingAroundOrigin(ring) == 0) return false;
    // The mean of cos(distance) over the ring is the mean of its unit vectors along the centre's:
    // negative when the ring lies mostly in the antipode's hemisphere.
    double cosines = 0;
    for (const PlanePoint& p : ring)
        cosines += std::cos(std::hypot(p.EastKm, p.NorthKm) / EarthRadiusKm);
    return cosines < 0;
}

bool IsClosed(const GeoPolyline& line) {
    return line.size() >= 4 && line.front().Latitude == line.back().Latitude &&
           line.front().Longitude == line.back().Longitude;
}

} // namespace

std::vector<PlaneLine> ProjectPolylines(const AzimuthalProjection& projection,
                                        const std::vector<GeoPolyline>& lines, bool fillRings) {
    std::vector<PlaneLine> result;
    for (const GeoPolyline& line : lines) {
        const std::size_t first = result.size();
        PlaneLine piece;
        for (const LatLon& point : line) {
            const PlanePoint p = projection.Project(point);
            if (!piece.Points.empty() && PlaneStepKm(piece.Points.back(), p) > LineBreakKm) {
                if (piece.Points.size() >= 2) result.push_back(std::move(piece));
                piece = {};
            }
            piece.Points.push_back(p);
        }
        if (piece.Points.size() >= 2) result.push_back(std::move(piece));
        const bool unbroken = result.size() == first + 1 && result.back().Points.size() == line.size();
        if (fillRings && unbroken && IsClosed(line))
            result.back().Fill = !EnclosesAntipode(result.back().Points);
    }
    return result;
}

GeoPolyline GreatCircleArc(LatLon a, LatLon b, int segments) {
    segments = std::max(segments, 1);
    struct Vec {
        double X, Y, Z;
    };
    auto toVec = [](LatLon p) {
        const double lat = p.Latitude * RadPerDeg;
        const double lon = p.Longitude * RadPerDeg;
        return Vec{std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
    };
    const Vec u = toVec(a);
    const Vec v = toVec(b);
    const double dot = std::clamp(u.X * v.X + u.Y * v.Y + u.Z * v.Z, -1.0, 1.0);
    const double angle = std::acos(dot);
    GeoPolyline arc;
    arc.reserve(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        const double t = static_cast<double>(i) / segments;
        // Spherical interpolation; for (nearly) equal or opposite ends fall back to a straight mix.
        double wa = 1 - t;
        double wb = t;
        if (std::sin(angle) > 1e-9) {
            wa = std::sin((1 - t) * angle) / std::sin(angle);
            wb = std::sin(t * angle) / std::sin(angle);
        }
        const Vec w{wa * u.X + wb * v.X, wa * u.Y + wb * v.Y, wa * u.Z + wb * v.Z};
        const double norm = std::max(std::sqrt(w.X * w.X + w.Y * w.Y + w.Z * w.Z), 1e-300);
        arc.push_back(
            {std::asin(std::clamp(w.Z / norm, -1.0, 1.0)) * DegPerRad, std::atan2(w.Y, w.X) * DegPerRad});
    }
    return arc;
}

} // namespace velkaro
