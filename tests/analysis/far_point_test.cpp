#include "analysis/far_point.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/es_path.h"
#include "support/sampled_far_point.h"

namespace velkaro {
namespace {

const LatLon Jo40aa = LocatorToLatLon("JO40AA").Centre;

double DistanceKm(LatLon a, LatLon b) {
    return CentralAngle(a, b) * EarthRadiusKm;
}

TEST(FarPoint, MirrorsTheOwnHopAtTheReflection) {
    // Seen from JO40AA the reflection of JN58KH-IM78AB lies 868.6 km away at 215.8 degrees.
    const LatLon far = FarPoint(Jo40aa, 868.617, 215.806);
    EXPECT_NEAR(DistanceKm(Jo40aa, far), 2 * 868.617, 0.001);
    EXPECT_NEAR(InitialBearing(Jo40aa, far), 215.806, 1e-6);
    EXPECT_EQ(GridLocator(far), "IM86IQ");
}

// The reflection lies half-way between the own station and the far point, on one great circle:
// over the date line, over a pole, south of the equator, due south and due east.
TEST(FarPoint, PutsTheReflectionHalfWayOnTheGreatCircle) {
    const struct {
        LatLon Own;
        LatLon Mid;
        const char* FarSquare;
    } cases[] = {
        {Jo40aa, {43.495, 1.745}, "IM86"},
        {{40.02, 170.04}, {45, -175}, "BN17"},   // eastward over the date line
        {{40.02, -170.04}, {45, 175}, "QN87"},   // westward, the mirror case
        {{-36.8, 174.7}, {-30, -172}, "AG97"},   // from New Zealand
        {{80.02, 10.04}, {85, -170}, "AQ50"},    // over the North Pole
        {{-70.02, 20.04}, {-75, 20.04}, "KB00"}, // due south, on the meridian
        {{0.02, 30.04}, {0.02, 40.04}, "LJ50"},  // due east, next to the equator
    };
    for (const auto& c : cases) {
        const double distance = DistanceKm(c.Own, c.Mid);
        const LatLon far = FarPoint(c.Own, distance, InitialBearing(c.Own, c.Mid));
        EXPECT_NEAR(DistanceKm(c.Own, far), 2 * distance, 0.01) << c.FarSquare;
        EXPECT_NEAR(DistanceKm(c.Mid, far), distance, 0.01) << c.FarSquare;
        EXPECT_EQ(GridLocator(far).substr(0, 4), c.FarSquare);
    }
}

TEST(FarPoint, GoesOnPastTheAntipode) {
    // Twice 15,000 km is 30,000 km along the circle: 10,000 km short of coming round again.
    const LatLon far = FarPoint({0, 0}, 15000, 90);
    EXPECT_NEAR(DistanceKm({0, 0}, far), 2 * Pi * EarthRadiusKm - 30000, 0.01);
    EXPECT_NEAR(InitialBearing({0, 0}, far), 270, 1e-6);
}

// Where the sampling search was made to work: a midpoint up to 2,500 km from the own station,
// more than 5 degrees off north and south, and a path to the far point that crosses neither the
// date line nor a polar circle (in the polar regions longitudes change too fast for its window).
class SoundPaths {
public:
    explicit SoundPaths(unsigned seed) : random_(seed) {}

    // The own station and the midpoint.
    std::pair<LatLon, LatLon> Next() {
        for (;;) {
            const LatLon own = LocatorToLatLon(RandomLocator()).Centre;
            const LatLon mid{own.Latitude + Uniform(-25, 25), own.Longitude + Uniform(-40, 40)};
            if (std::fabs(mid.Latitude) >= 90 || std::fabs(mid.Longitude) >= 180) continue;
            const double distance = DistanceKm(own, mid);
            const double azimuth = InitialBearing(own, mid);
            if (distance > 2500 || std::min({azimuth, std::fabs(180 - azimuth), 360 - azimuth}) <= 5)
                continue;
            const LatLon far = FarPoint(own, distance, azimuth);
            if (std::fabs(far.Longitude) < 180 && BetweenThePolarCircles(own, far, azimuth))
                return {own, mid};
        }
    }

private:
    static constexpr double PolarCircle = 66.56;

    static bool BetweenThePolarCircles(LatLon own, LatLon far, double azimuth) {
        if (std::fabs(own.Latitude) >= PolarCircle || std::fabs(far.Latitude) >= PolarCircle) return false;
        // A path that heads north at one end and south at the other passes its highest latitude.
        const bool northwardAtOwn = std::cos(azimuth * RadPerDeg) > 0;
        const bool northwardAtFar = std::cos(InitialBearing(far, own) * RadPerDeg) < 0;
        const double highest =
            std::acos(std::fabs(std::cos(own.Latitude * RadPerDeg) * std::sin(azimuth * RadPerDeg))) *
            DegPerRad;
        return northwardAtOwn == northwardAtFar || highest < PolarCircle;
    }

    double Uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }
    char Letter(char first, int count) {
        return static_cast<char>(first + std::uniform_int_distribution<int>(0, count - 1)(random_));
    }
    std::string RandomLocator() {
        return {Letter('A', 18), Letter('A', 18), Letter('0', 10),
                Letter('0', 10), Letter('A', 24), Letter('A', 24)};
    }

    std::mt19937 random_;
};

// 100,000 paths in ten parts of 10,000, so that the parts run side by side; at least 99 % of
// each part within 10 km is at least 99 % of them all.
class SamplingSearch : public ::testing::TestWithParam<unsigned> {};

TEST_P(SamplingSearch, LandsWithin10KmOfTheFarPointOnThePathsItWasMadeFor) {
    constexpr int Paths = 10000;
    SoundPaths paths(GetParam());
    std::vector<double> misses;
    misses.reserve(Paths);
    for (int i = 0; i < Paths; ++i) {
        const auto [own, mid] = paths.Next();
        const double distance = DistanceKm(own, mid);
        const double azimuth = InitialBearing(own, mid);
        const LatLon sampled = testsupport::SampledFarPoint(own, mid.Longitude, distance, azimuth);
        misses.push_back(DistanceKm(sampled, FarPoint(own, distance, azimuth)));
    }
    std::sort(misses.begin(), misses.end());
    const auto within = std::upper_bound(misses.begin(), misses.end(), 10.0) - misses.begin();
    std::printf("part %u: %ld of %d sampled far points within 10 km of the direct one; median %.2f km, "
                "99th percentile %.2f km, worst %.1f km\n",
                GetParam(), static_cast<long>(within), Paths, misses[Paths / 2], misses[Paths * 99 / 100],
                misses.back());
    EXPECT_GE(within, Paths * 99 / 100);
}

INSTANTIATE_TEST_SUITE_P(TenParts, SamplingSearch, ::testing::Range(1u, 11u));

TEST(ComputeEsPath, TakesTheDirectFarPoint) {
    const auto path = ComputeEsPath("JN58KH", "IM78AB", 50.313F, "JO40AA");
    ASSERT_TRUE(path);
    EXPECT_EQ(path->FarLocator, GridLocator(FarPoint(Jo40aa, path->OwnMidDistance, path->Azimuth)));
}

} // namespace
} // namespace velkaro
