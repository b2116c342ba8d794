#include "sources/cluster_spot_line.h"

#include <gtest/gtest.h>

#include "analysis/spot_analyser.h"
#include "analysis/text.h"
#include "display/line_preparation.h"
#include "sources/feed_web_line.h"

namespace velkaro {
namespace {

using namespace std::chrono;

constexpr sys_seconds At1246 = sys_days{2026y / June / 14} + 12h + 46min + 5s;

TEST(ClusterSpotLine, LaysTheFieldsOutAsNodesDo) {
    struct Case {
        ClusterSpotFields Fields;
        std::string Line;
    };
    const std::vector<Case> cases = {
        {{"IK2ABC", "50110.0", "9A1XY", "JN65<ES>JN86", "1246"},
         "DX de IK2ABC:    50110.0  9A1XY        JN65<ES>JN86                   1246Z"},
        // Cut to their columns; the comment's columns count characters.
        {{"QX1ABCDEFG", "144300.0", "QZ2BB/P/MM/XYZ", "Grüße aus Köln, 73 de Ελλάδα und mehr", "0001"},
         "DX de QX1ABCDE: 144300.0  QZ2BB/P/MM/X Grüße aus Köln, 73 de Ελλάδα u 0001Z"},
        // Too long for its place: the next field moves on by a blank.
        {{"QX1ABCDE", "10368100.0", "QZ2BB", "", "2359"},
         "DX de QX1ABCDE: 10368100.0 QZ2BB                                      2359Z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClusterSpotLine(c.Fields), c.Line);
}

// A spot of the web page, written as a cluster line, reads as the page's line read.
TEST(ClusterSpotLine, AWebSpotReadsAsItsPageLineRead) {
    struct Case {
        std::string Spotter, DXCall, Comment;
        double KHz;
    };
    const std::vector<Case> cases = {
        {"QX1AA", "QZ2BB", "JN58KH<ES>IM78AB tnx fb", 50313.0},
        {"QX3CC", "QZ4DD", "JO40XY <ES> 59 \"loud\" & stable", 144300.0},
        {"QX5EE", "QZ6FF", "", 50110.0},
        {"QX7GG", "QZ8HH", "JN65 ms Grüße aus Köln 日本", 144370.0},
        {"SM5XYZ", "OH1ABC", "KP20 tr KP03", 70200.0},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> page = FeedWebLine({c.Spotter, c.KHz, c.DXCall, c.Comment, At1246});
        ASSERT_TRUE(page);
        const std::optional<std::string> line = ClusterLineOfWebLine(*page);
        ASSERT_TRUE(line) << *page;
        ASSERT_TRUE(IsTelnetSpotLine(*line)) << *line;

        SpotAnalyser web(WebColumns, "JO40AA");
        const bool webComputed = web.AnalyseSpotLine(DecodeWebLine(*page));
        SpotAnalyser telnet(TelnetColumns, "JO40AA");
        const bool telnetComputed = telnet.AnalyseSpotLine(PrepareLiveLine(*line));
        const Spot& want = web.CurrentSpot();
        const Spot& got = telnet.CurrentSpot();
        EXPECT_EQ(telnetComputed, webComputed) << *line;
        EXPECT_EQ(got.FrequencyMHz, want.FrequencyMHz) << *line;
        EXPECT_EQ(TrimSpaces(got.DXCall), TrimSpaces(want.DXCall)) << *line;
        EXPECT_EQ(TrimSpaces(got.SpotTime), TrimSpaces(want.SpotTime)) << *line;
        EXPECT_EQ(got.Locator1, want.Locator1) << *line;
        EXPECT_EQ(got.Locator2, want.Locator2) << *line;
        EXPECT_EQ(got.Mode, want.Mode) << *line;
        EXPECT_EQ(got.FarLocator, want.FarLocator) << *line;
        EXPECT_EQ(got.Muf, want.Muf) << *line;
    }
}

TEST(ClusterSpotLine, APageLineWithoutAFrequencyIsNoSpot) {
    for (const std::string page : {"", "   ", "No spots found for the filter", "QX1AA          0.0    QZ2BB"})
        EXPECT_EQ(ClusterLineOfWebLine(page), std::nullopt) << page;
}

} // namespace
} // namespace velkaro
