#include "sources/feed_web_line.h"

#include <cmath>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/spot_analyser.h"
#include "analysis/text.h"
#include "display/line_preparation.h"
#include "sources/web_page.h"
#include "tests/support/http_test_server.h"

namespace velkaro {
namespace {

using namespace std::chrono;

constexpr sys_seconds At1246 = sys_days{2024y / June / 15} + 12h + 46min + 7s;

// The spot as the web path reads the line: decoded, then cut by the web columns.
Spot ReadBack(const std::string& line) {
    SpotAnalyser analyser(WebColumns, "JO40AA");
    analyser.AnalyseSpotLine(DecodeWebLine(line));
    return analyser.CurrentSpot();
}

std::string Line(std::string_view comment, std::string_view spotter = "QX1AA",
                 std::string_view dxCall = "QZ2BB") {
    const std::optional<std::string> line = FeedWebLine({spotter, 50313.0, dxCall, comment, At1246});
    EXPECT_TRUE(line) << comment;
    return line.value_or("");
}

TEST(FeedWebLine, IsTheLineThePageShowedForTheSpot) {
    // The first line of the hand-written page, up to its time (a feed has no tail fields).
    const std::string pageLine = SplitWebLines(StripTags(FixtureBytes("web/spots.html").toStdString()))[0];
    const std::optional<std::string> line =
        FeedWebLine({"QX1AA", 50313.0, "QZ2BB", "JN58KH<ES>IM78AB tnx fb", At1246});
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, pageLine.substr(0, pageLine.find("1246") + 4));
}

TEST(FeedWebLine, TheWebColumnsReadTheFieldsBack) {
    const struct {
        std::string Spotter, DXCall, Comment;
        double KHz;
        std::string WantSpotter, WantDXCall, WantComment;
        float WantMHz;
        std::string Locator1, Locator2, Mode;
    } cases[] = {
        {"QX1AA", "QZ2BB", "JN58KH<ES>IM78AB tnx fb", 50313.0, "QX1AA", "QZ2BB", "JN58KH<ES>IM78AB tnx fb",
         50.313F, "JN58KH", "IM78AB", "ES"},
        {"QX3CC", "QZ4DD", "JO40XY <ES> 59 \"loud\" & stable", 144300.0, "QX3CC", "QZ4DD",
         "JO40XY <ES> 59 \"loud\" & stable", 144.3F, "JO40XY", "", "ES"},
        {"QX5EE", "QZ6FF", "", 50110.0, "QX5EE", "QZ6FF", "", 50.11F, "", "", "??"},
        // Columns count characters, so a comment in any script keeps them.
        {"QX7GG", "QZ8HH", "Grüße aus Köln, Ελλάδα 73 日本", 28074.5, "QX7GG", "QZ8HH",
         "Grüße aus Köln, Ελλάδα 73 日本", 28.0745F, "", "", "??"},
        // Each field is cut to its column.
        {"EA8/QX1ABC/P", "QZ2BBB/MM/P1", "JN58KH<ES>IM78AB and a comment far too long for its column",
         50313.0, "EA8/QX1ABC/", "QZ2BBB/MM/P1", "JN58KH<ES>IM78AB and a comment far", 50.313F, "JN58KH",
         "IM78AB", "ES"},
        // What the page could not show.
        {" QX1AA ", "QZ2BB\t", "  30\xC2\xB0 elev\tJN58KH\n<ES>\rIM78AB  ", 50313.0, "QX1AA", "QZ2BB",
         "30 elev JN58KH <ES> IM78AB", 50.313F, "JN58KH", "IM78AB", "ES"},
        {"QX1AA", "QZ2BB", "&lt;ES&gt; stays &amp;amp; goes &quot;x&quot;", 50313.0, "QX1AA", "QZ2BB",
         "&lt;ES&gt; stays & goes \"x\"", 50.313F, "", "", "??"},
        // The decoding shifts a line holding "<>" by six after character 65: the comment
        // keeps its first 29 characters, wherever the "<>" stood in them.
        {"QX1AA", "QZ2BB", "JN58KH<>IM78AB <ES> 59 thanks for the qso", 50313.0, "QX1AA", "QZ2BB",
         "JN58KH<>IM78AB <ES> 59 thanks", 50.313F, "JN58KH", "IM78AB", "ES"},
        {"QX1AA", "QZ2BB", "JN58KH<ES>IM78AB 59 thanks fo<>r the qso", 50313.0, "QX1AA", "QZ2BB",
         "JN58KH<ES>IM78AB 59 thanks fo", 50.313F, "JN58KH", "IM78AB", "ES"},
        // So many escaped characters that the page's decoding would stop before the last.
        {"QX1AA", "QZ2BB", "\"\"\"\"\"\"\"\" &&&&&&&& JN58KH<ES>IM78AB", 50313.0, "QX1AA", "QZ2BB",
         "\"\"\"\"\"\"\"\" &&&&&&&& JN58KH<ES>IM78AB", 50.313F, "JN58KH", "IM78AB", "ES"},
        {"QX1AA", "QZ2BB", "&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&<ES>", 122250000.0, "QX1AA", "QZ2BB",
         "&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&<ES>", 122250.0F, "", "", "ES"},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> line = FeedWebLine({c.Spotter, c.KHz, c.DXCall, c.Comment, At1246});
        ASSERT_TRUE(line) << c.Comment;
        const Spot spot = ReadBack(*line);
        EXPECT_EQ(spot.Spotter, c.WantSpotter) << *line;
        EXPECT_FLOAT_EQ(spot.FrequencyMHz, c.WantMHz) << *line;
        EXPECT_EQ(spot.DXCall, c.WantDXCall) << *line;
        EXPECT_EQ(spot.Comment, c.WantComment) << *line;
        EXPECT_EQ(spot.SpotTime, "1246") << *line;
        EXPECT_EQ(spot.Locator1, c.Locator1) << *line;
        EXPECT_EQ(spot.Locator2, c.Locator2) << *line;
        EXPECT_EQ(spot.Mode, c.Mode) << *line;
        EXPECT_EQ(spot.TailField1, "") << *line;
    }
}

TEST(FeedWebLine, EscapesTheCharactersAsThePageDid) {
    const std::string line = Line("JO40XY <ES> 59 \"loud\" & stable");
    EXPECT_THAT(line, ::testing::HasSubstr("JO40XY &lt;ES&gt; 59 &quot;loud&quot; &amp; stable"));
    // Text that reads as an entity is kept from being decoded.
    EXPECT_THAT(Line("a &lt; b"), ::testing::HasSubstr("a &amp;lt; b"));
}

TEST(FeedWebLine, FrequencyInKiloHertzWithOneDecimalWhereItFits) {
    const struct {
        double KHz;
        std::string Text;
    } cases[] = {{50313.0, "50313.0"},
                 {50313.06, "50313.1"},
                 {7010.0, "7010.0"},
                 {10489550.5, "10489550.5"},
                 {122250000.0, "122250000"}};
    for (const auto& c : cases) {
        const std::optional<std::string> line = FeedWebLine({"QX1AA", c.KHz, "QZ2BB", "", At1246});
        ASSERT_TRUE(line) << c.KHz;
        EXPECT_EQ(TrimSpaces(CutField(*line, ColumnOf(WebColumns, Field::Frequency))), c.Text);
    }
}

TEST(FeedWebLine, RefusesASpotItCannotShow) {
    const struct {
        std::string Spotter, DXCall;
        double KHz;
    } cases[] = {
        {"", "QZ2BB", 50313.0},   {"   ", "QZ2BB", 50313.0},    {"QX1AA", "", 50313.0},
        {"QX1AA", "\t", 50313.0}, {"QX1AA", "QZ2BB", 0.0},      {"QX1AA", "QZ2BB", -50313.0},
        {"QX1AA", "QZ2BB", NAN},  {"QX1AA", "QZ2BB", INFINITY}, {"QX1AA", "QZ2BB", 1e12},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(FeedWebLine({c.Spotter, c.KHz, c.DXCall, "JN58KH<ES>IM78AB", At1246}))
            << c.Spotter << "|" << c.DXCall << "|" << c.KHz;
}

TEST(TimeHhmm, HoursAndMinutesOfTheDayInUtc) {
    EXPECT_EQ(TimeHhmm(At1246), "1246");
    EXPECT_EQ(TimeHhmm(sys_days{2024y / June / 15}), "0000");
    EXPECT_EQ(TimeHhmm(sys_days{2024y / June / 15} + 23h + 59min + 59s), "2359");
    EXPECT_EQ(TimeHhmm(sys_days{1969y / December / 31} + 7h + 5min), "0705"); // before the epoch
}

// Comments made of what the page escapes and the letters of its entities, in any order:
// the decoded line always holds the columns, and a comment the page can show comes back.
TEST(FeedWebLine, AnyCommentKeepsTheColumns) {
    const std::string alphabet = "&<>\";altgmpqou x";
    std::mt19937 random(17);
    for (int round = 0; round < 3000; ++round) {
        std::string comment;
        const int length = static_cast<int>(random() % 45);
        for (int i = 0; i < length; ++i)
            comment += alphabet[random() % alphabet.size()];
        const std::string line = Line(comment);
        const std::string decoded = DecodeWebLine(line);
        const Spot spot = ReadBack(line);
        ASSERT_EQ(CharCount(decoded), 75U) << comment << "\n" << line;
        ASSERT_EQ(spot.SpotTime, "1246") << comment;
        ASSERT_EQ(spot.DXCall, "QZ2BB") << comment;
        const bool showable = comment.find("&amp;") == std::string::npos &&
                              comment.find("&quot;") == std::string::npos &&
                              comment.find("<>") == std::string::npos;
        if (showable) {
            ASSERT_EQ(spot.Comment, TrimSpaces(CharLeft(TrimSpaces(comment), 34))) << comment << "\n" << line;
        }
    }
}

} // namespace
} // namespace velkaro
