#include "display/spot_log.h"

#include <gtest/gtest.h>

#include "display/spot_lines.h"
#include "tests/support/spot_log_text.h"

namespace velkaro {
namespace {

using testing::TabLines;

constexpr TabSet AllTabs{true, true, true, true};
constexpr TabSet AllOnly{true, false, false, false};
constexpr TabSet AllAndEs{true, false, false, true};

LogLine Line(const std::string& text, TabSet tabs) {
    return NoticeLine(text, tabs);
}

TEST(SpotLog, TheNewestLineStandsOnTopOfEveryTabItIsRoutedTo) {
    SpotLog log;
    log.AddNewest(Line("first", AllAndEs));
    log.AddNewest(Line("second", AllOnly));
    log.AddNewest(Line("third", AllTabs));
    EXPECT_EQ(TabLines(log, 0), (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_EQ(TabLines(log, 1), (std::vector<std::string>{"third"}));
    EXPECT_EQ(TabLines(log, 3), (std::vector<std::string>{"third", "first"}));
    EXPECT_EQ(TabText(log, 3), "third\nfirst\n");
}

TEST(SpotLog, ABlockReadsFromItsFirstLineDownAndAReplacementInPageOrder) {
    SpotLog log;
    log.AddNewest(Line("old", AllTabs));
    log.AddNewest(std::vector<LogLine>{Line("a", AllTabs), Line("b", AllTabs)});
    EXPECT_EQ(TabLines(log, 2), (std::vector<std::string>{"a", "b", "old"}));

    log.Replace({Line("p1", AllOnly), Line("p2", AllAndEs)});
    EXPECT_EQ(TabLines(log, 0), (std::vector<std::string>{"p1", "p2"}));
    EXPECT_EQ(TabLines(log, 2), std::vector<std::string>{});
    EXPECT_EQ(TabLines(log, 3), (std::vector<std::string>{"p2"}));
}

TEST(SpotLog, EachTabKeepsItsNewestLinesAndTellsWhatChanged) {
    SpotLog log(3);
    std::vector<SpotLog::Change> changes;
    log.AddListener([&](const SpotLog::Change& change) { changes.push_back(change); });
    log.AddNewest(Line("es", AllAndEs));
    for (int i = 0; i < 4; ++i)
        log.AddNewest(Line("hf" + std::to_string(i), AllOnly));
    // The Es tab still holds its line, which All has let go.
    EXPECT_EQ(TabLines(log, 0), (std::vector<std::string>{"hf3", "hf2", "hf1"}));
    EXPECT_EQ(TabLines(log, 3), (std::vector<std::string>{"es"}));
    ASSERT_EQ(changes.size(), 5U);
    EXPECT_EQ(changes[0].Added, (std::array<std::size_t, TabCount>{1, 0, 0, 1}));
    EXPECT_EQ(changes[3].Trimmed, (std::array<std::size_t, TabCount>{1, 0, 0, 0}));
    EXPECT_FALSE(changes[4].Replaced);

    log.Clear();
    EXPECT_TRUE(changes.back().Replaced);
    EXPECT_EQ(log.LineCount(0), 0U);
}

TEST(SpotLog, LineNumbersNameALineWhateverComesOnTop) {
    SpotLog log(2);
    log.AddNewest(Line("a", AllOnly));
    const std::uint64_t a = log.LineNumber(0, 0);
    log.AddNewest(Line("b", AllOnly));
    EXPECT_EQ(log.RowOf(0, a), 1U);
    EXPECT_EQ(ShownText(log.Line(0, *log.RowOf(0, a))), "a");
    log.AddNewest(Line("c", AllOnly)); // "a" goes at the bottom
    EXPECT_FALSE(log.RowOf(0, a).has_value());
    EXPECT_EQ(ShownText(log.Line(0, *log.RowOf(0, log.LineNumber(0, 1)))), "b");
}

TEST(SpotLog, TheBannerIsThePromptInBlueBetweenBlankLines) {
    SpotLog log;
    log.AddNewest(BannerLines("QX1ABC de QX9NODE >\r\n"));
    EXPECT_EQ(TabText(log, 2), "\n\n\nQX1ABC de QX9NODE >\n\n\n\n");
    EXPECT_EQ(ShownPieces(log.Line(3, 3)), (std::vector<Piece>{{"QX1ABC de QX9NODE >", BannerColour}}));
    EXPECT_EQ(log.Line(3, 3).Kind, LineKind::Banner);
}

} // namespace
} // namespace velkaro
