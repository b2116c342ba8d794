/*
 * Checks how a cluster line is cut into the fields of a Spot by a table of character columns, one
 * table for web lines and one for telnet lines. Columns builds a line by placing each text at its
 * 1-based column, ExtractFields cuts it into a Spot, and the expectations read that Spot back.
 * Texts lose their outer blanks, and the frequency goes from kHz to MHz.
 */
#include "analysis/fields.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/columns.h"

namespace velkaro {
namespace {

TEST(ExtractFields, CutsAWebLine) {
    const std::string line =
        Columns({{1, "QX1AA"}, {13, "50313.0"}, {24, "QZ2BB"}, {37, "JN58KH<ES>IL18AB"}, {72, "1234"}});
    // The time starts at column 72 and has four characters, so the line ends at 71 + 4 = 75 and
    // nothing is left for the tail fields.
    ASSERT_EQ(line.size(), 75U);
    Spot spot;
    ExtractFields(line, WebColumns, spot);
    EXPECT_EQ(spot.Spotter, "QX1AA");
    EXPECT_FLOAT_EQ(spot.FrequencyMHz, 50.313F);
    EXPECT_EQ(spot.DXCall, "QZ2BB");
    EXPECT_EQ(spot.Comment, "JN58KH<ES>IL18AB");
    EXPECT_EQ(spot.SpotTime, "1234");
    EXPECT_EQ(spot.TailField1, "");
    EXPECT_EQ(spot.TailField2, "");

    ExtractFields(line + " ab cdefg", WebColumns, spot);
    EXPECT_EQ(spot.TailField1, "ab");
    EXPECT_EQ(spot.TailField2, "cdefg");
}

TEST(ExtractFields, AnEmptyLineEmptiesEveryField) {
    Spot spot;
    ExtractFields(Columns({{1, "QX1AA"}, {13, "50313.0"}, {24, "QZ2BB"}, {37, "x"}, {72, "1234"}}), WebColumns, spot);
    // The Spot still holds the full line's values here, so a field that the empty line failed to
    // overwrite would show up below.
    ExtractFields("", WebColumns, spot);
    EXPECT_EQ(spot.Spotter, "");
    EXPECT_EQ(spot.FrequencyMHz, 0.0F);
    EXPECT_EQ(spot.DXCall, "");
    EXPECT_EQ(spot.Comment, "");
    EXPECT_EQ(spot.SpotTime, "");
}

TEST(ExtractFields, TelnetFieldsOverlapAndEachTakesTheSharedCharacters) {
    // The DX call begins at 19 inside the frequency range 10-21; the time at 65 inside
    // the comment range 33-67.
    const std::string line = Columns({{1, "DL1ABC:"}, {12, "50110.0"}, {19, "9A1ABC"}, {34, "JN58KH<ES>IM76AB"}, {65, "1246Z"}});
    Spot spot;
    ExtractFields(line, TelnetColumns, spot);
    EXPECT_EQ(spot.Spotter, "DL1ABC:");
    EXPECT_EQ(spot.FrequencyMHz, static_cast<float>(50110.09 / 1000)); // "50110.09A1" reads 50110.09 kHz
    EXPECT_EQ(spot.DXCall, "9A1ABC");
    // Columns 34-49 hold the locators, 50-64 the 15 blanks and 65-67 the first three digits of the
    // time. Blanks inside the field stay.
    EXPECT_EQ(spot.Comment, "JN58KH<ES>IM76AB" + std::string(15, ' ') + "124");
    EXPECT_EQ(spot.SpotTime, "1246");
    EXPECT_EQ(spot.TailField1, "");
}

TEST(ExtractFields, FrequencyWithoutANumberIsZero) {
    for (const char* frequency : {"abc", "", "   "}) {
        Spot spot;
        ExtractFields(Columns({{1, "QX1AA"}, {13, frequency}, {24, "QZ2BB"}}), WebColumns, spot);
        EXPECT_EQ(spot.FrequencyMHz, 0.0F) << frequency;
    }
}

TEST(ExtractFields, NonAsciiCommentsKeepTheColumns) {
    const std::string line =
        Columns({{1, "QX1AA"}, {13, "50313.0"}, {24, "QZ2BB"}, {37, "Grüße"}}) + std::string(30, ' ') + "1234";
    Spot spot;
    ExtractFields(line, WebColumns, spot);
    EXPECT_EQ(spot.Comment, "Grüße");
    // "Grüße" has five characters but seven bytes: counted in bytes, column 72 would fall two
    // places early and give "  12".
    EXPECT_EQ(spot.SpotTime, "1234");
}

TEST(FrequencyFieldMHz, KeepsSinglePrecisionAndInfinityBeyondIt) {
    EXPECT_EQ(FrequencyFieldMHz(" 144300.0"), 144.3F);
    // 1e300 fits a double, but even divided by 1000 it exceeds the largest float, about 3.4e38.
    EXPECT_EQ(FrequencyFieldMHz("1e300"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(FrequencyFieldMHz("-1e300"), -std::numeric_limits<float>::infinity());
}

} // namespace
} // namespace velkaro
