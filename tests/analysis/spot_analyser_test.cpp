#include "analysis/spot_analyser.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velkaro {
namespace {

struct RecordingListener {
    SpotAnalyser::OwnLocatorInvalidHandler Handler() {
        return [this](std::string_view ownLocator) { calls.emplace_back(ownLocator); };
    }
    std::vector<std::string> calls;
};

// A prepared telnet line (prefix removed) with the given frequency and comment.
std::string TelnetLine(const std::string& frequency, const std::string& comment) {
    std::string line = "DL1ABC:  ";
    line += std::string(12 - frequency.size() - 3, ' ') + frequency + "  ";
    line.resize(20, ' ');
    line += "EA7ABC";
    line.resize(33, ' ');
    line += comment;
    line.resize(64, ' ');
    line += "1246Z";
    return line;
}

TEST(SpotAnalyser, RunsTheWholePipelineOnALine) {
    RecordingListener listener;
    SpotAnalyser analyser(TelnetColumns, "JO40AA", listener.Handler());
    EXPECT_TRUE(analyser.AnalyseSpotLine(TelnetLine("50313.0", "JN58KH<ES>IM78AB tnx")));
    const Spot& spot = analyser.CurrentSpot();
    EXPECT_EQ(spot.Spotter, "DL1ABC:");
    EXPECT_FLOAT_EQ(spot.FrequencyMHz, 50.313F);
    EXPECT_EQ(spot.DXCall, "EA7ABC");
    EXPECT_EQ(spot.SpotTime, "1246");
    EXPECT_EQ(spot.Mode, "ES");
    EXPECT_EQ(spot.MidLocator, "JN03UL");
    EXPECT_EQ(spot.FarLocator, "IM86IQ");
    EXPECT_NEAR(spot.Muf, 52.29, 0.005);
    EXPECT_TRUE(listener.calls.empty());
}

TEST(SpotAnalyser, EsResultsCarryOverUntilTheNextTwoLocatorSpot) {
    SpotAnalyser analyser(TelnetColumns, "JO40AA");
    ASSERT_TRUE(analyser.AnalyseSpotLine(TelnetLine("50313.0", "JN58KH<ES>IM78AB")));
    // This has to be a copy: the next line changes the analyser's current spot, and the old
    // results are compared with it.
    const Spot first = analyser.CurrentSpot();

    // The fields, locators and mode are renewed by this line, but one locator gives no path, so
    // the computed values stay those of the first spot.
    EXPECT_FALSE(analyser.AnalyseSpotLine(TelnetLine("144300.0", "JO62 ms")));
    const Spot& second = analyser.CurrentSpot();
    EXPECT_EQ(second.Locator1, "JO62??"); // one locator keeps its square form
    EXPECT_EQ(second.Locator2, "");
    EXPECT_EQ(second.Mode, "MS");
    EXPECT_FLOAT_EQ(second.FrequencyMHz, 144.3F);
    EXPECT_EQ(second.MidLocator, first.MidLocator);
    EXPECT_EQ(second.FarLocator, first.FarLocator);
    EXPECT_EQ(second.Muf, first.Muf);
    EXPECT_EQ(second.Fot, first.Fot);
    EXPECT_EQ(second.Azimuth, first.Azimuth);
    EXPECT_EQ(second.Elevation, first.Elevation);
    EXPECT_EQ(second.OwnMidDistance, first.OwnMidDistance);

    EXPECT_TRUE(analyser.AnalyseSpotLine(TelnetLine("50200.0", "JN58<ES>IL18")));
    EXPECT_EQ(analyser.CurrentSpot().Locator1, "JN58LL");
    EXPECT_EQ(analyser.CurrentSpot().Locator2, "IL18LL");
    EXPECT_EQ(analyser.CurrentSpot().Mode, "ES");
    EXPECT_NE(analyser.CurrentSpot().Muf, first.Muf);
}

TEST(SpotAnalyser, AnEmptyLineLeavesNothingToCompute) {
    SpotAnalyser analyser(TelnetColumns, "JO40AA");
    EXPECT_FALSE(analyser.AnalyseSpotLine(""));
    const Spot& spot = analyser.CurrentSpot();
    EXPECT_EQ(spot.Spotter, "");
    EXPECT_EQ(spot.Comment, "");
    EXPECT_EQ(spot.FrequencyMHz, 0.0F);
    EXPECT_EQ(spot.Locator1, "");
    EXPECT_EQ(spot.Locator2, "");
    EXPECT_EQ(spot.Mode, "??");
}

TEST(SpotAnalyser, AnInvalidOwnLocatorIsReportedForEveryTwoLocatorSpot) {
    RecordingListener listener;
    SpotAnalyser analyser(TelnetColumns, "JO40AA", listener.Handler());
    ASSERT_TRUE(analyser.AnalyseSpotLine(TelnetLine("50313.0", "JN58KH<ES>IM78AB")));
    const Spot before = analyser.CurrentSpot();

    analyser.SetOwnLocator("JS58KH");
    EXPECT_FALSE(analyser.AnalyseSpotLine(TelnetLine("50200.0", "JN58<ES>IL18")));
    EXPECT_FALSE(analyser.AnalyseSpotLine(TelnetLine("50200.0", "JO62 es"))); // one locator: no report
    EXPECT_FALSE(analyser.AnalyseSpotLine(TelnetLine("50100.0", "JN58<ES>IL18")));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"JS58KH", "JS58KH"}));

    analyser.AnalyseSpotLine(TelnetLine("50200.0", "JN58<ES>IL18"));
    EXPECT_EQ(analyser.CurrentSpot().Locator1, "JN58??");
    EXPECT_EQ(analyser.CurrentSpot().Locator2, "IL18??");
    EXPECT_EQ(analyser.CurrentSpot().Muf, before.Muf);
    EXPECT_EQ(analyser.CurrentSpot().MidLocator, before.MidLocator);
}

TEST(SpotAnalyser, TheColumnsSetCutTheLinesThatFollow) {
    SpotAnalyser analyser(TelnetColumns, "JO40AA");
    analyser.AnalyseSpotLine(TelnetLine("50313.0", "JN58KH<ES>IM78AB"));
    EXPECT_EQ(analyser.CurrentSpot().DXCall, "EA7ABC");
    analyser.SetColumns(WebColumns);
    EXPECT_EQ(&analyser.ActiveColumns(), &WebColumns);
    analyser.AnalyseSpotLine(TelnetLine("50313.0", "JN58KH<ES>IM78AB"));
    EXPECT_NE(analyser.CurrentSpot().DXCall, "EA7ABC");
}

} // namespace
} // namespace velkaro
