#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <QLineEdit>

#include "app/status_line.h"
#include "tests/app/program_fixture.h"
#include "tests/support/soak_probe.h"
#include "tests/support/soak_spots.h"
#include "tests/support/stream_feeder.h"
#include "ui/widget_look.h"

namespace velkaro::testing {

using namespace std::chrono_literals;

// The whole program against the local node and web server, with what a soak case reads
// back: the spot count the console shows, the spots in the panes, the status line.
//
// Every case also reports the largest gap of the event loop since it was warm. The tests
// only print it; built as bench/soak_gaps_bench (VELKARO_SOAK_GAP_BOUNDS) the cases also
// hold it to LargestGapBoundMs, a bound that depends on the machine's speed.
class SoakTest : public ProgramTest {
protected:
    // The resident size once the case is warm; the event loop's gaps count from here.
    std::int64_t WarmUp() {
        heartbeat.Restart();
        return ResidentBytes();
    }
    // The case's figures, with the largest gap since WarmUp.
    void Report(const std::string& name, std::int64_t warmBytes, std::int64_t endBytes,
                std::string more = {}) {
        const qint64 gap = heartbeat.LargestGapMs();
        more += (more.empty() ? "" : ", ") + std::string("largest event-loop gap ") + std::to_string(gap) +
                " ms (bound " + std::to_string(LargestGapBoundMs) + " ms)";
        PrintFigures(name, warmBytes, endBytes, more);
#if VELKARO_SOAK_GAP_BOUNDS
        EXPECT_LE(gap, LargestGapBoundMs) << name << ": the event loop stood still too long";
#endif
    }

    // Started with a stored call sign and logged in at the node: the status line is yellow,
    // and the width a DXSpider node is asked for after the login has reached the node (a node
    // that hangs up with a line still unread resets the connection, and what it sent is lost).
    void StartLoggedIn() {
        WriteBytes(SettingsFile(), FirstRunFile());
        ASSERT_TRUE(Start());
        ASSERT_TRUE(RunEventLoopUntil([&] { return BackgroundOf(Status()) == QColor(255, 255, 0); }));
        ASSERT_TRUE(RunEventLoopUntil([&] { return node.ReceivedLines().size() == 2; }));
    }

    TelnetConsole& Console() {
        return program->Console();
    }
    TelnetSettings NodeSettings() const {
        return {"DA0BCC", "127.0.0.1", node.PortText(), "DL1ABC"};
    }
    // The number of spot lines handed on, as the console shows it.
    std::int64_t SpotCount() {
        return Console().SpotCountField().text().toLongLong();
    }

    // The numbers of the soak spots in a tab, top to bottom.
    std::vector<int> MarksIn(int tab) {
        std::vector<int> marks;
        const SpotLog& log = program->Log();
        for (std::size_t row = 0; row < log.LineCount(tab); ++row) {
            const std::string text = ShownText(log.Line(tab, row));
            const std::size_t at = text.find('#');
            if (at != std::string::npos) marks.push_back(std::atoi(text.substr(at + 1, 7).c_str()));
        }
        return marks;
    }

    // Started in the web mode (the stored call sign "!NOCALL!") against this page address.
    void StartWeb(const QUrl& page) {
        WriteBytes(SettingsFile(), FirstRunFile("!NOCALL!"));
        ProgramEnvironment environment = Environment();
        environment.DefaultFeedUrl = page.toString().toStdString();
        ProgramHooks hooks;
        hooks.Presenter = &presenter;
        hooks.EndProgram = [this] { ++endCount; };
        hooks.Urls = &urls;
        hooks.NotificationBus = notificationBus;
        hooks.PlayAlertSound = [this] { ++alertSounds; };
        std::ostringstream out;
        program =
            StartVelkaro({"--home", Folder().string()}, environment, FolderPlaces{}, hooks, out, out).Started;
        ASSERT_TRUE(program);
        ASSERT_EQ(program->Mode(), SourceMode::Web);
    }
    bool RefreshDone() {
        return !program->WebCycle().Running();
    }

    // Spots first to last, fed to the node's connection a few at a time.
    StreamFeeder::Source SpotSource(int first, int last) {
        return [next = first, last]() mutable {
            std::string piece;
            for (int i = 0; i < 64 && next <= last; ++i)
                piece += SoakSpot(next++);
            return piece;
        };
    }

    Heartbeat heartbeat;
};

// The numbers from first to last, in order.
inline std::vector<int> Numbers(int first, int last) {
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

// Whether soak spot n goes to the tab: the short-wave spots go to "All" alone.
inline bool SoakSpotInTab(int n, int tab) {
    return tab == 0 || n % 5 != 4;
}

// A tab holds the newest spots first, each spot routed to it once, none left out: from
// newest down, as far as the pane keeps them (at least atLeast lines of spots).
inline ::testing::AssertionResult NewestFirstWithoutGaps(const std::vector<int>& marks, int tab, int newest,
                                                         std::size_t atLeast) {
    if (marks.size() < atLeast)
        return ::testing::AssertionFailure() << "only " << marks.size() << " spots, expected " << atLeast;
    int expected = newest + 1;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        do
            --expected;
        while (!SoakSpotInTab(expected, tab));
        if (marks[i] != expected)
            return ::testing::AssertionFailure()
                   << "line " << i << " shows spot " << marks[i] << ", expected " << expected;
    }
    return ::testing::AssertionSuccess();
}

} // namespace velkaro::testing
