#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "analysis/geometry.h"

namespace velkaro {

inline constexpr int LayerHeightKm = 110; // height of the sporadic-E layer

// A one-hop sporadic-E path between two spot locators, reflected at its great-circle
// midpoint, and what the own station sees of that reflection.
struct EsPath {
    std::string Locator1; // the locators as used ("??" read as "LL")
    std::string Locator2;
    LatLon Midpoint;      // longitude as computed, not brought back into -180..180
    std::string MidLocator;
    double SpotterElevation; // degrees, at either end of the path
    double OwnMidDistance;   // km
    double Azimuth;          // degrees, own station to midpoint
    double Elevation;        // degrees, own station to the reflection
    double CriticalFrequency;
    double Muf;
    double Fot;
    std::string FarLocator;
};

// Degrees under which a station sees the layer above a point at centralAngle (radians).
double ElevationAngle(double centralAngle);

// The own locator may have four characters (read as its sub-square LL) or six.
// Nothing when the own locator is invalid.
std::optional<EsPath> ComputeEsPath(std::string_view locator1, std::string_view locator2, float frequencyMHz,
                                    std::string_view ownLocator);

} // namespace velkaro
