#include "analysis/far_point.h"

#include <bit>
#include <cstdint>

#include <gtest/gtest.h>

namespace velkaro {
namespace {

const LatLon Jo40aa = LocatorToLatLon("JO40AA").Centre;

TEST(FindFarPoint, MirrorsTheOwnHopAtTheReflection) {
    EXPECT_EQ(FindFarPoint(Jo40aa, 1.744669, 868.617, 215.806), "IM86IQ");
    // The point found lies at twice the distance to the midpoint, on the azimuth.
    const double latitude = GreatCircleLatitudeAt(Jo40aa, 215.806, -3.2923);
    EXPECT_NEAR(latitude, 36.700, 0.001);
    EXPECT_NEAR(CentralAngle(Jo40aa, {latitude, -3.2923}) * EarthRadiusKm, 1736, 1);
}

TEST(FindFarPoint, TakesTheShortcutToTheSameSampleAsTheScan) {
    const FarPointChoice fast = FarPointLongitude(Jo40aa, 1.744669, 868.617, 215.806);
    const double literal = FarPointLongitudeLiteral(Jo40aa, 1.744669, 868.617, 215.806);
    EXPECT_FALSE(fast.ScannedAll);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(fast.Longitude), std::bit_cast<std::uint64_t>(literal));
    EXPECT_NEAR(literal, -3.2923, 0.0001);
    EXPECT_EQ(FarPointLocator(Jo40aa, 215.806, literal), "IM86IQ");
    EXPECT_EQ(FindFarPointLiteral(Jo40aa, 1.744669, 868.617, 215.806), "IM86IQ");
}

TEST(FindFarPoint, WrapsTheGuessAcrossTheDateLine) {
    // Due east from 170°E through a midpoint at 178°E: the far point lies near 174°W.
    const LatLon own{0.0208333, 170.0416667};
    const double distance = CentralAngle(own, {0.0208333, 178.0416667}) * EarthRadiusKm;
    EXPECT_EQ(FindFarPoint(own, 178.0416667, distance, 90).substr(0, 4), "AJ30");
    const LatLon west{0.0208333, -170.0416667};
    EXPECT_EQ(FindFarPoint(west, -178.0416667, distance, 270).substr(0, 4), "RJ60");
}

TEST(FindFarPoint, HopsAcrossTheDateLineLandOnTheAzimuthAtTwiceTheDistance) {
    const struct {
        LatLon Own;
        LatLon Mid;
    } cases[] = {
        {{40.02, 170.04}, {45, -175}},   // eastward from Japan's longitudes
        {{40.02, -170.04}, {45, 175}},   // westward, the mirror case
        {{-36.8, 174.7}, {-30, -172}},   // from New Zealand
        {{50.02, 8.04}, {43.5, 1.74}},   // and one that crosses nothing
    };
    for (const auto& c : cases) {
        const double azimuth = InitialBearing(c.Own, c.Mid);
        const double distance = CentralAngle(c.Own, c.Mid) * EarthRadiusKm;
        const double longitude = WrapLongitude(FarPointLongitude(c.Own, c.Mid.Longitude, distance, azimuth).Longitude);
        const LatLon far{GreatCircleLatitudeAt(c.Own, azimuth, longitude), longitude};
        EXPECT_NEAR(CentralAngle(c.Own, far) * EarthRadiusKm, 2 * distance, 1.5) << c.Own.Longitude;
        EXPECT_NEAR(InitialBearing(c.Own, far), azimuth, 0.01) << c.Own.Longitude;
        EXPECT_EQ(FindFarPoint(c.Own, c.Mid.Longitude, distance, azimuth),
                  FindFarPointLiteral(c.Own, c.Mid.Longitude, distance, azimuth));
    }
}

TEST(FindFarPoint, FallsBackToTheGuessWhenNoSampleFits) {
    // Straight south along the own meridian no sample off the meridian passes the bearing
    // test: the result lies on the guess longitude, here the own one.
    EXPECT_EQ(FindFarPoint(Jo40aa, Jo40aa.Longitude, 500, 180).substr(0, 4), "JO40");
}

TEST(GreatCircleLatitudeAt, NudgesTheMeridianAzimuths) {
    for (double lon : {-3.0, 9.5, 20.0}) {
        EXPECT_EQ(GreatCircleLatitudeAt(Jo40aa, 180, lon), GreatCircleLatitudeAt(Jo40aa, 180.000001, lon));
        EXPECT_EQ(GreatCircleLatitudeAt(Jo40aa, 0, lon), GreatCircleLatitudeAt(Jo40aa, 0.000001, lon));
    }
    EXPECT_EQ(FindFarPoint(Jo40aa, 5, 700, 180), FindFarPoint(Jo40aa, 5, 700, 180.000001));
    EXPECT_EQ(FindFarPoint(Jo40aa, 5, 700, 0), FindFarPoint(Jo40aa, 5, 700, 0.000001));
    // At the start's own longitude the circle passes through the start.
    EXPECT_NEAR(GreatCircleLatitudeAt(Jo40aa, 215.806, Jo40aa.Longitude), Jo40aa.Latitude, 1e-12);
}

} // namespace
} // namespace velkaro
