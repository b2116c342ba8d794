#include "propagation/obliquity.h"

#include <algorithm>
#include <cmath>

#include "analysis/geometry.h"

namespace velkaro {

double SecPhi(double pathKm) {
    const double halfAngle = pathKm / MeanEarthRadiusKm / 2;
    const double phi =
        std::atan(std::sin(halfAngle) / (1 + EsLayerHeightKm / MeanEarthRadiusKm - std::cos(halfAngle)));
    return 1 / std::cos(phi);
}

double MaxOneHopKm() {
    static const double km =
        2 * std::acos(MeanEarthRadiusKm / (MeanEarthRadiusKm + EsLayerHeightKm)) * MeanEarthRadiusKm;
    return km;
}

double FoEsLowerBoundMHz(double frequencyMHz, double pathKm) {
    return frequencyMHz / SecPhi(pathKm);
}

double ElevationToLayer(double groundKm) {
    const double angle = std::max(groundKm, 0.001) / MeanEarthRadiusKm;
    const double k = MeanEarthRadiusKm / (MeanEarthRadiusKm + EsLayerHeightKm);
    return std::atan((std::cos(angle) - k) / std::sin(angle)) * DegPerRad;
}

} // namespace velkaro
