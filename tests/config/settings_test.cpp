#include "config/settings.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace velkaro {
namespace {

// The values go by position: version, Telnet call, host and port, then the locator offered as
// preset in the prompt. The version must match FirstRunFile, since it decides whether a file
// counts as outdated.
SettingsDefaults TestDefaults() {
    return {"1.30", "DA0BCC", "node.test", "7300", "JN58KH", "", "QX9Z"};
}

// Each section ends with an empty line, so a further section can be appended directly, as the
// tests do with StoredPosition.
const std::string FirstRunFile =
    "[Version]\r\nVersion=1.30\r\n\r\n"
    "[Call]\r\nOwnCall=DL1ABC\r\n\r\n"
    "[Locator]\r\nOwnLocator=JO62QM\r\n\r\n"
    "[Telnet]\r\nTelnet_Call=DA0BCC\r\nTelnet_Host=node.test\r\nTelnet_Port=7300\r\n\r\n"
    "[AutoUpdateCheck]\r\nUpdateCheck=on\r\n\r\n";
// The last section has no empty line after it, which is how SavePosition leaves the file.
const std::string StoredPosition = "[Position]\r\nLeft=2160\r\nTop=1440\r\nSSTAB=2\r\n";

class SettingsFileTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return folder_ / "velkaro.ini"; }
    SettingsStore Store() const { return SettingsStore(File(), TestDefaults()); }

    TempFolder folder_;
};

TEST_F(SettingsFileTest, FirstRunWritesTheFileInItsLayout) {
    Settings settings;
    EXPECT_FALSE(Store().LoadSettings(settings)); // no file yet
    EXPECT_FALSE(Store().CreateSettingsFile(settings, "DL1ABC", "JO62QM"));
    EXPECT_EQ(FileBytes(File()), FirstRunFile); // no Position section yet

    EXPECT_DOUBLE_EQ(settings.SettingsVersionValue, 1.3);
    EXPECT_EQ(settings.OwnCall, "DL1ABC");
    EXPECT_EQ(settings.OwnLocator, "JO62QM");
    EXPECT_EQ(settings.TelnetCall, "DA0BCC");
    EXPECT_EQ(settings.TelnetHost, "node.test");
    EXPECT_EQ(settings.TelnetPort, "7300");
    EXPECT_EQ(settings.UpdateCheck, "on");
    EXPECT_EQ(settings.Left, "");
    EXPECT_EQ(settings.Top, "");
    EXPECT_EQ(settings.SelectedTab, "0");

    // The first exit adds the position.
    EXPECT_FALSE(Store().SavePosition(WindowPosition{2160, 1440, 2, false}));
    EXPECT_EQ(FileBytes(File()), FirstRunFile + StoredPosition);
}

TEST_F(SettingsFileTest, SecondStartReadsTheFile) {
    WriteBytes(File(), FirstRunFile + StoredPosition);
    Settings settings;
    EXPECT_TRUE(Store().LoadSettings(settings));
    EXPECT_EQ(settings.OwnCall, "DL1ABC");
    EXPECT_EQ(settings.OwnLocator, "JO62QM");
    EXPECT_EQ(settings.TelnetHost, "node.test");
    EXPECT_EQ(settings.Left, "2160");
    EXPECT_EQ(settings.Top, "1440");
    EXPECT_EQ(settings.SelectedTab, "2");
    EXPECT_EQ(FileBytes(File()), FirstRunFile + StoredPosition);

    const StoredPlacement placement = StoredPlacementOf(settings);
    ASSERT_TRUE(placement.TopLeft);
    EXPECT_EQ(placement.TopLeft->Left, 2160);
    EXPECT_EQ(placement.TopLeft->Top, 1440);
    EXPECT_EQ(placement.Tab, 2);
}

TEST_F(SettingsFileTest, AnOutdatedFileIsReadButMustBeMadeAnew) {
    for (const char* version : {"Version=1.29\r\n", "", "Version=abc\r\n"}) {
        WriteBytes(File(), std::string("[Version]\r\n") + version +
                               "[Call]\r\nOwnCall=!nocall!\r\n[Extra]\r\nKeep=me\r\n" + StoredPosition);
        Settings settings;
        EXPECT_FALSE(Store().LoadSettings(settings)) << version;
        // The old call sign is there for the questions: a reserved one is not asked for again.
        EXPECT_EQ(settings.OwnCall, "!NOCALL!") << version;
        EXPECT_FALSE(Store().CreateSettingsFile(settings, "DL1ABC", "JO62QM"));
        EXPECT_EQ(FileBytes(File()), FirstRunFile) << version; // the old position is gone
        EXPECT_EQ(settings.Left, "") << version;
    }
}

TEST_F(SettingsFileTest, CurrentOrNewerFileIsKeptAsItIs) {
    for (const char* version : {"1.30", "2.0", " 1.3 "}) {
        const std::string file =
            std::string("[version]\r\nversion=") + version + "\r\n[Call]\r\nOwnCall=G4OLD\r\n";
        WriteBytes(File(), file);
        Settings settings;
        EXPECT_TRUE(Store().LoadSettings(settings)) << version;
        EXPECT_EQ(FileBytes(File()), file) << version;
        EXPECT_EQ(settings.OwnCall, "G4OLD");
        EXPECT_EQ(settings.TelnetHost, ""); // missing keys read empty
        EXPECT_EQ(settings.UpdateCheck, "");
    }
}

TEST_F(SettingsFileTest, ValuesAreReadWithoutBlanksUpperCasedAndCut) {
    const std::string longHost(300, 'h');
    WriteBytes(File(), "[Version]\nVersion=1.30\n"
                       "[call]\nowncall =  dl1abc  \n"
                       "[LOCATOR]\nOwnLocator=\tjo62qm\n"
                       "[Telnet]\nTelnet_Call= Node-2 \nTelnet_Host=" +
                           longHost + "\n");
    Settings settings;
    Store().LoadSettings(settings);
    EXPECT_EQ(settings.OwnCall, "DL1ABC");
    EXPECT_EQ(settings.OwnLocator, "JO62QM");
    EXPECT_EQ(settings.TelnetCall, "Node-2"); // only call and locator are upper-cased
    EXPECT_EQ(settings.TelnetHost, std::string(254, 'h'));
}

TEST_F(SettingsFileTest, FirstRunThatCannotWriteKeepsTheAnswersAndReportsTheFile) {
    WriteBytes(folder_ / "plain_file", "x");
    const auto file = folder_ / "plain_file" / "velkaro.ini";
    Settings settings;
    const auto failure = SettingsStore(file, TestDefaults()).CreateSettingsFile(settings, "DL1ABC", "JO62QM");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->File, file);
    EXPECT_EQ(settings.OwnCall, "DL1ABC");
    EXPECT_EQ(settings.OwnLocator, "JO62QM");
    EXPECT_EQ(settings.TelnetHost, "node.test");
    EXPECT_EQ(settings.UpdateCheck, "on");
}

TEST_F(SettingsFileTest, WriteAllReplacesInPlaceAndKeepsUnknownSectionsAndComments) {
    WriteBytes(File(), "; hand-made\r\n" + FirstRunFile + "[Extra]\r\nColour=blue\r\n\r\n" + StoredPosition);
    Settings settings;
    Store().LoadSettings(settings);
    settings.TelnetCall = "GB7DJK";
    settings.TelnetHost = "other.test";
    EXPECT_FALSE(Store().WriteAllSettings(settings, {"g4xyz", "io91ab", false},
                                          WindowPosition{1234.5f, -300, 1, true}));
    EXPECT_EQ(settings.OwnCall, "G4XYZ");
    EXPECT_EQ(settings.OwnLocator, "IO91AB");
    EXPECT_EQ(FileBytes(File()),
              "; hand-made\r\n"
              "[Version]\r\nVersion=1.30\r\n\r\n"
              "[Call]\r\nOwnCall=G4XYZ\r\n\r\n"
              "[Locator]\r\nOwnLocator=IO91AB\r\n\r\n"
              "[Telnet]\r\nTelnet_Call=GB7DJK\r\nTelnet_Host=other.test\r\nTelnet_Port=7300\r\n\r\n"
              "[AutoUpdateCheck]\r\nUpdateCheck=off\r\n\r\n"
              "[Extra]\r\nColour=blue\r\n\r\n"
              "[Position]\r\nLeft=1234.5\r\nTop=-300\r\nSSTAB=1\r\n"); // even when minimised
}

// The telnet connection's own settings sit with the node; a file without them reads as the
// defaults, and a file written without them set stays without them.
TEST_F(SettingsFileTest, TheTelnetConnectionsSettingsAreStoredOnlyOnceSet) {
    WriteBytes(File(), FirstRunFile);
    Settings settings;
    Store().LoadSettings(settings);
    EXPECT_EQ(settings.TelnetKeepAliveMinutes, "");
    EXPECT_EQ(settings.TelnetFailover, "");
    EXPECT_EQ(settings.TelnetGapFill, "");
    EXPECT_EQ(settings.TelnetCommands, "");

    settings.TelnetKeepAliveMinutes = "10";
    settings.TelnetFailover = "on";
    settings.TelnetCommands = "set/ve7cc;sh/conf";
    EXPECT_FALSE(
        Store().WriteAllSettings(settings, {"DL1ABC", "JO62QM", true}, WindowPosition{0, 0, 0, false}));
    EXPECT_NE(
        FileBytes(File()).find("Telnet_Port=7300\r\nTelnet_KeepAliveMinutes=10\r\nTelnet_Failover=on\r\n"
                               "Telnet_CommandsAfterLogin=set/ve7cc;sh/conf\r\n\r\n[AutoUpdateCheck]"),
        std::string::npos)
        << FileBytes(File());
    Settings reread;
    Store().LoadSettings(reread);
    EXPECT_EQ(reread.TelnetKeepAliveMinutes, "10");
    EXPECT_EQ(reread.TelnetFailover, "on");
    EXPECT_EQ(reread.TelnetGapFill, "");
    EXPECT_EQ(reread.TelnetCommands, "set/ve7cc;sh/conf");

    // Emptied again: the default once more, and the file says so.
    reread.TelnetCommands.clear();
    EXPECT_FALSE(
        Store().WriteAllSettings(reread, {"DL1ABC", "JO62QM", true}, WindowPosition{0, 0, 0, false}));
    EXPECT_NE(FileBytes(File()).find("Telnet_CommandsAfterLogin=\r\n"), std::string::npos);
    EXPECT_EQ(FileBytes(File()).find("Telnet_GapFill"), std::string::npos);
}

// A file written before the web feed's keys reads as it did, the feed left to the default; a
// chosen feed goes into a section of its own and reads back; a feed setting left empty
// leaves the file's entry as it is.
TEST_F(SettingsFileTest, TheWebFeedRoundTripsAndAFileWithoutItReadsAsBefore) {
    WriteBytes(File(), FirstRunFile + StoredPosition);
    Settings settings;
    ASSERT_TRUE(Store().LoadSettings(settings));
    EXPECT_EQ(settings.WebFeedUrl, "");
    EXPECT_EQ(settings.WebRefreshSeconds, "");
    EXPECT_EQ(settings.OwnCall, "DL1ABC");
    EXPECT_EQ(settings.SelectedTab, "2");

    const std::string url = "http://www.dxsummit.fi/api/v1/spots?limit=200&include=50MHz";
    const WindowPosition position{2160, 1440, 2, false};
    EXPECT_FALSE(Store().WriteAllSettings(settings, {"DL1ABC", "JO62QM", true, url, "15"}, position));
    const std::string written =
        FirstRunFile + StoredPosition + "[WebFeed]\r\nUrl=" + url + "\r\nRefreshSeconds=15\r\n";
    EXPECT_EQ(FileBytes(File()), written);
    Settings read;
    ASSERT_TRUE(Store().LoadSettings(read));
    EXPECT_EQ(read.WebFeedUrl, url);
    EXPECT_EQ(read.WebRefreshSeconds, "15");

    EXPECT_FALSE(Store().WriteAllSettings(read, {"DL1ABC", "JO62QM", true}, position));
    EXPECT_EQ(FileBytes(File()), written);
    EXPECT_EQ(read.WebFeedUrl, url);
}

// The PSKreporter keys likewise: each written once chosen, the others left out of the file.
TEST_F(SettingsFileTest, ThePskReporterChoiceRoundTripsKeyByKey) {
    WriteBytes(File(), FirstRunFile + StoredPosition);
    Settings settings;
    ASSERT_TRUE(Store().LoadSettings(settings));
    EXPECT_EQ(settings.PskReporterUse, "");
    EXPECT_EQ(settings.PskReporterHost, "");

    const WindowPosition position{2160, 1440, 2, false};
    SetupDialogValues values{"DL1ABC", "JO62QM", true};
    values.PskReporterUse = "on";
    values.PskReporterBands = "6m,2m";
    EXPECT_FALSE(Store().WriteAllSettings(settings, values, position));
    const std::string written = FirstRunFile + StoredPosition + "[PSKreporter]\r\nUse=on\r\nBands=6m,2m\r\n";
    EXPECT_EQ(FileBytes(File()), written);

    values = {"DL1ABC", "JO62QM", true};
    values.PskReporterUse = "off";
    values.PskReporterHost = "127.0.0.1";
    values.PskReporterPort = "18830";
    EXPECT_FALSE(Store().WriteAllSettings(settings, values, position));
    EXPECT_EQ(FileBytes(File()),
              FirstRunFile + StoredPosition +
                  "[PSKreporter]\r\nUse=off\r\nBands=6m,2m\r\nHost=127.0.0.1\r\nPort=18830\r\n");
    Settings read;
    ASSERT_TRUE(Store().LoadSettings(read));
    EXPECT_EQ(read.PskReporterUse, "off");
    EXPECT_EQ(read.PskReporterHost, "127.0.0.1");
    EXPECT_EQ(read.PskReporterPort, "18830");
    EXPECT_EQ(read.PskReporterBands, "6m,2m");
    EXPECT_EQ(settings.PskReporterBands, "6m,2m");
}

// Recording and the replay's pace: a file without them reads as recording on, replay at once.
TEST_F(SettingsFileTest, TheRecordingSettingsAreWrittenOneByOne) {
    WriteBytes(File(), FirstRunFile + StoredPosition);
    Settings settings;
    ASSERT_TRUE(Store().LoadSettings(settings));
    EXPECT_EQ(settings.SpotRecording, "");
    EXPECT_TRUE(StoredSwitchOn(settings.SpotRecording));
    EXPECT_EQ(settings.ReplaySpeed, "");
    EXPECT_FALSE(Store().WriteValue(SettingKeys::SpotRecording, "off"));
    EXPECT_FALSE(Store().WriteValue(SettingKeys::ReplaySpeed, "10"));
    EXPECT_EQ(FileBytes(File()),
              FirstRunFile + StoredPosition + "[Recording]\r\nRecordSpots=off\r\nReplaySpeed=10\r\n");
    ASSERT_TRUE(Store().LoadSettings(settings));
    EXPECT_EQ(settings.SpotRecording, "off");
    EXPECT_EQ(settings.ReplaySpeed, "10");
}

TEST(PskReporterOn, OnlyOnInAnyLetterCase) {
    for (const char* on : {"on", "ON", "On", " on "})
        EXPECT_TRUE(PskReporterOn(on)) << on;
    for (const char* off : {"", "off", "yes", "1", "onn"})
        EXPECT_FALSE(PskReporterOn(off)) << off;
}

TEST(StoredWebRefresh, TakesWholeSecondsInItsRangeAndNothingElse) {
    const struct {
        std::string Text;
        std::optional<int> Seconds;
    } cases[] = {
        {"60", 60},
        {" 15 ", 15},
        {"1", 1},
        {"3600", 3600},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"-30", std::nullopt},
        {"3601", std::nullopt},
        {"30.5", std::nullopt},
        {"30s", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto seconds = StoredWebRefresh(c.Text);
        EXPECT_EQ(seconds ? std::optional<int>(static_cast<int>(seconds->count())) : std::nullopt, c.Seconds)
            << c.Text;
    }
}

TEST_F(SettingsFileTest, ExitWhileMinimisedKeepsTheEdgesButStoresTheTab) {
    WriteBytes(File(), FirstRunFile + StoredPosition);
    EXPECT_FALSE(Store().SavePosition(WindowPosition{99, 99, 3, true}));
    EXPECT_EQ(FileBytes(File()), FirstRunFile + "[Position]\r\nLeft=2160\r\nTop=1440\r\nSSTAB=3\r\n");
}

TEST_F(SettingsFileTest, StoredPlacementIsReadOnItsOwn) {
    EXPECT_FALSE(Store().ReadStoredPlacement().TopLeft); // no file: centred, tab 0
    WriteBytes(File(), "[position]\r\nleft=2160\r\ntop=1440\r\nsstab=3\r\n");
    const StoredPlacement placement = Store().ReadStoredPlacement();
    ASSERT_TRUE(placement.TopLeft);
    EXPECT_EQ(placement.TopLeft->Left, 2160);
    EXPECT_EQ(placement.Tab, 3);
}

TEST(UpdateCheckBoxState, FollowsTheStoredSwitch) {
    EXPECT_EQ(UpdateCheckBoxState("on"), true);
    EXPECT_EQ(UpdateCheckBoxState("On"), true);
    // A current file without this entry reads as empty and therefore counts as switched on.
    EXPECT_EQ(UpdateCheckBoxState(""), true);
    EXPECT_EQ(UpdateCheckBoxState("off"), false);
    EXPECT_EQ(UpdateCheckBoxState("OFF"), false);
    // Other texts give no state at all instead of a guess. The value is compared without regard to
    // case but is not trimmed, hence the same result for the text with a blank.
    EXPECT_EQ(UpdateCheckBoxState("yes"), std::nullopt);
    EXPECT_EQ(UpdateCheckBoxState("on "), std::nullopt);
}

TEST(UseDefaultTelnetNodeIfNone, FillsOnlyAnEmptyNode) {
    Settings settings;
    UseDefaultTelnetNodeIfNone(settings, TestDefaults());
    EXPECT_EQ(settings.TelnetCall + " " + settings.TelnetHost + ":" + settings.TelnetPort,
              "DA0BCC node.test:7300");
    settings.TelnetHost = "kept.test";
    settings.TelnetPort = "8000";
    UseDefaultTelnetNodeIfNone(settings, TestDefaults());
    EXPECT_EQ(settings.TelnetHost + ":" + settings.TelnetPort, "kept.test:8000");
}

} // namespace
} // namespace velkaro
