#include "sources/spot_line_realignment.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "analysis/fields.h"
#include "analysis/spot.h"
#include "analysis/text.h"
#include "display/line_preparation.h"

namespace velkaro {
namespace {

// A spot line as DXSpider writes it: fields padded and cut by bytes (as printf does), the
// comment as wide as the user's set/width makes it.
std::string NodeLine(const std::string& comment, int width = 80, const std::string& tail = "") {
    const int commentBytes = 30 + width - 80;
    char line[300];
    std::snprintf(line, sizeof line, "DX de %-7.7s%11.1f  %-12.12s %-*.*s %s", "Q2XYZ:", 50419.0, "Q9LATA",
                  commentBytes, commentBytes, comment.c_str(), "2119Z");
    return line + tail;
}

TEST(RealignSpotLine, PutsEveryColumnWhereTheNodesBytesPutIt) {
    const struct {
        std::string Name;
        std::string Bytes;
        std::string Comment; // as it then stands in the comment's 30 columns
        std::string Tail;    // after the time
    } cases[] = {
        {"plain ASCII", NodeLine("JN45<ES>KN22 lat19"), "JN45<ES>KN22 lat19", ""},
        {"UTF-8 comment", NodeLine("díky über JN45<ES>KN22"), "díky über JN45<ES>KN22", ""},
        {"UTF-8 with the grid after the time", NodeLine("Grüße JN45<ES>KN22", 80, " JN45"),
         "Grüße JN45<ES>KN22", "JN45"},
        // 29 bytes and a "ü" of which the node's cut at 30 bytes keeps only the first byte.
        {"a character cut in half by the node", NodeLine("JN45<ES>KN22 tnx for the QSO ü"),
         "JN45<ES>KN22 tnx for the QSO", ""},
        {"set/width 100", NodeLine("JN45<ES>KN22 a comment that runs well past thirty bytes", 100, " JN45"),
         "JN45<ES>KN22 a comment that ru", "JN45"},
        {"set/width 100, UTF-8 cut inside a character at the 80-column end",
         NodeLine("JN45<ES>KN22 tnx díky über ünd more", 100), "JN45<ES>KN22 tnx díky über", ""},
        {"set/width 120", NodeLine("JN45<ES>KN22", 120, " JN45"), "JN45<ES>KN22", "JN45"},
    };
    for (const auto& c : cases) {
        const std::string line = RealignSpotLine(c.Bytes);
        ASSERT_TRUE(IsValidUtf8(line)) << c.Name;
        EXPECT_TRUE(line.starts_with("DX de Q2XYZ:     50419.0  Q9LATA       ")) << c.Name << "\n" << line;
        EXPECT_EQ(CharMid(line, 71, 5), "2119Z") << c.Name << "\n" << line;
        EXPECT_EQ(TrimSpaces(CharMid(line, 40, 30)), c.Comment) << c.Name << "\n" << line;
        EXPECT_EQ(CharCount(line), 75 + (c.Tail.empty() ? 0 : 1 + c.Tail.size())) << c.Name << "\n" << line;
        EXPECT_EQ(TrimSpaces(CharRest(line, 76)), c.Tail) << c.Name;

        Spot spot;
        ExtractFields(PrepareLiveLine(line), TelnetColumns, spot);
        EXPECT_EQ(spot.SpotTime, "2119") << c.Name;
        EXPECT_FLOAT_EQ(spot.FrequencyMHz, 50.419f) << c.Name;
    }
}

TEST(RealignSpotLine, MendsWhatCountingCharactersBreaks) {
    // Read as characters, two two-byte letters pull the time two columns left, and a wide
    // line's time is out of reach.
    const std::string utf8 = NodeLine("díky über JN45<ES>KN22");
    EXPECT_EQ(CharMid(DecodeBytes(utf8), 71, 5), "19Z");
    EXPECT_EQ(CharMid(RealignSpotLine(utf8), 71, 5), "2119Z");
    const std::string wide = NodeLine("JN45<ES>KN22", 100);
    EXPECT_EQ(CharMid(DecodeBytes(wide), 71, 5), "     ");
    EXPECT_EQ(CharMid(RealignSpotLine(wide), 71, 5), "2119Z");
}

TEST(RealignSpotLine, KeepsTheLineEndAndOnlyDecodesWhatNeedsNoMending) {
    const std::string utf8 = NodeLine("díky über JN45<ES>KN22");
    EXPECT_EQ(RealignSpotLine(utf8 + "\r\n"), RealignSpotLine(utf8) + "\r\n");
    EXPECT_EQ(RealignSpotLine(utf8 + "\n"), RealignSpotLine(utf8) + "\n");

    // Windows-1252 has one byte per character: decoded, it stands in its columns already.
    const std::string cp1252 = NodeLine("K\xF6ln JN45<ES>KN22") + "\r\n";
    EXPECT_EQ(RealignSpotLine(cp1252), DecodeBytes(cp1252));
    EXPECT_EQ(CharMid(RealignSpotLine(cp1252), 71, 5), "2119Z");

    for (const std::string& other :
         {std::string("To ALL de Q3ABC: díky über\r\n"), std::string("K\xF6ln\r\n"),
          std::string("DX de Q2XYZ:  50419.0 Q9LATA díky"), std::string("\r\n"), std::string()})
        EXPECT_EQ(RealignSpotLine(other), DecodeBytes(other)) << other;
}

} // namespace
} // namespace velkaro
