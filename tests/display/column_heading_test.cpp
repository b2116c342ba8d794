#include "display/column_heading.h"

#include <chrono>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "display/palette.h"
#include "display/spot_lines.h"

namespace velkaro {
namespace {

using namespace std::chrono;

constexpr sys_seconds Arrival = sys_days{2026y / June / 15} + 12h + 52min;

struct Title {
    std::string_view Word;
    std::string Under; // the text in the line that the title must stand over
    bool RightAligned = false;
};

// Every title starts (or, right-aligned, ends) where its field does in a shown Es line.
void ExpectAligned(std::string_view heading, const std::string& line, const std::vector<Title>& titles) {
    for (const Title& title : titles) {
        const std::size_t word = heading.find(title.Word);
        const std::size_t field = line.find(title.Under);
        ASSERT_NE(word, std::string::npos) << title.Word;
        ASSERT_NE(field, std::string::npos) << title.Under << " in " << line;
        if (title.RightAligned)
            EXPECT_EQ(word + title.Word.size(), field + title.Under.size()) << title.Word << "\n"
                                                                            << heading << "\n"
                                                                            << line;
        else
            EXPECT_EQ(word, field) << title.Word << "\n" << heading << "\n" << line;
    }
}

TEST(ColumnHeading, StandsOverTheFieldsOfATelnetLine) {
    SpotAnalyser analyser(TelnetColumns, "JO62QM");
    const std::string line = ShownText(LiveSpotLine(
        analyser, "DX de QX7TT:     50150.0  QZ8UU        JN11CK<ES>IO91VL 55            1252Z", Arrival));
    ExpectAligned(ColumnHeading(TelnetColumns), line,
                  {{"Spotter", "QX7TT"},
                   {"kHz", "50150.0", true},
                   {"DX", "QZ8UU"},
                   {"Comment", "JN11CK"},
                   {"UTC", "1252Z"},
                   {"MUF @ square", "MUF="},
                   {"FOT", "FOT="},
                   {"far", "IM59"},
                   {"AZ", "AZ="},
                   {"EL", "EL="}});
}

TEST(ColumnHeading, StandsOverTheFieldsOfAWebLine) {
    SpotAnalyser analyser(WebColumns, "JO62QM");
    const std::string line = ShownText(WebSpotLine(
        analyser, "QX1AA       50150.0    QZ2BB        JN11CK&lt;ES&gt;IO91VL 55                1252",
        Arrival));
    ExpectAligned(ColumnHeading(WebColumns), line,
                  {{"Spotter", "QX1AA"},
                   {"kHz", "50150.0"},
                   {"DX", "QZ2BB"},
                   {"Comment", "JN11CK"},
                   {"UTC", "1252"},
                   {"MUF @ square", "MUF="},
                   {"FOT", "FOT="},
                   {"far", "IM59"},
                   {"AZ", "AZ="},
                   {"EL", "EL="}});
}

double RelativeLuminance(Colour colour) {
    const auto channel = [](std::uint8_t value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.Red) + 0.7152 * channel(colour.Green) + 0.0722 * channel(colour.Blue);
}

// The dim colour stays readable on the white ground and still stands apart from the black text.
TEST(DimColour, IsAReadableGreyOnWhite) {
    const double contrast = 1.05 / (RelativeLuminance(DimColour) + 0.05);
    EXPECT_GE(contrast, 4.5);
    EXPECT_LE(contrast, 7.0);
    EXPECT_TRUE(DimColour.Red == DimColour.Green && DimColour.Green == DimColour.Blue);
}

} // namespace
} // namespace velkaro
