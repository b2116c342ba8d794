#pragma once

#include <chrono>
#include <cmath>
#include <string>

#include "analysis/geometry.h"
#include "propagation/earth.h"
#include "propagation/engine_spot.h"
#include "propagation/obliquity.h"

// Spots for the engine tests, built from where the two stations are.
namespace velkaro::testing {

using namespace std::chrono_literals;

inline std::chrono::sys_seconds At(int minutes, int seconds = 0) {
    return std::chrono::sys_days(std::chrono::year(2026) / 6 / 14) + 12h + std::chrono::minutes(minutes) +
           std::chrono::seconds(seconds);
}

inline EngineSpot SpotBetween(const std::string& spotter, const std::string& dx, double mhz, LatLon spotterAt,
                              LatLon dxAt, std::chrono::sys_seconds time, const std::string& mode = "ES") {
    return {spotter, dx, mhz, GridLocator(spotterAt), GridLocator(dxAt), mode, time};
}

// The two ends of a path of lengthKm whose midpoint is midpoint, the first towards azimuth.
struct Ends {
    LatLon First;
    LatLon Second;
};
inline Ends EndsAround(LatLon midpoint, double azimuth, double lengthKm) {
    return {DestinationPoint(midpoint, azimuth, lengthKm / 2),
            DestinationPoint(midpoint, azimuth + 180, lengthKm / 2)};
}

// The path length at which a layer of foEsMHz just reflects mhz (sec φ = mhz / foEs), by halving.
inline double SkipDistanceKm(double mhz, double foEsMHz) {
    double shorter = 1, longer = MaxOneHopKm();
    for (int i = 0; i < 60; ++i) {
        const double middle = (shorter + longer) / 2;
        (SecPhi(middle) * foEsMHz >= mhz ? longer : shorter) = middle;
    }
    return longer;
}

} // namespace velkaro::testing
