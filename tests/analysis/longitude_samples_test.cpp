#include "analysis/longitude_samples.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace velkaro {
namespace {

std::vector<double> ByAddition(double start, double step, double end) {
    std::vector<double> values;
    for (double x = start; step > 0 ? x <= end : x >= end; x += step)
        values.push_back(x);
    return values;
}

// Same count, and every sample the same double as the loop's.
void ExpectSameAsAddition(double start, double step, double end) {
    const std::vector<double> expected = ByAddition(start, step, end);
    const LongitudeSamples samples(start, step, end);
    ASSERT_TRUE(samples.Complete()) << std::hexfloat << start << " " << step << " " << end;
    ASSERT_EQ(samples.Count(), expected.size()) << std::hexfloat << start << " " << step << " " << end;
    for (std::size_t k = 0; k < expected.size(); ++k)
        ASSERT_EQ(std::bit_cast<std::uint64_t>(samples.At(k)), std::bit_cast<std::uint64_t>(expected[k]))
            << "sample " << k << " of " << std::hexfloat << start << " " << step << " " << end;
}

void ExpectWindowAroundSameAsAddition(double guess) {
    for (int s : {1, -1})
        ExpectSameAsAddition(guess - 20 * s, 0.01 * s, guess + 20 * s);
}

TEST(LongitudeSamples, FollowTheRoundedAdditionsOfTheWindowLoop) {
    // Windows through zero, starting or ending on powers of two, at the date line and beyond.
    for (double guess : {0.0, -4.552328, 20.0, -20.0, 19.999999999, 20.000000001, 1e-17, -0.005, 0.015625, 44.0,
                         -108.0, 148.0, 180.0, -180.0, 179.99, -179.99, 236.0, -300.5, 517.3})
        ExpectWindowAroundSameAsAddition(guess);
    for (int e = -8; e <= 8; ++e)
        for (double offset : {0.0, 1e-13, -1e-13, 0.005, -0.005})
            for (double sign : {1.0, -1.0}) {
                ExpectWindowAroundSameAsAddition(sign * std::ldexp(1.0, e) + 20 + offset);
                ExpectWindowAroundSameAsAddition(sign * std::ldexp(1.0, e) - 20 + offset);
            }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> longitude(-540, 540);
    for (int i = 0; i < 2000; ++i)
        ExpectWindowAroundSameAsAddition(longitude(random));
}

// Runs that reach a power of two exactly, from below zero (coming down to it) and above (going
// up to it): past it the spacing of the doubles changes, and so may the rounded sum.
TEST(LongitudeSamples, MeetPowersOfTwoExactly) {
    for (int e = -3; e <= 8; ++e)
        for (double sign : {1.0, -1.0}) {
            const double power = std::ldexp(1.0, e);
            const double inside = sign > 0 ? 0.75 * power : -1.5 * power; // in the range just before
            const double increment = (inside + 0.01) - inside;
            for (int m = 1; m <= 5; ++m) {
                const double start = sign * power - m * increment;
                ExpectSameAsAddition(start, 0.01, start + 1);
                ExpectSameAsAddition(-start, -0.01, -start - 1);
            }
        }
}

TEST(LongitudeSamples, HandleOtherSteps) {
    ExpectSameAsAddition(-3, 0.3, 7.5);
    ExpectSameAsAddition(100, -1.0 / 3, -50);
    ExpectSameAsAddition(0.7, 0.001, 30);
    // A step half-way between two multiples of the spacing rounds by parity: from an odd
    // value the first sum advances one unit, the later ones two.
    const double spacing = std::ldexp(1.0, -50); // of the doubles in [4, 8)
    ExpectSameAsAddition(4 + spacing, 1.5 * spacing, 4 + 60 * spacing);
    // No steps at all, and an empty range.
    ExpectSameAsAddition(5, 0.01, 5);
    ExpectSameAsAddition(5, 0.01, 4);
}

TEST(LongitudeSamples, RefuseStepsThatNeverArrive) {
    EXPECT_FALSE(LongitudeSamples(0, 0, 1).Complete());
    EXPECT_FALSE(LongitudeSamples(0, NAN, 1).Complete());
    // Too small to move 100: the loop would never end.
    EXPECT_FALSE(LongitudeSamples(100, 1e-15, 101).Complete());
}

} // namespace
} // namespace velkaro
