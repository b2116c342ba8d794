#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "analysis/geometry.h"

namespace velkaro {

// The inputs of one far-point search.
struct FarPointCase {
    LatLon Own;
    double MidLongitude;
    double OwnMidDistance;
    double Azimuth;
};

// Seeded random far-point searches, for comparing the shortcut with the full scan.
class FarPointCases {
public:
    explicit FarPointCases(std::uint64_t seed) : random_(seed) {}

    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    template <std::size_t N> double PickFrom(const double (&values)[N]) { return values[Pick(static_cast<int>(N))]; }

    // The centre of a random sub-square anywhere, as a locator is read.
    LatLon Locator() {
        const std::string locator{static_cast<char>('A' + Pick(18)), static_cast<char>('A' + Pick(18)),
                                  static_cast<char>('0' + Pick(10)), static_cast<char>('0' + Pick(10)),
                                  static_cast<char>('A' + Pick(24)), static_cast<char>('A' + Pick(24))};
        return LocatorToLatLon(locator).Centre;
    }

    // distance km from own along azimuth; the longitude, like a computed midpoint's, is not wrapped.
    static LatLon Destination(LatLon own, double distance, double azimuth) {
        const double arc = distance / EarthRadiusKm;
        const double phi = own.Latitude * RadPerDeg;
        const double theta = azimuth * RadPerDeg;
        const double sinLatitude = std::sin(phi) * std::cos(arc) + std::cos(phi) * std::sin(arc) * std::cos(theta);
        const double offset = std::atan2(std::sin(theta) * std::sin(arc) * std::cos(phi),
                                         std::cos(arc) - std::sin(phi) * sinLatitude);
        return {std::asin(sinLatitude) * DegPerRad, own.Longitude + offset * DegPerRad};
    }

    // The search's inputs as the Es path computes them for a midpoint.
    static FarPointCase Seen(LatLon own, LatLon mid) {
        return {own, mid.Longitude, CentralAngle(own, mid) * EarthRadiusKm, InitialBearing(own, mid)};
    }

private:
    std::mt19937_64 random_;
};

} // namespace velkaro
