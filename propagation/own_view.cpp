#include "propagation/own_view.h"

#include <algorithm>

#include "propagation/earth.h"
#include "propagation/obliquity.h"

namespace velkaro {

OwnView ViewFromOwnStation(LatLon own, const CloudFigures& cloud, double foEsMHz,
                           const std::vector<int>& alertBandsMHz) {
    OwnView view;
    view.DistanceKm = DistanceKm(own, cloud.Centre);
    view.Azimuth = InitialBearing(own, cloud.Centre);
    const double halfHopKm = MaxOneHopKm() / 2;
    const bool withinOneHop = view.DistanceKm - AimRadiusFraction * cloud.RadiusKm <= halfHopKm;
    const double aimKm = withinOneHop
                             ? std::min(view.DistanceKm + AimRadiusFraction * cloud.RadiusKm, halfHopKm)
                             : view.DistanceKm;
    view.Elevation = ElevationToLayer(aimKm);
    view.OwnHopKm = 2 * aimKm;
    view.OwnMufMHz = withinOneHop ? foEsMHz * SecPhi(view.OwnHopKm) : 0;
    view.FarLocator = GridLocator(DestinationPoint(own, view.Azimuth, view.OwnHopKm)).substr(0, 4);
    for (const int band : alertBandsMHz)
        if (view.OwnMufMHz >= band) view.BandsReached.push_back(band);
    return view;
}

} // namespace velkaro
