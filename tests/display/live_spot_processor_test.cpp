#include "display/live_spot_processor.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/cluster_lines.h"
#include "tests/support/spot_log_text.h"

namespace velkaro {
namespace {

using testing::ClusterSpot;
using testing::TabLines;

constexpr std::chrono::sys_seconds Arrival{std::chrono::seconds(1781440000)};

struct LiveFixture {
    int invalidCalls = 0;
    SpotLog log;
    SpotAnalyser analyser{TelnetColumns, "JO40AA", [this](std::string_view) { ++invalidCalls; }};
    LiveSpotProcessor live{log, analyser};
};

const std::string Es6m = ClusterSpot("DL1ABC", 50110.0, "EA7ABC", "JN58KH<ES>IM76AB tnx fb sig", "1246Z");
const std::string Es2m = ClusterSpot("OK1XYZ", 144300.0, "I5ABC", "JN79<ES>jn53 big sigs", "1253Z");
const std::string Hf = ClusterSpot("G4XYZ", 14025.0, "VK2ABC", "CW 599 tnx", "1300Z");

bool StartWith(const std::vector<std::string>& lines, const std::vector<std::string>& texts) {
    if (lines.size() != texts.size()) return false;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!lines[i].starts_with(texts[i])) return false;
    return true;
}

TEST(LiveSpotProcessor, PutsTheNewestSpotOnTopOfTheTabsItIsRoutedTo) {
    LiveFixture f;
    f.live.ProcessLiveSpot(Es6m + " JN58\r\n", Arrival);
    f.live.ProcessLiveSpot(Es2m + "\r\n", Arrival);
    f.live.ProcessLiveSpot(Hf + "\r\n", Arrival + std::chrono::seconds(5));

    // Shown without the prefix and the line end; the spotter's locator after the time is
    // beyond the 75 characters kept.
    const std::string es6m = Es6m.substr(6), es2m = Es2m.substr(6), hf = Hf.substr(6);
    EXPECT_TRUE(StartWith(TabLines(f.log, 0), {hf, es2m, es6m})) << TabText(f.log, 0);
    EXPECT_TRUE(StartWith(TabLines(f.log, 1), {es2m, es6m})) << TabText(f.log, 1);
    EXPECT_TRUE(StartWith(TabLines(f.log, 2), {es2m})) << TabText(f.log, 2);
    EXPECT_TRUE(StartWith(TabLines(f.log, 3), {es2m, es6m})) << TabText(f.log, 3);
    EXPECT_EQ(TabLines(f.log, 0)[2].substr(es6m.size()).find("MUF="), 4U);
    EXPECT_EQ(TabLines(f.log, 0)[0], hf);

    // Each line keeps what came and what it was found to be.
    const LogLine& top = f.log.Line(0, 0);
    EXPECT_EQ(top.Received(), Hf + "\r\n"); // as it came
    EXPECT_EQ(top.Record().DXCall, "VK2ABC");
    EXPECT_FLOAT_EQ(top.Record().FrequencyMHz, 14.025F);
    EXPECT_EQ(top.ArrivalUtc, Arrival + std::chrono::seconds(5));
    EXPECT_TRUE(f.log.Line(3, 1).EsPathComputed);
    EXPECT_EQ(f.live.SpotCount(), 3);
    EXPECT_EQ(f.analyser.CurrentSpot().FrequencyMHz, 0.0F);
}

TEST(LiveSpotProcessor, ALineWithoutThePrefixIsShownAsItIs) {
    LiveFixture f;
    const std::string piece = Es6m.substr(6) + " JN58 and a long tail";
    f.live.ProcessLiveSpot(piece, Arrival);
    EXPECT_EQ(ShownText(f.log.Line(0, 0)).substr(0, 75), piece.substr(0, 75));
    EXPECT_EQ(TabText(f.log, 0).find("tail"), std::string::npos);
}

TEST(LiveSpotProcessor, EsColumnsOfTheLastComputedSpotShowWhenTheOwnLocatorIsInvalid) {
    LiveFixture f;
    f.live.ProcessLiveSpot(Es6m + "\r\n", Arrival);
    const std::string computed = TabLines(f.log, 0)[0].substr(Es6m.size() - 6);
    ASSERT_NE(computed.find("MUF="), std::string::npos);

    f.analyser.SetOwnLocator("JO4");
    const std::string other = ClusterSpot("EA3QQ", 50150.0, "G4ABC", "JN11CK<ES>IO91VL 55 qsb", "1252Z");
    f.live.ProcessLiveSpot(other + "\r\n", Arrival);
    EXPECT_EQ(f.invalidCalls, 1);
    EXPECT_EQ(TabLines(f.log, 0),
              (std::vector<std::string>{other.substr(6) + computed, Es6m.substr(6) + computed}));
}

TEST(LiveSpotProcessor, ALineArrivingWhileOneIsHandledWaitsItsTurn) {
    LiveFixture f;
    f.log.AddListener([&, nested = false](const SpotLog::Change&) mutable {
        // As a message box would: while the first line is being shown, two more arrive.
        if (nested) return;
        nested = true;
        f.live.ProcessLiveSpot(Es2m, Arrival);
        f.live.ProcessLiveSpot(Hf, Arrival);
        EXPECT_EQ(f.log.LineCount(0), 1U); // not yet
    });
    f.live.ProcessLiveSpot(Es6m, Arrival);
    EXPECT_TRUE(StartWith(TabLines(f.log, 0), {Hf.substr(6), Es2m.substr(6), Es6m.substr(6)}));
    EXPECT_EQ(f.live.SpotCount(), 3);
}

TEST(LiveSpotProcessor, ALineThatCannotBeShownIsSkippedAndCounted) {
    LiveFixture f;
    int shown = 0;
    f.live.OnSpotShown = [&](const LogLine&) {
        if (++shown == 1) throw std::runtime_error("out of room");
    };
    f.live.ProcessLiveSpot(Es6m, Arrival);
    f.live.ProcessLiveSpot(Hf, Arrival);
    EXPECT_EQ(f.live.SpotCount(), 2);
    EXPECT_EQ(f.live.SkippedCount(), 1);
    EXPECT_EQ(shown, 2);
}

} // namespace
} // namespace velkaro
