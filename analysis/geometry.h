#pragma once

#include <numbers>
#include <string>
#include <string_view>

// Great-circle geometry on a sphere. Angles in degrees unless a name says radians;
// latitudes north and longitudes east positive. Distances are CentralAngle × EarthRadiusKm.
namespace velkaro {

inline constexpr double Pi = std::numbers::pi; // the double nearest pi, as 4 atan(1) gives it
inline constexpr double DegPerRad = 180.0 / Pi;
inline constexpr double RadPerDeg = Pi / 180.0;
inline constexpr int EarthRadiusKm = 6367; // 40007 km / 2 pi, rounded

struct LatLon {
    double Latitude;
    double Longitude;
};

struct LocatorPosition {
    LatLon Centre;       // centre of the sub-square
    std::string Locator; // the locator as used: a trailing "??" reads as "LL"
};

// A six-character locator (upper case), or four characters plus "??" for a square given without
// sub-square (taken as its sub-square LL, next to the square's centre). No range check.
LocatorPosition LocatorToLatLon(std::string_view locator);

// Six characters; out-of-range positions give characters outside A-R / 0-9.
std::string LatLonToLocator(double latitude, double longitude);

// The locator of a real point: the longitude brought into -180..180 (any number of turns)
// and the edges kept inside the grid, so 180° E and the North Pole name the last field.
std::string GridLocator(LatLon point);

// Radians; never exactly 0 nor pi (the cosine is clamped to ±0.99999999999), so callers may
// divide by its sine.
double CentralAngle(LatLon from, LatLon to);

// Degrees clockwise from north, 0 to below 360.
double InitialBearing(LatLon from, LatLon to);

// The angle of the vector (x, y) in radians; y = 0 with x < 0 gives -pi, (0, 0) gives 0.
double Atan2(double y, double x);

// The longitude is not brought back into -180..180.
LatLon GreatCircleMidpoint(LatLon point1, LatLon point2);

// x brought back by at most one turn; exactly ±180 stays.
double WrapLongitude(double x);

} // namespace velkaro
