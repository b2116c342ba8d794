#include <QAction>
#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "analysis/text.h"
#include "program_fixture.h"
#include "tests/support/cluster_lines.h"
#include "ui/widget_look.h"

// The spots received recorded in the files of their days, and those files replayed.
namespace velkaro::testing {
namespace {

using namespace std::chrono_literals;

const QColor Yellow(255, 255, 0);
const std::string EsSpot = ClusterSpot("QX7TT", 50150.0, "QZ8UU", "JN11CK<ES>IO91VL 55", "2130Z");
const std::string MsSpot =
    ClusterSpot("QX3CC", 144300.0, "QZ4DD", "JO62 KP20 ms 26 pings", "2131Z") + " KP03";

class RecordingTest : public ProgramTest {
protected:
    void StartLoggedIn(const std::string& stored) {
        WriteBytes(SettingsFile(), stored);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitFor([&] { return BackgroundOf(Status()) == Yellow; }));
    }
    std::filesystem::path SpotsFolder() const { return Folder() / "spots"; }
    // The test's day, 2026-12-18.
    std::filesystem::path DayFile() const { return SpotsFolder() / "2026-12-18.txt"; }
    // Sends the spots and waits until the last one is shown.
    void Receive(const std::vector<std::string>& spots) {
        const std::int64_t before = program->LiveSpots().SpotCount();
        for (const std::string& spot : spots)
            node.Send(spot + "\r\n");
        ASSERT_TRUE(WaitFor([&] {
            return program->LiveSpots().SpotCount() == before + static_cast<std::int64_t>(spots.size());
        }));
    }
    void Replay(const std::filesystem::path& file) {
        chosenFile = QString::fromStdString(file.string());
        Window().ReplayFileAction().trigger();
        ASSERT_EQ(program->Mode(), SourceMode::File);
        ASSERT_TRUE(WaitFor([&] { return !program->Replay().Running(); }));
    }
    // What the tabs hold of each spot: its analysis and its arrival time.
    using Analysed = std::tuple<std::string, float, std::string, std::string, std::string, double,
                                std::chrono::sys_seconds>;
    std::vector<Analysed> LogSpots() {
        std::vector<Analysed> spots;
        for (std::size_t row = 0; row < program->Log().LineCount(0); ++row) {
            const LogLine& line = program->Log().Line(0, row);
            // A line of the page that is no spot is not recorded.
            if (line.Kind != LineKind::LiveSpot && line.Kind != LineKind::WebSpot) continue;
            if (!(line.Record().FrequencyMHz > 0)) continue;
            const Spot spot = line.Record();
            spots.emplace_back(std::string(TrimSpaces(spot.DXCall)), spot.FrequencyMHz, spot.Locator1,
                               spot.Locator2, spot.Mode, spot.Muf, line.ArrivalUtc);
        }
        return spots;
    }
};

// What a node sends is recorded as the session hands it on (the bells taken out), behind the
// time it came at; replayed, the file gives the tabs the same spots at the same times.
TEST_F(RecordingTest, TheSpotsOfALiveSessionAreRecordedAndReplayAsTheyCame) {
    StartLoggedIn(FirstRunFile());
    node.Send("To ALL de QX9ZZ: 6m open\r\n");
    Receive({EsSpot + "\a\a"});
    time.Advance(75s);
    Receive({MsSpot});
    EXPECT_EQ(FileBytes(DayFile()),
              "2026-12-18T21:30:00Z " + EsSpot + "\n" + "2026-12-18T21:31:15Z " + MsSpot + "\n");
    const std::vector<Analysed> live = LogSpots();
    ASSERT_EQ(live.size(), 2U);

    time.Advance(1h);
    Replay(DayFile());
    EXPECT_EQ(LogSpots(), live);
    // The replay is not recorded again.
    EXPECT_EQ(FileBytes(DayFile()),
              "2026-12-18T21:30:00Z " + EsSpot + "\n" + "2026-12-18T21:31:15Z " + MsSpot + "\n");
}

TEST_F(RecordingTest, TheSetupsRecordingPageTurnsItOffAndOnAndShowsTheFolder) {
    StartLoggedIn(FirstRunFile());
    RecordingGroup& group = Dialog().Recording();
    EXPECT_TRUE(group.RecordSpotsBox().isChecked()); // a file without the setting records
    EXPECT_NE(group.FolderLabel().text().toStdString().find(SpotsFolder().string()), std::string::npos)
        << group.FolderLabel().text().toStdString();

    group.RecordSpotsBox().click();
    EXPECT_NE(Settings().find("[Recording]\r\nRecordSpots=off\r\n"), std::string::npos) << Settings();
    Receive({EsSpot});
    EXPECT_FALSE(std::filesystem::exists(SpotsFolder()));

    group.RecordSpotsBox().click();
    Receive({MsSpot});
    EXPECT_EQ(FileBytes(DayFile()), "2026-12-18T21:30:00Z " + MsSpot + "\n");
    EXPECT_NE(Settings().find("[Recording]\r\nRecordSpots=on\r\n"), std::string::npos) << Settings();
}

TEST_F(RecordingTest, AStoredOffRecordsNothing) {
    StartLoggedIn(FirstRunFile() + "[Recording]\r\nRecordSpots=off\r\n");
    EXPECT_FALSE(Dialog().Recording().RecordSpotsBox().isChecked());
    Receive({EsSpot, MsSpot});
    EXPECT_FALSE(std::filesystem::exists(SpotsFolder()));
}

TEST_F(RecordingTest, AFolderThatTakesNoFilesIsToldOnceAndTheSpotsStillShow) {
    WriteBytes(SpotsFolder(), "a file where the folder should be");
    StartLoggedIn(FirstRunFile());
    Receive({EsSpot, MsSpot, EsSpot});
    ASSERT_TRUE(WaitFor([&] { return !presenter.Shown.empty(); }));
    Receive({MsSpot});
    ASSERT_EQ(presenter.Shown.size(), 1U);
    EXPECT_NE(presenter.Shown[0].Text.find("'" + SpotsFolder().string() + "'"), std::string::npos)
        << presenter.Shown[0].Text;
    EXPECT_EQ(LogSpots().size(), 4U);

    std::filesystem::remove(SpotsFolder());
    Receive({EsSpot});
    EXPECT_EQ(FileBytes(DayFile()), "2026-12-18T21:30:00Z " + EsSpot + "\n");
}

// The spots of a web page are recorded as cluster lines, which the file source reads into the
// same spots.
TEST_F(RecordingTest, WebSpotsAreRecordedAsClusterLinesThatReplayIntoTheSameSpots) {
    WriteBytes(SettingsFile(), FirstRunFile("!NOCALL!"));
    ASSERT_TRUE(Start());
    ASSERT_EQ(program->Mode(), SourceMode::Web);
    ASSERT_TRUE(WaitFor([&] { return !program->WebCycle().Running() && program->Log().LineCount(0) > 1; }));
    std::vector<Analysed> web = LogSpots();
    ASSERT_GT(web.size(), 1U);
    std::string recorded;
    for (const auto& day : std::filesystem::directory_iterator(SpotsFolder()))
        recorded += FileBytes(day.path());
    const std::filesystem::path all = Folder() / "recorded.txt";
    WriteBytes(all, recorded);

    Replay(all);
    // The page lists the newest first, the file the oldest.
    std::vector<Analysed> replayed = LogSpots();
    std::sort(web.begin(), web.end());
    std::sort(replayed.begin(), replayed.end());
    EXPECT_EQ(replayed, web);
}

// The pace chosen in the File menu is kept; the status line shows the time the replay has
// reached, and the lines come when the replay's clock reaches their times.
TEST_F(RecordingTest, APacedReplayShowsTheTimeItHasReached) {
    StartLoggedIn(FirstRunFile());
    Window().ReplaySpeedAction(ReplaySpeed::Times10).trigger();
    EXPECT_NE(Settings().find("[Recording]\r\nReplaySpeed=10\r\n"), std::string::npos) << Settings();
    const std::filesystem::path file = Folder() / "evening.txt";
    WriteBytes(file, "2026-06-14T12:46:05Z " + EsSpot + "\n2026-06-14T12:56:05Z " + MsSpot + "\n");
    chosenFile = QString::fromStdString(file.string());
    Window().ReplayFileAction().trigger();
    ASSERT_TRUE(WaitFor([&] { return program->LiveSpots().SpotCount() == 1; }));
    ASSERT_TRUE(WaitFor([&] {
        return StatusText() == " Replaying evening.txt at \u00d710: 12:46 UTC, 1 spot";
    })) << StatusText();
    time.Advance(30s);
    ASSERT_TRUE(WaitFor([&] {
        return StatusText() == " Replaying evening.txt at \u00d710: 12:51 UTC, 1 spot";
    })) << StatusText();
    EXPECT_EQ(program->LiveSpots().SpotCount(), 1);
    time.Advance(30s);
    ASSERT_TRUE(WaitFor([&] { return !program->Replay().Running(); }));
    EXPECT_EQ(StatusText(), " finished: 2 spots from evening.txt");

    // The next start replays at the pace kept.
    program.reset();
    ASSERT_TRUE(Start());
    EXPECT_EQ(program->Replay().Speed(), ReplaySpeed::Times10);
    EXPECT_TRUE(Window().ReplaySpeedAction(ReplaySpeed::Times10).isChecked());
}

} // namespace
} // namespace velkaro::testing
