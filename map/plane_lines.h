#pragma once

#include <vector>

#include "map/pnt_reader.h"
#include "map/projection.h"

namespace velkaro {

struct PlaneLine {
    std::vector<PlanePoint> Points;
    bool Fill = false; // a closed ring whose inside is drawn as land
};

// Projects polylines onto the plane, breaking each where a step crosses the stretch around the
// antipode (longer than LineBreakKm on the plane). With fillRings, a closed polyline that was not
// broken is marked for filling unless it encloses the antipode, whose surroundings lie smeared
// along the rim. A ring encloses the own station or the antipode exactly when it winds around
// the plane's origin; which one is decided by the ring's mean distance: a coastline's inside is
// smaller than a hemisphere, so it lies on the side its points are nearer to on average.
std::vector<PlaneLine> ProjectPolylines(const AzimuthalProjection& projection,
                                        const std::vector<GeoPolyline>& lines, bool fillRings);

// The great circle from a to b in equal steps, both ends included.
GeoPolyline GreatCircleArc(LatLon a, LatLon b, int segments);

} // namespace velkaro
