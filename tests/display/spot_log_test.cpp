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

TEST(LogLine, GivesBackTheLineTheSpotAndTheSquareItWasGiven) {
    Spot full;
    full.Spotter = "DL1ABC";
    full.FrequencyMHz = 50.150F;
    full.DXCall = "EA7XYZ";
    full.Comment = "JO40AA<ES>IM76HM 559 tnx";
    full.SpotTime = "1234Z";
    full.TailField1 = "JO40";
    full.TailField2 = "x";
    full.RestText = " 559 tnx";
    full.Locator1 = "JO40AA";
    full.Locator2 = "IM76HM";
    full.Mode = "ES";
    full.MidLocator = "JN07RU";
    full.FarLocator = "IM76HM";
    full.Azimuth = 221.5;
    full.Elevation = 3.25;
    full.OwnMidDistance = 1012.0;
    full.CriticalFrequency = 7.5;
    full.Muf = 61.0;
    full.Fot = 51.85;
    Spot gaps; // empty texts between full ones
    gaps.DXCall = "OH2ZZ";
    gaps.Locator1 = "KP20";
    gaps.Mode = "??";
    gaps.FarLocator = "KP20LE";
    const struct {
        std::string Received;
        Spot Record;
        std::string OwnSquare;
    } cases[] = {
        {"DX de DL1ABC:    50150.0  EA7XYZ       JO40AA<ES>IM76HM 559 tnx      1234Z JO40\r\n", full, "JO40"},
        {"DX de QX1AA:     50110.0  OH2ZZ        KP20                          0815Z\r\n", gaps, "JN58"},
        {"Sorry - no Es-spots found !", Spot{}, ""},
        {"", Spot{}, ""},
        {std::string(300, 'w'), full, "JO40"}, // too long to be held inside the line
    };
    for (const auto& c : cases) {
        LogLine line;
        line.SetTexts(std::string(200, 'r')); // what the line held before goes
        line.SetTexts(c.Received, c.Record, c.OwnSquare);
        EXPECT_EQ(line.Received(), c.Received);
        EXPECT_EQ(line.OwnSquare(), c.OwnSquare);
        EXPECT_TRUE(line.Record() == c.Record) << c.Received;
        const LogLine copy = line;
        EXPECT_TRUE(copy.Record() == c.Record) << c.Received;
        EXPECT_EQ(copy.Received(), c.Received);
    }
    EXPECT_TRUE(LogLine{}.Record() == Spot{});
    EXPECT_EQ(NoticeLine("a notice", AllTabs).Received(), "a notice");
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
