#pragma once

#include <string>
#include <vector>

#include "analysis/geometry.h"
#include "propagation/cloud.h"

namespace velkaro {

// How the own station would use a cloud.
struct OwnView {
    double DistanceKm = 0;         // to the cloud's centre
    double Azimuth = 0;            // degrees, towards the centre
    double Elevation = 0;          // degrees, towards the reflection the own hop aims at
    double OwnHopKm = 0;           // twice the distance to that reflection
    double OwnMufMHz = 0;          // foEs · sec φ(OwnHopKm); 0 when the cloud lies beyond one hop
    std::string FarLocator;        // the square where the own hop comes down
    std::vector<int> BandsReached; // the alert bands the own MUF reaches
};

// The own hop aims at the cloud's most favourable side: the far side, where the hop is longest
// and sec φ largest, but never beyond one hop. The far side is taken at AimRadiusFraction of
// the cloud's radius: the radius reaches the outermost midpoint, where the layer is weaker than
// the estimate, which is made from the whole cloud.
inline constexpr double AimRadiusFraction = 0.5;

OwnView ViewFromOwnStation(LatLon own, const CloudFigures& cloud, double foEsMHz,
                           const std::vector<int>& alertBandsMHz);

} // namespace velkaro
