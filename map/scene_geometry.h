#pragma once

#include <vector>

#include "map/map_scene.h"
#include "map/plane_lines.h"
#include "map/viewport.h"

namespace velkaro {

// The scene's items on the projection plane, projected once per scene or centre change; the
// painter and the hit test share them.
struct SceneGeometry {
    std::vector<std::vector<PlaneLine>> PathLines; // per path: its great circle, broken at the rim
    std::vector<PlanePoint> Midpoints;
    std::vector<PlanePoint> CloudCentres;
    std::vector<std::vector<PlanePoint>> CloudOutlines; // the circle of RadiusKm around the centre
};

SceneGeometry ProjectScene(const MapScene& scene, const AzimuthalProjection& projection);

// The point distanceKm from centre along the initial bearing (degrees), on the sphere.
LatLon PointAtDistance(LatLon centre, double bearingDeg, double distanceKm);

// What lies under a screen point: a path whose line or midpoint passes within tolerancePx (the
// nearest one), else the cloud whose disc holds the point (the smallest of several), else nothing.
// Paths win over clouds because they are drawn on top of them.
MapItem ItemAt(const SceneGeometry& geometry, const MapViewport& viewport, ScreenPoint point,
               double tolerancePx = 4.0);

} // namespace velkaro
