#include "analysis/geometry.h"

#include <algorithm>
#include <cmath>

namespace velkaro {

namespace {

double Rad(double degrees) { return degrees * RadPerDeg; }

char LocatorChar(char base, double index) { return static_cast<char>(base + static_cast<int>(index)); }

} // namespace

LocatorPosition LocatorToLatLon(std::string_view locator) {
    LocatorPosition position;
    position.Locator = std::string(locator);
    if (position.Locator.size() >= 2 && position.Locator.ends_with("??"))
        position.Locator.replace(position.Locator.size() - 2, 2, "LL");
    const std::string& l = position.Locator;
    // The last terms are half a sub-square, which moves the result from the south-west corner to
    // the centre. JO62LL gives 9 × 20 - 180 + 12 + 11/12 + 1/24 = 12.958 east and, below, 52.479
    // north.
    position.Centre.Longitude = (l[0] - 65) * 20 - 180 + 2 * (l[2] - '0') + (l[4] - 65) / 12.0 + 1.0 / 24;
    position.Centre.Latitude = (l[1] - 65) * 10 - 90 + (l[3] - '0') + (l[5] - 65) / 24.0 + 1.0 / 48;
    return position;
}

std::string LatLonToLocator(double latitude, double longitude) {
    double a = longitude + 180;
    double b = latitude + 90;
    std::string locator(6, ' ');
    // Each character takes the whole cells and leaves the remainder for the next, so the
    // subtractions must stay in this order. Longitude 12.958 makes a = 192.958: 9 fields (J), 6
    // squares, then 0.958 × 12 = 11.5, which is L.
    double t = std::floor(a / 20);
    locator[0] = LocatorChar('A', t);
    a -= 20 * t;
    t = std::floor(a / 2);
    locator[2] = LocatorChar('0', t);
    a -= 2 * t;
    locator[4] = LocatorChar('A', std::floor(a * 12));
    t = std::floor(b / 10);
    locator[1] = LocatorChar('A', t);
    b -= 10 * t;
    t = std::floor(b);
    locator[3] = LocatorChar('0', t);
    b -= t;
    locator[5] = LocatorChar('A', std::floor(b * 24));
    return locator;
}

std::string GridLocator(LatLon point) {
    double longitude = point.Longitude;
    // An infinite longitude would never come into range by subtracting turns, hence the finite
    // test in both loops.
    while (std::isfinite(longitude) && longitude >= 180)
        longitude -= 360;
    while (std::isfinite(longitude) && longitude < -180)
        longitude += 360;
    // Latitude 90 would give field index 18, the letter S; just below it the result stays in R.
    // The longitude cap below likewise stops a value next to 180 from rounding up to 360 when 180
    // is added.
    const double latitude = std::clamp(point.Latitude, -90.0, 89.999999);
    return LatLonToLocator(latitude, std::min(longitude, 179.999999));
}

double CentralAngle(LatLon from, LatLon to) {
    double x = std::cos(Rad(to.Longitude - from.Longitude)) * std::cos(Rad(to.Latitude)) * std::cos(Rad(from.Latitude)) +
               std::sin(Rad(from.Latitude)) * std::sin(Rad(to.Latitude));
    // Rounding can push the cosine to 1 or past it, where the square root below would be zero or
    // not a number. The clamp makes about 28 m the shortest distance that can come out, even for
    // identical points.
    if (x > 0.99999999999)
        x = 0.99999999999;
    if (x <= -0.99999999999)
        x = -0.99999999999;
    return Pi / 2 - std::atan(x / std::sqrt(1 - x * x));
}

double InitialBearing(LatLon from, LatLon to) {
    const double toLatitude = to.Latitude == 0 ? 0.000001 : to.Latitude;
    const double deltaLongitude = to.Longitude - from.Longitude;
    const double n = std::sin(Rad(deltaLongitude));
    const double d = std::tan(Rad(toLatitude)) * std::cos(Rad(from.Latitude)) -
                     std::cos(Rad(deltaLongitude)) * std::sin(Rad(from.Latitude));
    if (d == 0) {
        // Due east or west, or no direction at all (the same or the antipodal point): the
        // limit of the formula from either side, and north where there is none.
        if (n > 0)
            return 90;
        if (n < 0)
            return 270;
        return 0;
    }
    // The arctangent covers only -90 to 90 degrees, so the signs pick the quadrant: n = 1, d = -1
    // gives -45 + 180 = 135, and n = -1, d = 1 gives -45 + 360 = 315.
    double b = std::atan(n / d);
    if (d <= 0)
        b += Pi;
    else if (b < 0)
        b += 2 * Pi;
    // A bearing a hair west of north rounds up to a full turn: that is north.
    const double degrees = b * DegPerRad;
    return degrees >= 360 ? 0 : degrees;
}

double Atan2(double y, double x) {
    if (y == 0 && x == 0)
        return 0;
    // Each branch divides by whichever coordinate is larger in size, so the quotient stays within
    // ±1 and the divisor is not zero.
    if (y > 0) {
        if (x >= y)
            return std::atan(y / x);
        if (x <= -y)
            return std::atan(y / x) + Pi;
        return Pi / 2 - std::atan(x / y);
    }
    if (x >= -y)
        return std::atan(y / x);
    if (x <= y)
        return std::atan(y / x) - Pi;
    return -Pi / 2 - std::atan(x / y);
}

LatLon GreatCircleMidpoint(LatLon point1, LatLon point2) {
    const double deltaLongitude = point2.Longitude - point1.Longitude;
    const double bx = std::cos(Rad(point2.Latitude)) * std::cos(Rad(deltaLongitude));
    const double by = std::cos(Rad(point2.Latitude)) * std::sin(Rad(deltaLongitude));
    const double cx = std::cos(Rad(point1.Latitude)) + bx;
    LatLon mid;
    mid.Latitude =
        Atan2(std::sin(Rad(point1.Latitude)) + std::sin(Rad(point2.Latitude)), std::sqrt(cx * cx + by * by)) * DegPerRad;
    // The offset is added to the first longitude unwrapped: 175 and -165 on the same latitude give
    // 175 + 10 = 185.
    mid.Longitude = point1.Longitude + Atan2(by, cx) * DegPerRad;
    return mid;
}

double WrapLongitude(double x) {
    if (x > 180) x -= 360;
    if (x < -180) x += 360;
    return x;
}

} // namespace velkaro
