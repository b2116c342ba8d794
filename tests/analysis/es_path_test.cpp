#include "analysis/es_path.h"
#include "analysis/locator.h"

#include <cmath>

#include <gtest/gtest.h>

namespace velkaro {
namespace {

TEST(ComputeEsPath, WorkedExample) {
    const auto path = ComputeEsPath("JN58KH", "IM78AB", 50.313F, "JO40AA");
    ASSERT_TRUE(path);
    EXPECT_NEAR(path->Midpoint.Latitude, 43.495, 0.001);
    EXPECT_NEAR(path->Midpoint.Longitude, 1.745, 0.001);
    EXPECT_EQ(path->MidLocator, "JN03UL");
    EXPECT_NEAR(path->SpotterElevation, 3.03, 0.005);
    EXPECT_NEAR(path->OwnMidDistance, 868.6, 0.05);
    EXPECT_NEAR(path->Azimuth, 215.81, 0.005);
    EXPECT_NEAR(path->Elevation, 3.24, 0.005);
    EXPECT_NEAR(path->CriticalFrequency, 9.597, 0.0005);
    EXPECT_NEAR(path->Muf, 52.29, 0.005);
    EXPECT_NEAR(path->Fot, 50.05, 0.005);
    EXPECT_EQ(path->FarLocator, "IM86IQ");
}

TEST(ComputeEsPath, MufIsAboutFiveAndAHalfTimesTheCriticalFrequency) {
    // The same sub-square twice: the longitudes are pulled apart, the reflection is overhead.
    const auto path = ComputeEsPath("JN58KH", "JN58KH", 50, "JO40AA");
    ASSERT_TRUE(path);
    EXPECT_EQ(path->MidLocator, "JN58KH");
    EXPECT_NEAR(path->SpotterElevation, 89.98, 0.005);
    // Straight overhead the critical frequency equals the frequency passed in, so the Muf is about
    // 272.45. The factor agrees with 1 / sqrt(1 - (6367/6477)^2), the radii used in the
    // ElevationAngle test.
    EXPECT_NEAR(path->CriticalFrequency, 50, 0.001);
    EXPECT_NEAR(path->Muf / path->CriticalFrequency, 5.449, 0.001);
}

TEST(ComputeEsPath, ASpotterBelowTheHorizonCountsAsAZeroDegreePath) {
    const auto path = ComputeEsPath("JN58KH", "IL18AB", 50, "JO40AA");
    ASSERT_TRUE(path);
    // The negative elevation is reported as computed, but the frequencies are those of 0 degrees:
    // 50 / 5.449 is 9.176, and multiplying back gives a Muf of 50 again.
    EXPECT_NEAR(path->SpotterElevation, -3.80, 0.005);
    EXPECT_DOUBLE_EQ(path->Muf, 50);
    EXPECT_NEAR(path->CriticalFrequency, 9.176, 0.0005);
    EXPECT_NEAR(path->CriticalFrequency / 50, 0.1835, 0.0001);
    EXPECT_NEAR(path->Elevation, -3.48, 0.005);
    EXPECT_EQ(path->Fot, 0); // the own elevation rounds below zero
}

TEST(ComputeEsPath, SquareLocatorsReadAsTheirLLSubSquare) {
    const auto path = ComputeEsPath("JN58??", "IM78AB", 50, "JO40AA");
    ASSERT_TRUE(path);
    EXPECT_EQ(path->Locator1, "JN58LL");
    EXPECT_EQ(path->Locator2, "IM78AB");
    const auto same = ComputeEsPath("JN58LL", "IM78AB", 50, "JO40AA");
    // Exact equality is meant here: both spellings must lead to the same inputs and so to the same
    // arithmetic.
    EXPECT_EQ(path->Muf, same->Muf);
    EXPECT_EQ(path->MidLocator, same->MidLocator);
}

TEST(ComputeEsPath, AFourCharacterOwnLocatorStandsForItsLLSubSquare) {
    const auto square = ComputeEsPath("JN58KH", "IM78AB", 50.313F, "JO40");
    const auto subSquare = ComputeEsPath("JN58KH", "IM78AB", 50.313F, "JO40LL");
    ASSERT_TRUE(square && subSquare);
    EXPECT_EQ(square->Azimuth, subSquare->Azimuth);
    EXPECT_EQ(square->Fot, subSquare->Fot);
    EXPECT_EQ(square->FarLocator, subSquare->FarLocator);
}

TEST(ComputeEsPath, AMidpointPastTheDateLineNamesARealSquare) {
    const auto path = ComputeEsPath("RJ99MM", "AJ00MM", 50, "JO40AA");
    ASSERT_TRUE(path);
    EXPECT_GT(path->Midpoint.Longitude, 180); // kept as computed
    EXPECT_EQ(path->MidLocator.substr(0, 4), "AJ05");
    const auto reverse = ComputeEsPath("AJ00MM", "RJ99MM", 50, "JO40AA");
    EXPECT_EQ(reverse->MidLocator.substr(0, 4), "AJ05");
}

TEST(ComputeEsPath, AMidpointAtThePoleNamesATopRowSquare) {
    // Ends half a turn apart at the same latitude: the path runs over the pole.
    const auto path = ComputeEsPath("AO10AA", "JO10AA", 50, "JO40AA");
    ASSERT_TRUE(path);
    EXPECT_EQ(path->Midpoint.Latitude, 90);
    // R, 9 and X are the topmost field, square and sub-square. Latitude 90 is the upper edge of
    // that row and must not run on into a row that does not exist.
    EXPECT_EQ(path->MidLocator, "ER69AX");
    EXPECT_EQ(path->Azimuth, 0); // due north, not a full turn
}

// Asks only that the locators are valid, not which ones they are; the message names the first
// station to tell the cases apart.
TEST(ComputeEsPath, FarPointsNameSquaresOfTheGrid) {
    const struct {
        const char* Locator1;
        const char* Locator2;
        const char* Own;
    } cases[] = {
        {"RR99XX", "IM78AB", "AA01JO"}, // the midpoint longitude a turn and more from own's
        {"AN58KH", "JN58KH", "BM56HF"}, // a far point at the pole
    };
    for (const auto& c : cases) {
        const auto path = ComputeEsPath(c.Locator1, c.Locator2, 50, c.Own);
        ASSERT_TRUE(path);
        EXPECT_FALSE(IsLocatorInvalid(path->FarLocator)) << c.Locator1 << " " << path->FarLocator;
        EXPECT_FALSE(IsLocatorInvalid(path->MidLocator)) << c.Locator1 << " " << path->MidLocator;
    }
}

TEST(ComputeEsPath, AnInvalidOwnLocatorComputesNothing) {
    // In turn: a field letter beyond R, lower case, an empty text and five characters. Four
    // characters are accepted, as the test with "JO40" shows.
    for (const char* own : {"JS58KH", "jo40aa", "", "JO40A"})
        EXPECT_FALSE(ComputeEsPath("JN58KH", "IM78AB", 50, own)) << own;
}

TEST(ElevationAngle, IsZeroWhereTheLayerMeetsTheHorizon) {
    // cos a = k: about 2,350 km between the stations, 1,175 km to the reflection.
    const double a = std::acos(6367.0 / 6477.0);
    EXPECT_NEAR(ElevationAngle(a), 0, 1e-9);
    EXPECT_NEAR(a * EarthRadiusKm, 1175, 5);
    EXPECT_GT(ElevationAngle(a / 2), 0);
    EXPECT_LT(ElevationAngle(a * 1.5), 0);
}

} // namespace
} // namespace velkaro
