/*
 * Live cluster lines go one at a time through a processor wired to in-memory panes, an analyser
 * and a label, and the tests read back what the shown panes hold. Each call trims the text, routes
 * it to tabs by frequency and mode, puts it above the older lines and publishes at once. The
 * analyser keeps state between calls, so the order of spots matters: computed columns can outlive
 * the spot they came from.
 */
#include "display/live_spot_processor.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/memory_label.h"
#include "display/memory_tab_panes.h"
#include "support/cluster_lines.h"

namespace velkaro {
namespace {

using testing::ClusterSpot;

class CountingListener : public AnalysisListener {
public:
    void OwnLocatorInvalid(std::string_view) override { ++calls; }
    int calls = 0;
};

std::vector<std::string> Lines(const MemoryPane& pane) {
    std::vector<std::string> lines;
    const std::string& text = pane.Text();
    // A line end that closes the text adds no empty entry, so "a\r\n" gives one line. Text behind
    // the last line end is still kept, because substr clips the oversized length when find returns
    // npos.
    for (std::size_t start = 0; start < text.size();) {
        const auto end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

// Members are built in this order, so the panes, label and listener exist before the analyser and
// processor that are handed them.
struct LiveFixture {
    MemoryTabPanes panes;
    MemoryLabel activity;
    CountingListener listener;
    SpotAnalyser analyser{TelnetColumns, "JO40AA", &listener};
    LiveSpotProcessor live{panes, analyser, activity};
};

const std::string Es6m = ClusterSpot("DL1ABC", 50110.0, "EA7ABC", "JN58KH<ES>IM76AB tnx fb sig", "1246Z");
const std::string Es2m = ClusterSpot("OK1XYZ", 144300.0, "I5ABC", "JN79<ES>jn53 big sigs", "1253Z");
const std::string Hf = ClusterSpot("G4XYZ", 14025.0, "VK2ABC", "CW 599 tnx", "1300Z");

TEST(LiveSpotProcessor, PutsTheNewestSpotOnTopOfTheTabsItIsRoutedTo) {
    LiveFixture f;
    f.live.ProcessLiveSpot(Es6m + " JN58\r\n");
    f.live.ProcessLiveSpot(Es2m + "\r\n");
    f.live.ProcessLiveSpot(Hf + "\r\n");

    // Shown without the prefix and the line end; the spotter's locator after the time is
    // beyond the 75 characters kept.
    const std::string es6m = Es6m.substr(6), es2m = Es2m.substr(6), hf = Hf.substr(6);
    auto starts = [](const std::vector<std::string>& lines, const std::vector<std::string>& texts) {
        if (lines.size() != texts.size())
            return false;
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (!lines[i].starts_with(texts[i]))
                return false;
        return true;
    };
    // 50.11 MHz goes to tabs 0, 1 and 3, 144.3 MHz to all four and 14.025 MHz to tab 0 alone. The
    // comparison stops at the end of the text because Es spots carry computed columns behind it.
    EXPECT_TRUE(starts(Lines(f.panes.Shown(0)), {hf, es2m, es6m})) << f.panes.Shown(0).Text();
    EXPECT_TRUE(starts(Lines(f.panes.Shown(1)), {es2m, es6m})) << f.panes.Shown(1).Text();
    EXPECT_TRUE(starts(Lines(f.panes.Shown(2)), {es2m})) << f.panes.Shown(2).Text();
    EXPECT_TRUE(starts(Lines(f.panes.Shown(3)), {es2m, es6m})) << f.panes.Shown(3).Text();
    EXPECT_EQ(Lines(f.panes.Shown(0))[2].substr(es6m.size()).find("MUF="), 4U);
    EXPECT_EQ(Lines(f.panes.Shown(0))[0], hf);

    EXPECT_EQ(f.panes.PublishCount(), 3); // each spot published on its own
    EXPECT_EQ(f.activity.Caption(), "CALCULATING");
    // Frequency zero shows that the current spot is reset after it has been displayed.
    EXPECT_EQ(f.analyser.CurrentSpot().FrequencyMHz, 0.0F);
}

TEST(LiveSpotProcessor, ALineWithoutThePrefixIsShownAsItIs) {
    LiveFixture f;
    const std::string piece = Es6m.substr(6) + " JN58 and a long tail";
    f.live.ProcessLiveSpot(piece);
    EXPECT_TRUE(f.panes.Shown(0).Text().starts_with(piece.substr(0, 75))) << f.panes.Shown(0).Text();
    EXPECT_EQ(f.panes.Shown(0).Text().find("tail"), std::string::npos);
}

TEST(LiveSpotProcessor, EsColumnsOfTheLastComputedSpotShowWhenTheOwnLocatorIsInvalid) {
    LiveFixture f;
    f.live.ProcessLiveSpot(Es6m + "\r\n");
    // Es6m.size() - 6 is the length of the text shown without its prefix, which leaves just the
    // computed columns.
    const std::string computed = Lines(f.panes.Shown(0))[0].substr(Es6m.size() - 6);
    ASSERT_NE(computed.find("MUF="), std::string::npos);

    // Three characters are too few for a locator, so the next analysis reports it to the listener
    // and computes no new columns.
    f.analyser.SetOwnLocator("JO4");
    const std::string other = ClusterSpot("EA3QQ", 50150.0, "G4ABC", "JN11CK<ES>IO91VL 55 qsb", "1252Z");
    f.live.ProcessLiveSpot(other + "\r\n");
    EXPECT_EQ(f.listener.calls, 1);
    const std::vector<std::string> lines = Lines(f.panes.Shown(0));
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0], other.substr(6) + computed); // the columns of the spot before
    EXPECT_EQ(lines[1], Es6m.substr(6) + computed);
}

} // namespace
} // namespace velkaro
