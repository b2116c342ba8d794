#include "analysis/geometry.h"

#include <cmath>

#include <gtest/gtest.h>

namespace velkaro {
namespace {

TEST(LocatorToLatLon, GivesTheSubSquareCentre) {
    const struct {
        const char* Locator;
        const char* UsedAs;
        double Latitude;
        double Longitude;
    } cases[] = {
        {"JN58KH", "JN58KH", 48.3125, 10.875},
        {"JN58??", "JN58LL", 48.479167, 10.958333},
        {"AA00AA", "AA00AA", -89.979167, -179.958333},
        {"RR99XX", "RR99XX", 89.979167, 179.958333},
    };
    for (const auto& c : cases) {
        const LocatorPosition position = LocatorToLatLon(c.Locator);
        EXPECT_EQ(position.Locator, c.UsedAs);
        EXPECT_NEAR(position.Centre.Latitude, c.Latitude, 1e-6) << c.Locator;
        EXPECT_NEAR(position.Centre.Longitude, c.Longitude, 1e-6) << c.Locator;
    }
}

TEST(LatLonToLocator, IsTheInverseForSubSquareCentres) {
    EXPECT_EQ(LatLonToLocator(48.3125, 10.875), "JN58KH");
    for (const char* locator : {"AA00AA", "RR99XX", "IM78AB", "JO40AA", "FN31PR", "QF56OD"}) {
        const LatLon centre = LocatorToLatLon(locator).Centre;
        EXPECT_EQ(LatLonToLocator(centre.Latitude, centre.Longitude), locator);
    }
    // No range check: 180 degrees east lies in a nineteenth field.
    EXPECT_EQ(LatLonToLocator(0, 180)[0], 'S');
}

TEST(CentralAngle, IsNeverZeroNorPi) {
    const LatLon p{48.3125, 10.875};
    EXPECT_NEAR(CentralAngle(p, p), 4.47e-6, 0.01e-6);
    const double antipodal = CentralAngle(p, {-p.Latitude, p.Longitude - 180});
    EXPECT_LT(antipodal, Pi);
    EXPECT_NEAR(antipodal, Pi, 1e-5);
    EXPECT_NEAR(CentralAngle({0, 0}, {0, 90}), Pi / 2, 1e-12);
}

TEST(InitialBearing, FollowsTheGreatCircle) {
    EXPECT_NEAR(InitialBearing({0, 0}, {0, 10}), 89.999994, 1e-6); // latitude 0 is nudged
    EXPECT_LT(InitialBearing({0, 0}, {0, 10}), 90);
    EXPECT_DOUBLE_EQ(InitialBearing({50, 10}, {40, 10}), 180);
    EXPECT_NEAR(InitialBearing({50, 10}, {50, 0}), 273.83, 0.005);
    EXPECT_NEAR(InitialBearing({50, 10}, {60, 10}), 0, 1e-12);
    // A hair west of north would round up to a full turn; it stays below 360.
    EXPECT_EQ(InitialBearing({48.9, -169.0}, {90, -169.1}), 0);
    // Elsewhere it agrees with the usual two-argument formula.
    for (double lat1 = -80; lat1 <= 80; lat1 += 20)
        for (double lat2 = -75; lat2 <= 85; lat2 += 20)
            for (double dLon = -170; dLon <= 170; dLon += 35) {
                const double r = RadPerDeg;
                double expected = std::atan2(std::sin(dLon * r) * std::cos(lat2 * r),
                                             std::cos(lat1 * r) * std::sin(lat2 * r) -
                                                 std::sin(lat1 * r) * std::cos(lat2 * r) * std::cos(dLon * r)) *
                                  DegPerRad;
                if (expected < 0)
                    expected += 360;
                EXPECT_NEAR(InitialBearing({lat1, 10}, {lat2, 10 + dLon}), expected, 1e-9)
                    << lat1 << " " << lat2 << " " << dLon;
            }
}

// A latitude at which tan·cos and sin agree to the last bit, so D of the bearing formula is
// exactly 0 for a course that starts along the parallel.
double LatitudeWithExactZeroD() {
    for (double latitude = 1; latitude < 80; latitude += 1) {
        const double r = latitude * RadPerDeg;
        if (std::tan(r) * std::cos(r) - std::sin(r) == 0)
            return latitude;
    }
    return 0;
}

TEST(InitialBearing, IsDefinedWhereTheFormulaDividesByZero) {
    const double latitude = LatitudeWithExactZeroD();
    ASSERT_NE(latitude, 0);
    // A step so small that its cosine is 1 and its sine is not 0: due east or west.
    EXPECT_EQ(InitialBearing({latitude, 10}, {latitude, 10 + 1e-9}), 90);
    EXPECT_EQ(InitialBearing({latitude, 10}, {latitude, 10 - 1e-9}), 270);
    EXPECT_EQ(InitialBearing({latitude, 10}, {latitude, 10}), 0); // no direction at all
    for (double b : {InitialBearing({latitude, 10}, {latitude, 10 + 1e-9}), InitialBearing({45, 10}, {45, 10})}) {
        EXPECT_FALSE(std::isnan(b));
        EXPECT_GE(b, 0);
        EXPECT_LT(b, 360);
    }
}

TEST(Atan2, MatchesTheUsualArctangentBarMinusPi) {
    EXPECT_DOUBLE_EQ(Atan2(0, -1), -Pi);
    EXPECT_DOUBLE_EQ(Atan2(1, 0), Pi / 2);
    EXPECT_DOUBLE_EQ(Atan2(-1, 0), -Pi / 2);
    EXPECT_EQ(Atan2(0, 0), 0);
    for (double y : {-3.0, -0.5, 0.25, 2.0})
        for (double x : {-2.0, -0.1, 0.3, 4.0})
            EXPECT_NEAR(Atan2(y, x), std::atan2(y, x), 1e-15) << y << ", " << x;
}

TEST(GreatCircleMidpoint, LiesHalfwayOnThePath) {
    const LatLon a = LocatorToLatLon("JN58KH").Centre;
    const LatLon b = LocatorToLatLon("IM78AB").Centre;
    const LatLon mid = GreatCircleMidpoint(a, b);
    EXPECT_NEAR(mid.Latitude, 43.495, 0.001);
    EXPECT_NEAR(mid.Longitude, 1.745, 0.001);
    EXPECT_NEAR(CentralAngle(a, mid), CentralAngle(mid, b), 1e-12);
    // Across the 180° meridian the longitude is not brought back.
    EXPECT_NEAR(GreatCircleMidpoint({0, 179}, {0, -179}).Longitude, 180, 1e-9);
    // Antipodal points have no single midpoint; the result is still a number.
    const LatLon antipodal = GreatCircleMidpoint({0, 0}, {0, 180});
    EXPECT_FALSE(std::isnan(antipodal.Latitude) || std::isnan(antipodal.Longitude));
}

TEST(WrapLongitude, BringsBackOneTurnAndKeepsTheEdges) {
    EXPECT_EQ(WrapLongitude(186), -174);
    EXPECT_EQ(WrapLongitude(-186), 174);
    EXPECT_EQ(WrapLongitude(180), 180);
    EXPECT_EQ(WrapLongitude(-180), -180);
    EXPECT_EQ(WrapLongitude(12.5), 12.5);
}

} // namespace
} // namespace velkaro
