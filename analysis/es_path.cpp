#include "analysis/es_path.h"

#include <cmath>

#include "analysis/far_point.h"
#include "analysis/locator.h"

namespace velkaro {

namespace {

double Rad(double degrees) { return degrees * RadPerDeg; }

// k = R / (R + h) and k squared, each computed the one way the figures were made with.
const double K = static_cast<double>(EarthRadiusKm) / (EarthRadiusKm + LayerHeightKm);
const double KSquared = std::pow(1 + static_cast<double>(LayerHeightKm) / EarthRadiusKm, -2);

double CosineSquared(double elevation) {
    const double c = std::sin(Rad(90 - elevation));
    return c * c;
}

} // namespace

double ElevationAngle(double centralAngle) {
    // Turns negative once the cosine falls below K (about 0.983), that is beyond roughly 1175 km
    // of ground distance.
    return std::atan((std::cos(centralAngle) - K) / std::sin(centralAngle)) * DegPerRad;
}

std::optional<EsPath> ComputeEsPath(std::string_view locator1, std::string_view locator2, float frequencyMHz,
                                    std::string_view ownLocator) {
    if (IsLocatorInvalid(ownLocator))
        return std::nullopt;

    EsPath path;
    const LocatorPosition point1 = LocatorToLatLon(locator1);
    LocatorPosition point2 = LocatorToLatLon(locator2);
    path.Locator1 = point1.Locator;
    path.Locator2 = point2.Locator;
    if (point2.Centre.Longitude == point1.Centre.Longitude)
        point2.Centre.Longitude += 0.000001;

    const std::string own4or6(ownLocator);
    const LatLon own = LocatorToLatLon(own4or6.size() == 4 ? own4or6 + "??" : own4or6).Centre;

    path.Midpoint = GreatCircleMidpoint(point1.Centre, point2.Centre);
    path.MidLocator = GridLocator(path.Midpoint);
    path.SpotterElevation = ElevationAngle(CentralAngle(point1.Centre, path.Midpoint));

    const double ownAngle = CentralAngle(own, path.Midpoint);
    path.OwnMidDistance = ownAngle * EarthRadiusKm;
    path.Azimuth = InitialBearing(own, path.Midpoint);
    path.Elevation = ElevationAngle(ownAngle);

    // A spotter below the horizon counts as a zero-degree path.
    const double f = frequencyMHz;
    const double cs = path.SpotterElevation < 0 ? 1.0 : CosineSquared(path.SpotterElevation);
    path.CriticalFrequency = f * std::sqrt(1 - KSquared * cs);
    path.Muf = f * std::sqrt((1 - KSquared * cs) / (1 - KSquared));
    if (std::floor(path.Elevation + 0.5) < 0)
        path.Fot = 0;
    else
        path.Fot = path.CriticalFrequency / std::sqrt(1 - KSquared * CosineSquared(path.Elevation));

    path.FarLocator = GridLocator(FarPoint(own, path.OwnMidDistance, path.Azimuth));
    return path;
}

} // namespace velkaro
