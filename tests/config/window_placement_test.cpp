#include "config/window_placement.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

TEST(PlacementFromTexts, StoredTextsThatAreNoPositionFallBackToTheCentreAndTabZero) {
    struct Case {
        const char* Left;
        const char* Top;
        const char* Sstab;
        bool Positioned;
        int Tab;
    };
    const Case cases[] = {
        {"2160", "1440", "2", true, 2},   {" 2160 ", "\t-300", "3", true, 3},
        {"1234.5", "+15", "0", true, 0},  {"", "", "0", false, 0}, // never stored
        {"2160", "", "1", false, 1},                               // half a position is none
        {"left", "1440", "1", false, 1},                           // no number
        {"2160x", "1440", "1", false, 1}, {"21 60", "1440", "1", false, 1},
        {"1e30", "1440", "1", false, 1},                                  // beyond any screen's coordinates
        {"inf", "nan", "1", false, 1},    {"2160", "1440", "6", true, 0}, // no such tab
        {"2160", "1440", "-1", true, 0},  {"2160", "1440", "two", true, 0},
        {"2160", "1440", "", true, 0},    {"2160", "1440", "2.5", true, 2}, // rounded half to even
        {"2160", "1440", "1.6", true, 2}, {"2160", "1440", "3.5", true, 4},
        {"2160", "1440", "4", true, 4}, // the map
        {"2160", "1440", "5", true, 5}, // the Es clouds
    };
    for (const Case& c : cases) {
        const StoredPlacement placement = PlacementFromTexts(c.Left, c.Top, c.Sstab);
        EXPECT_EQ(placement.TopLeft.has_value(), c.Positioned) << c.Left << " " << c.Top;
        EXPECT_EQ(placement.Tab, c.Tab) << c.Sstab;
    }
    const auto stored = PlacementFromTexts("1234.5", "-300", "0").TopLeft;
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Left, 1234.5f);
    EXPECT_EQ(stored->Top, -300.0f);
}

TEST(FormatTwips, WritesPlainDecimalText) {
    EXPECT_EQ(FormatTwips(2160), "2160");
    EXPECT_EQ(FormatTwips(-300), "-300");
    EXPECT_EQ(FormatTwips(1234.5f), "1234.5");
    EXPECT_EQ(FormatTwips(115200), "115200"); // no exponent form for wide screens
    // Negative zero must not leave a minus sign in the file.
    EXPECT_EQ(FormatTwips(-0.0f), "0");
}

TEST(Twips, ConvertWithTheScreensDotsPerInch) {
    // An inch has 1440 twips, so 144 pixels at 96 per inch are 1.5 inches or 2160 twips.
    EXPECT_DOUBLE_EQ(PixelsToTwips(144, 96), 2160);
    EXPECT_DOUBLE_EQ(PixelsToTwips(144, 144), 1440);
    EXPECT_EQ(TwipsToPixels(2160, 96), 144);
    EXPECT_EQ(TwipsToPixels(-300, 96), -20);
    // 333 pixels at 109 per inch are about 4399.27 twips, no whole number, yet the way back must
    // give the same pixel. Otherwise a window could creep with each save and start.
    EXPECT_EQ(TwipsToPixels(PixelsToTwips(333, 109), 109), 333);
}

} // namespace
} // namespace velkaro
