#include <gtest/gtest.h>

#include "propagation/band.h"
#include "propagation/earth.h"
#include "propagation/obliquity.h"

namespace velkaro {
namespace {

TEST(Obliquity, SecantOfTheIncidenceAngleAtTheLayer) {
    const struct {
        double PathKm;
        double SecPhi;
    } cases[] = {{400, 2.03}, {1000, 3.98}, {2000, 5.38}};
    for (const auto& c : cases)
        EXPECT_NEAR(SecPhi(c.PathKm), c.SecPhi, 0.005) << c.PathKm;
    EXPECT_NEAR(SecPhi(0.001), 1.0, 1e-6); // overhead
}

TEST(Obliquity, TheLongestHopLeavesTheGroundFlat) {
    EXPECT_NEAR(MaxOneHopKm(), 2350, 5);
    EXPECT_NEAR(SecPhi(MaxOneHopKm()), 5.45, 0.01);
    EXPECT_NEAR(ElevationToLayer(MaxOneHopKm() / 2), 0, 1e-6);
    EXPECT_GT(ElevationToLayer(500), 0);
    EXPECT_LT(ElevationToLayer(1500), 0);
}

TEST(Obliquity, APathProvesTheLayerAtLeastItsFrequencyOverSecPhi) {
    EXPECT_NEAR(FoEsLowerBoundMHz(50, 1000), 50 / 3.98, 0.02);
    EXPECT_NEAR(FoEsLowerBoundMHz(144.3, 2000), 26.8, 0.05);
}

TEST(Band, FrequenciesOnTheBandsFrom28To148MHz) {
    const struct {
        double MHz;
        std::optional<int> Band;
    } cases[] = {
        {27.999, std::nullopt},
        {28.0, 28},
        {29.7, 28},
        {40.66, 40},
        {49.99, std::nullopt},
        {50.313, 50},
        {54.0, 50},
        {70.154, 70},
        {69.9, 70},
        {88.5, std::nullopt},
        {144.0, 144},
        {148.0, 144},
        {432.2, std::nullopt},
        {14.074, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BandOf(c.MHz), c.Band) << c.MHz;
}

TEST(Earth, DestinationAndDistanceAgree) {
    const LatLon start{50, 8};
    for (const double azimuth : {0.0, 45.0, 135.0, 270.0}) {
        const LatLon end = DestinationPoint(start, azimuth, 1234);
        EXPECT_NEAR(DistanceKm(start, end), 1234, 0.1) << azimuth;
        EXPECT_NEAR(InitialBearing(start, end), azimuth == 0 ? 0 : azimuth, 0.01) << azimuth;
    }
    // Across the date line the longitude comes back into -180..180.
    EXPECT_NEAR(DestinationPoint({0, 179}, 90, 222.4).Longitude, -179, 0.01);
}

TEST(Earth, UnitVectorsRoundTripAndTheirDotProductMeasuresDistance) {
    const LatLon a{45.5, 12.25}, b{44.0, 10.0};
    const LatLon back = ToLatLon(ToUnitVector(a));
    EXPECT_NEAR(back.Latitude, a.Latitude, 1e-9);
    EXPECT_NEAR(back.Longitude, a.Longitude, 1e-9);
    const double km = DistanceKm(a, b);
    EXPECT_GE(Dot(ToUnitVector(a), ToUnitVector(b)), CosineOfDistance(km + 1));
    EXPECT_LT(Dot(ToUnitVector(a), ToUnitVector(b)), CosineOfDistance(km - 1));
}

} // namespace
} // namespace velkaro
