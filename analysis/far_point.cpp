#include "analysis/far_point.h"

#include <cmath>

#include "analysis/far_point_scan.h"

namespace velkaro {

namespace {

double Rad(double degrees) { return degrees * RadPerDeg; }

double NudgedAzimuth(double azimuth) {
    if (azimuth == 0)
        return 0.000001;
    if (azimuth == 180)
        return 180.000001;
    return azimuth;
}

bool literalSearch = false;

} // namespace

double GreatCircleLatitudeAt(LatLon start, double azimuth, double longitude) {
    const double alpha = NudgedAzimuth(azimuth);
    // The difference is taken the short way round, so samples across the 180° meridian
    // lie on the circle, not on its mirror image.
    const double delta = -std::fabs(WrapLongitude(longitude - start.Longitude));
    const double tangent = alpha > 180 ? std::tan(Rad(180 - alpha)) : std::tan(Rad(alpha));
    const double x = std::sin(Rad(start.Latitude)) * std::cos(Rad(delta)) - std::sin(Rad(delta)) / tangent;
    return std::atan(x / std::cos(Rad(start.Latitude))) * DegPerRad;
}

FarPointWindow MakeFarPointWindow(LatLon own, double midLongitude, double ownMidDistance, double azimuth) {
    // A midpoint longitude as computed may lie turns away from own's; the guess is brought
    // back by as many, which for one turn is exactly WrapLongitude.
    double guess = own.Longitude + 2 * (midLongitude - own.Longitude);
    while (std::isfinite(guess) && guess > 180)
        guess -= 360;
    while (std::isfinite(guess) && guess < -180)
        guess += 360;
    return {guess, NudgedAzimuth(azimuth), own.Longitude > guess ? -1 : 1, 2 * ownMidDistance};
}

FarPointSample MeasureSample(LatLon own, double azimuth, double longitude) {
    const LatLon point{GreatCircleLatitudeAt(own, azimuth, longitude), longitude};
    return {point, CentralAngle(own, point) * EarthRadiusKm};
}

bool OnAzimuth(LatLon own, LatLon point, double azimuth) {
    return std::fabs(InitialBearing(own, point) - azimuth) < 0.01;
}

bool Closer(double target, double distance, double bestDistance) {
    return std::fabs(target - distance) < std::fabs(target - bestDistance);
}

double FarPointLongitudeLiteral(LatLon own, double midLongitude, double ownMidDistance, double azimuth) {
    const FarPointWindow window = MakeFarPointWindow(own, midLongitude, ownMidDistance, azimuth);
    double best = window.Guess;
    double bestDistance = 0;
    // The running value is advanced by repeated addition, so the last sample may fall
    // short of the window's end by rounding; results depend on exactly these samples.
    const double step = window.Step();
    for (double lon = window.Start(); window.NotPast(lon); lon += step) {
        const FarPointSample sample = MeasureSample(own, window.Azimuth, lon);
        if (Closer(window.Target, sample.Distance, bestDistance) && OnAzimuth(own, sample.Point, window.Azimuth)) {
            bestDistance = sample.Distance;
            best = lon;
        }
    }
    return best;
}

std::string FarPointLocator(LatLon own, double azimuth, double longitude) {
    const double farLongitude = WrapLongitude(longitude);
    return GridLocator({GreatCircleLatitudeAt(own, azimuth, farLongitude), farLongitude});
}

std::string FindFarPoint(LatLon own, double midLongitude, double ownMidDistance, double azimuth) {
    if (literalSearch)
        return FindFarPointLiteral(own, midLongitude, ownMidDistance, azimuth);
    return FarPointLocator(own, azimuth, FarPointLongitude(own, midLongitude, ownMidDistance, azimuth).Longitude);
}

std::string FindFarPointLiteral(LatLon own, double midLongitude, double ownMidDistance, double azimuth) {
    return FarPointLocator(own, azimuth, FarPointLongitudeLiteral(own, midLongitude, ownMidDistance, azimuth));
}

void UseLiteralFarPointSearch(bool literal) { literalSearch = literal; }

} // namespace velkaro
