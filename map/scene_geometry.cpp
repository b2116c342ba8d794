#include "map/scene_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velkaro {

namespace {

constexpr int PathSegments = 12;
constexpr int CloudOutlinePoints = 48;
// One path, or a few whose midpoints coincide, make a cloud of no radius. Its disc still shows
// it, as large as a midpoint between two squares is uncertain.
constexpr double MinCloudDiscKm = 50;

double DistanceToSegment(ScreenPoint p, ScreenPoint a, ScreenPoint b) {
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    const double lengthSquared = dx * dx + dy * dy;
    double t = lengthSquared > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / lengthSquared : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.X - (a.X + t * dx), p.Y - (a.Y + t * dy));
}

bool Inside(const std::vector<ScreenPoint>& polygon, ScreenPoint p) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const ScreenPoint& a = polygon[i];
        const ScreenPoint& b = polygon[j];
        if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < (b.X - a.X) * (p.Y - a.Y) / (b.Y - a.Y) + a.X)
            inside = !inside;
    }
    return inside;
}

double PolygonArea(const std::vector<ScreenPoint>& polygon) {
    double twice = 0;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        twice += (polygon[j].X - polygon[i].X) * (polygon[j].Y + polygon[i].Y);
    return std::abs(twice) / 2;
}

} // namespace

LatLon PointAtDistance(LatLon centre, double bearingDeg, double distanceKm) {
    const double c = distanceKm / EarthRadiusKm;
    const double lat0 = centre.Latitude * RadPerDeg;
    const double bearing = bearingDeg * RadPerDeg;
    const double sinLat = std::sin(lat0) * std::cos(c) + std::cos(lat0) * std::sin(c) * std::cos(bearing);
    const double lat = std::asin(std::clamp(sinLat, -1.0, 1.0));
    const double dLon =
        std::atan2(std::sin(bearing) * std::sin(c) * std::cos(lat0), std::cos(c) - std::sin(lat0) * sinLat);
    return {lat * DegPerRad, centre.Longitude + dLon * DegPerRad};
}

SceneGeometry ProjectScene(const MapScene& scene, const AzimuthalProjection& projection) {
    SceneGeometry geometry;
    geometry.PathLines.reserve(scene.Paths.size());
    geometry.Midpoints.reserve(scene.Paths.size());
    for (const MapPath& path : scene.Paths) {
        geometry.PathLines.push_back(
            ProjectPolylines(projection, {GreatCircleArc(path.Spotter, path.DX, PathSegments)}, false));
        geometry.Midpoints.push_back(projection.Project(path.Midpoint));
    }
    for (const MapCloud& cloud : scene.Clouds) {
        geometry.CloudCentres.push_back(projection.Project(cloud.Centre));
        std::vector<PlanePoint> outline;
        const double radiusKm = std::max(cloud.RadiusKm, MinCloudDiscKm);
        for (int i = 0; i < CloudOutlinePoints; ++i)
            outline.push_back(
                projection.Project(PointAtDistance(cloud.Centre, 360.0 * i / CloudOutlinePoints, radiusKm)));
        geometry.CloudOutlines.push_back(std::move(outline));
    }
    return geometry;
}

// A cloud's own paths cross its disc, so on a path's line the disc wins: the path is still
// hit on its midpoint dot, or on its line outside the clouds.
MapItem ItemAt(const SceneGeometry& geometry, const MapViewport& viewport, ScreenPoint point,
               double tolerancePx) {
    const auto nearestPath = [&](bool linesToo) {
        MapItem best;
        double bestDistance = tolerancePx;
        for (std::size_t i = 0; i < geometry.PathLines.size(); ++i) {
            const ScreenPoint mid = viewport.ToScreen(geometry.Midpoints[i]);
            double distance = std::hypot(point.X - mid.X, point.Y - mid.Y);
            if (linesToo)
                for (const PlaneLine& line : geometry.PathLines[i])
                    for (std::size_t k = 1; k < line.Points.size(); ++k)
                        distance =
                            std::min(distance, DistanceToSegment(point, viewport.ToScreen(line.Points[k - 1]),
                                                                 viewport.ToScreen(line.Points[k])));
            if (distance <= bestDistance) {
                bestDistance = distance;
                best = {MapItemKind::Path, i};
            }
        }
        return best;
    };
    if (const MapItem dot = nearestPath(false); dot.Kind != MapItemKind::None) return dot;
    MapItem best;
    double smallest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < geometry.CloudOutlines.size(); ++i) {
        std::vector<ScreenPoint> outline;
        for (const PlanePoint& p : geometry.CloudOutlines[i])
            outline.push_back(viewport.ToScreen(p));
        const ScreenPoint centre = viewport.ToScreen(geometry.CloudCentres[i]);
        // A disc drawn smaller than the pointer's tolerance is still hit at its centre.
        const bool hit = (outline.size() >= 3 && Inside(outline, point)) ||
                         std::hypot(point.X - centre.X, point.Y - centre.Y) <= tolerancePx;
        const double area = outline.size() >= 3 ? PolygonArea(outline) : 0;
        if (hit && area < smallest) {
            smallest = area;
            best = {MapItemKind::Cloud, i};
        }
    }
    if (best.Kind != MapItemKind::None) return best;
    return nearestPath(true);
}

} // namespace velkaro
