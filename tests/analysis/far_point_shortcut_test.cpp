/*
 * Runs the fast far-point search and the full scan on the same inputs and demands identical
 * results. Each test makes its own kind of input, passes it to Comparison::Expect, which runs both
 * ways and counts, and ends with ExpectNoMismatch, which judges the totals. The tests go from
 * ordinary spots through free and near-meridian inputs to exact ties.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "analysis/far_point.h"
#include "analysis/far_point_scan.h"
#include "analysis/longitude_samples.h"
#include "tests/support/far_point_cases.h"

// The shortcut against the full scan: the same chosen longitude, bit for bit, and the same locator.
namespace velkaro {
namespace {

using Case = FarPointCase;
using Cases = FarPointCases;

// Hexadecimal output gives each double exactly, so a reported case can be repeated bit for bit;
// the default six decimal digits would lose that.
std::string Describe(const Case& c) {
    std::ostringstream text;
    text << std::hexfloat << "own " << c.Own.Latitude << " " << c.Own.Longitude << ", mid longitude "
         << c.MidLongitude << ", distance " << c.OwnMidDistance << ", azimuth " << c.Azimuth;
    return text.str();
}

// Stricter than ==: 0.0 and -0.0 differ, while two NaNs with the same bits count as equal.
std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// Compares case after case; reports the first few mismatches in full.
class Comparison {
public:
    void Expect(const Case& c) {
        const double literal = FarPointLongitudeLiteral(c.Own, c.MidLongitude, c.OwnMidDistance, c.Azimuth);
        const FarPointChoice fast = FarPointLongitude(c.Own, c.MidLongitude, c.OwnMidDistance, c.Azimuth);
        const std::string literalLocator = FindFarPointLiteral(c.Own, c.MidLongitude, c.OwnMidDistance, c.Azimuth);
        const std::string fastLocator = FindFarPoint(c.Own, c.MidLongitude, c.OwnMidDistance, c.Azimuth);
        ++cases_;
        // With ScannedAll set, the fast function went through all samples itself, so such a case
        // says nothing about the shortcut and is not counted as one.
        if (!fast.ScannedAll)
            ++shortcuts_;
        if (Bits(fast.Longitude) != Bits(literal) || fastLocator != literalLocator) {
            // The increment comes before the test, so mismatches are still counted after the
            // fifth, when reporting stops.
            if (++mismatches_ <= 5)
                ADD_FAILURE() << Describe(c) << ": shortcut " << std::hexfloat << fast.Longitude << " "
                              << fastLocator << ", scan " << literal << " " << literalLocator;
        }
    }

    // Also that the shortcut, not only the scan behind it, was compared often enough.
    void ExpectNoMismatch(double minShortcutShare) const {
        EXPECT_EQ(mismatches_, 0) << "of " << cases_ << " cases";
        // The share is taken of the cases really compared: 0.9 of 2000 asks for at least 1800
        // shortcuts. Without this, a function that always scanned everything would pass.
        EXPECT_GE(shortcuts_, minShortcutShare * cases_) << shortcuts_ << " of " << cases_ << " took the shortcut";
    }

private:
    int cases_ = 0;
    int shortcuts_ = 0;
    int mismatches_ = 0;
};

TEST(FarPointShortcut, MatchesTheScanForSpotsOverTheGlobe) {
    Cases cases(1);
    Comparison comparison;
    for (int i = 0; i < 2000; ++i) {
        const LatLon own = cases.Locator();
        comparison.Expect(Cases::Seen(own, GreatCircleMidpoint(cases.Locator(), cases.Locator())));
    }
    comparison.ExpectNoMismatch(0.9);
}

TEST(FarPointShortcut, MatchesTheScanAtDistancesUpTo20000Km) {
    Cases cases(2);
    Comparison comparison;
    for (int i = 0; i < 2000; ++i) {
        const LatLon own = cases.Locator();
        // Half of the cases stay below 3000 km. Drawn evenly up to 20000 km alone, only about 15
        // percent would be that near.
        const double distance = i % 2 == 0 ? cases.Uniform(0, 3000) : cases.Uniform(0, 20000);
        comparison.Expect(Cases::Seen(own, Cases::Destination(own, distance, cases.Uniform(0, 360))));
    }
    comparison.ExpectNoMismatch(0.9);
}

// Inputs that no midpoint gives: any midpoint longitude, distance and azimuth, including the
// azimuths where the bearing test is on a knife's edge, the distances at the ends, and own
// stations on the equator and at the poles.
TEST(FarPointShortcut, MatchesTheScanForFreeInputs) {
    constexpr double Azimuths[] = {0,     180,    90,      270,   0.004, 359.996, 179.996,
                                   180.1, 89.97,  90.03,   270.02, 0.2,  359.8,   1e-9};
    constexpr double Distances[] = {0, 0.01, 0.014, 10, 10001.5, 20003, 19999.9, 40000};
    constexpr double Latitudes[] = {0, 1e-9, -0.01, 0.0208333, -0.0208333, 89.979167, -89.979167};
    Cases cases(3);
    Comparison comparison;
    for (int i = 0; i < 2000; ++i) {
        LatLon own = cases.Locator();
        if (cases.Pick(10) == 0)
            own.Latitude = cases.PickFrom(Latitudes);
        const double azimuth = cases.Pick(5) == 0 ? cases.PickFrom(Azimuths) : cases.Uniform(0, 360);
        const double distance = cases.Pick(10) == 0 ? cases.PickFrom(Distances) : cases.Uniform(0, 20000);
        // Put together directly and not through Cases::Seen, so the longitude, distance and
        // azimuth need not belong to one real midpoint.
        comparison.Expect({own, cases.Uniform(-360, 360), distance, azimuth});
    }
    // Up to 40 percent of these inputs may take the full scan; at least 1200 of the 2000 must
    // still use the shortcut.
    comparison.ExpectNoMismatch(0.6);
}

// Exactly 0 and 180 (a midpoint on the own meridian), and azimuths just off them.
TEST(FarPointShortcut, MatchesTheScanOnAndNearTheMeridian) {
    constexpr double Offsets[] = {0.3, -0.3, 1, -1, 2.5, -2.5};
    Cases cases(4);
    Comparison comparison;
    for (int i = 0; i < 2000; ++i) {
        const LatLon own = cases.Locator();
        if (i % 2 == 0) {
            const Case c = Cases::Seen(own, {cases.Uniform(-89.9, 89.9), own.Longitude});
            // Makes sure that equal longitudes really give exactly 0 or 180; a value slightly off
            // would leave the exact case untested.
            ASSERT_TRUE(c.Azimuth == 0 || c.Azimuth == 180) << Describe(c);
            comparison.Expect(c);
        } else {
            // The remainder brings the sum back below 360: 360 + 2.5 becomes 2.5, while 360 - 0.3
            // stays 359.7 and 180 - 1 stays 179.
            const double azimuth = std::fmod((cases.Pick(2) == 0 ? 360 : 180) + cases.PickFrom(Offsets), 360);
            comparison.Expect(Cases::Seen(own, Cases::Destination(own, cases.Uniform(0, 20000), azimuth)));
        }
    }
    comparison.ExpectNoMismatch(0.3);
}

// Targets exactly half-way between two neighbouring samples: the scan keeps the earlier one.
TEST(FarPointShortcut, MatchesTheScanOnTies) {
    // A tie is made in two rounds: the scan of a drawn case gives a chosen sample k, then the
    // distance is changed so that the target lies midway between samples k - 1 and k.
    Cases cases(5);
    Comparison comparison;
    int ties = 0;
    for (int i = 0; i < 1000; ++i) {
        const LatLon own = cases.Locator();
        Case c = Cases::Seen(own, Cases::Destination(own, cases.Uniform(100, 8000), cases.Uniform(0, 360)));
        const FarPointWindow window = MakeFarPointWindow(c.Own, c.MidLongitude, c.OwnMidDistance, c.Azimuth);
        const LongitudeSamples samples(window.Start(), window.Step(), window.End());
        const double chosen = FarPointLongitudeLiteral(c.Own, c.MidLongitude, c.OwnMidDistance, c.Azimuth);
        std::size_t k = 0;
        while (k < samples.Count() && Bits(samples.At(k)) != Bits(chosen))
            ++k;
        // Sample k needs a neighbour on both sides. The second test also catches a choice that was
        // not found, where k equals Count().
        if (k == 0 || k + 1 >= samples.Count())
            continue;
        const double a = MeasureSample(c.Own, window.Azimuth, samples.At(k - 1)).Distance;
        const double b = MeasureSample(c.Own, window.Azimuth, samples.At(k)).Distance;
        const double target = (a + b) / 2;
        // Distances of 100 and 102 give the target 101, off by 1 from both. If rounding moved the
        // target, one sample is nearer and there is no tie to test.
        if (std::fabs(target - a) != std::fabs(target - b))
            continue; // a + b was rounded
        // The target is twice the distance to the midpoint. Halving a double of this size is
        // exact, so doubling it again gives the very same target.
        c.OwnMidDistance = target / 2;
        ++ties;
        // Checks the full scan itself first; comparing the two ways alone would not show if both
        // kept the later sample.
        EXPECT_EQ(Bits(FarPointLongitudeLiteral(c.Own, c.MidLongitude, c.OwnMidDistance, c.Azimuth)),
                  Bits(samples.At(k - 1)))
            << Describe(c);
        comparison.Expect(c);
    }
    // The skips above thin out the 1000 draws, so enough real ties must be left for the test to
    // mean something.
    EXPECT_GE(ties, 100);
    comparison.ExpectNoMismatch(0.9);
}

} // namespace
} // namespace velkaro
