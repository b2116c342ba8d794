#include "analysis/far_point.h"

#include <cmath>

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

} // namespace

double GreatCircleLatitudeAt(LatLon start, double azimuth, double longitude) {
    const double alpha = NudgedAzimuth(azimuth);
    const double delta = -std::fabs(longitude - start.Longitude);
    const double tangent = alpha > 180 ? std::tan(Rad(180 - alpha)) : std::tan(Rad(alpha));
    const double x = std::sin(Rad(start.Latitude)) * std::cos(Rad(delta)) - std::sin(Rad(delta)) / tangent;
    return std::atan(x / std::cos(Rad(start.Latitude))) * DegPerRad;
}

std::string FindFarPoint(LatLon own, double midLongitude, double ownMidDistance, double azimuth) {
    const double guess = WrapLongitude(own.Longitude + 2 * (midLongitude - own.Longitude));
    const double alpha = NudgedAzimuth(azimuth);
    const int s = own.Longitude > guess ? -1 : 1;
    const double target = 2 * ownMidDistance;
    double best = guess;
    double bestDistance = 0;

    // The running value is advanced by repeated addition, so the last sample may fall
    // short of the window's end by rounding; results depend on exactly these samples.
    const double end = guess + 20 * s;
    const double step = 0.01 * s;
    for (double lon = guess - 20 * s; s > 0 ? lon <= end : lon >= end; lon += step) {
        const LatLon sample{GreatCircleLatitudeAt(own, alpha, lon), lon};
        const double d = CentralAngle(own, sample) * EarthRadiusKm;
        if (std::fabs(target - d) < std::fabs(target - bestDistance)) {
            const double bearing = InitialBearing(own, sample);
            if (std::fabs(bearing - alpha) < 0.01) {
                bestDistance = d;
                best = lon;
            }
        }
    }

    const double farLongitude = WrapLongitude(best);
    return LatLonToLocator(GreatCircleLatitudeAt(own, alpha, farLongitude), farLongitude);
}

} // namespace velkaro
