#include "sources/gap_fill.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velkaro {
namespace {

using namespace std::chrono;

sys_seconds At(unsigned day, int hours, int minutes, int seconds = 0) {
    return sys_days{2026y / December / day} + std::chrono::hours{hours} + std::chrono::minutes{minutes} +
           std::chrono::seconds{seconds};
}

TEST(IdentifySpotLine, ReadsTheSpotAndDatesItNearestToItsArrival) {
    const std::string line = FormatSpotLine("q2xyz", 50419.0, "Q9lata", "JN45<ES>KN22", "2359");
    const struct {
        std::string Name;
        sys_seconds Arrival;
        sys_seconds Time;
    } cases[] = {
        {"the same day", At(18, 23, 59, 40), At(18, 23, 59)},
        {"arrived after midnight", At(19, 0, 1), At(18, 23, 59)},
        {"the node's clock a little ahead", At(18, 23, 58, 30), At(18, 23, 59)},
        {"half a day before", At(18, 12, 0), At(18, 23, 59)},
    };
    for (const auto& c : cases) {
        const auto spot = IdentifySpotLine(line + "\r\n", c.Arrival);
        ASSERT_TRUE(spot) << c.Name;
        EXPECT_EQ(spot->Spotter, "Q2XYZ") << c.Name;
        EXPECT_EQ(spot->DXCall, "Q9LATA") << c.Name;
        EXPECT_DOUBLE_EQ(spot->FrequencyKHz, 50419.0) << c.Name;
        EXPECT_EQ(spot->TimeUtc, c.Time) << c.Name;
    }
    const auto early =
        IdentifySpotLine(FormatSpotLine("Q2XYZ", 50419.0, "Q9LATA", "", "0001"), At(18, 23, 59));
    ASSERT_TRUE(early);
    EXPECT_EQ(early->TimeUtc, At(19, 0, 1)); // the node's clock a little past midnight

    EXPECT_FALSE(IdentifySpotLine(FormatSpotLine("Q2XYZ", 50419.0, "Q9LATA", "", "21x9"), At(18, 0, 0)));
    EXPECT_FALSE(IdentifySpotLine(FormatSpotLine("Q2XYZ", 50419.0, "Q9LATA", "", "2560"), At(18, 0, 0)));
    EXPECT_FALSE(IdentifySpotLine("DX de Q2XYZ:     50419.0  Q9LATA", At(18, 0, 0)));
    EXPECT_FALSE(IdentifySpotLine("To ALL de Q3ABC: 6m open", At(18, 0, 0)));
}

TEST(SameSpot, NeedsSpotterCallMinuteAndFrequencyWithinAKilohertz) {
    const SpotIdentity spot{"Q2XYZ", "Q9LATA", 50419.0, At(18, 21, 19)};
    const struct {
        std::string Name;
        SpotIdentity Other;
        bool Same;
    } cases[] = {
        {"identical", spot, true},
        {"1 kHz up", {"Q2XYZ", "Q9LATA", 50420.0, At(18, 21, 19)}, true},
        {"0.9 kHz down", {"Q2XYZ", "Q9LATA", 50418.1, At(18, 21, 19)}, true},
        {"1.1 kHz up", {"Q2XYZ", "Q9LATA", 50420.1, At(18, 21, 19)}, false},
        {"a minute later", {"Q2XYZ", "Q9LATA", 50419.0, At(18, 21, 20)}, false},
        {"the next day", {"Q2XYZ", "Q9LATA", 50419.0, At(19, 21, 19)}, false},
        {"another spotter", {"Q2XYY", "Q9LATA", 50419.0, At(18, 21, 19)}, false},
        {"another DX call", {"Q2XYZ", "Q9LATB", 50419.0, At(18, 21, 19)}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameSpot(spot, c.Other), c.Same) << c.Name;
        EXPECT_EQ(SameSpot(c.Other, spot), c.Same) << c.Name;
    }
}

TEST(SpotsMissed, LeavesOutWhatWasShownAndGivesTheRestOldestFirst) {
    // A sh/dx answer after a drop at 21:10 and a reconnect at 21:25: newest first.
    const std::vector<std::string> answer = {
        "  50313.0 Q9AAA       18-Dec-2026 2124Z JN45<ES>KN22 new          <Q2XYZ>",
        "  50150.0 Q9BBB       18-Dec-2026 2120Z JO60<ES>JN53 same minute  <Q3XYZ>",
        "  50110.0 Q9CCC       18-Dec-2026 2120Z JO60<ES>JN53 repeated     <Q3XYZ>",
        "  50110.0 Q9CCC       18-Dec-2026 2120Z JO60<ES>JN53 first report <Q3XYZ>",
        "  50419.5 Q9LATA      18-Dec-2026 2109Z shown, 0.5 kHz off        <Q2XYZ>",
        "  50419.0 Q9LATA      18-Dec-2026 2105Z shown                     <Q2XYZ>",
        "  50200.0 Q9DDD       18-Dec-2026 2104Z missed before the drop    <Q4XYZ>",
        "  50200.0 Q9EEE       18-Dec-2026 1958Z before the connection     <Q4XYZ>",
    };
    std::vector<HistorySpot> history;
    for (const std::string& line : answer)
        history.push_back(*ParseHistoryLine(line));
    const std::vector<SpotIdentity> shown = {
        *IdentifySpotLine(FormatSpotLine("Q2XYZ", 50419.0, "Q9LATA", "", "2109"), At(18, 21, 9, 30)),
        *IdentifySpotLine(FormatSpotLine("Q2XYZ", 50419.0, "Q9LATA", "", "2105"), At(18, 21, 5, 10)),
        *IdentifySpotLine(FormatSpotLine("Q2XYZ", 50419.0, "Q9ZZZ", "", "2107"), At(18, 21, 7, 0)),
    };
    const sys_seconds loggedIn = At(18, 20, 2, 40);

    std::vector<std::string> filled;
    for (const HistorySpot& spot : SpotsMissed(history, shown, loggedIn))
        filled.push_back(spot.DXCall + " " + spot.Comment);
    EXPECT_EQ(filled,
              (std::vector<std::string>{"Q9DDD missed before the drop", "Q9CCC JO60<ES>JN53 first report",
                                        "Q9BBB JO60<ES>JN53 same minute", "Q9AAA JN45<ES>KN22 new"}));

    EXPECT_TRUE(SpotsMissed({}, shown, loggedIn).empty());
    EXPECT_EQ(SpotsMissed(history, {}, At(18, 21, 24, 59)).size(), 1U); // the minute counts whole
}

} // namespace
} // namespace velkaro
