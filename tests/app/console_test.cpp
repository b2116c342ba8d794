#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "tests/support/cluster_lines.h"
#include "ui/widget_look.h"

// The telnet console's buttons: SendData, the debug file, its replay and Connect.
namespace velkaro::testing {
namespace {

// ClusterSpot gives the line without its end, so the line end is added here. This spot appears in
// pane 0 as well as in pane 3, and the tests below look for it in both.
const std::string EsSpot = ClusterSpot("QX7TT", 50150.0, "QZ8UU", "JN11CK<ES>IO91VL 55", "1252Z") + "\r\n";
const std::string TwoMetreSpot =
    ClusterSpot("QX3CC", 144300.0, "QZ4DD", "JO62 KP20 ms 26 pings", "1247Z") + "\r\n";

class ConsoleTest : public ProgramTest {
protected:
    // Returns void because the ASSERT macros leave a function without a value. The yellow status
    // field is the sign that the program is ready for spots.
    void StartLoggedIn() {
        WriteBytes(SettingsFile(), FirstRunFile());
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitFor([&] { return BackgroundOf(Status()) == QColor(255, 255, 0); }));
        Console().show();
    }
    TelnetConsole& Console() { return program->Console(); }
    std::filesystem::path DebugFile() const { return Folder() / "Telnet_Debug_Datei.txt"; }
};

TEST_F(ConsoleTest, TheDebugFileGetsTheWholeChunkRecordAtEveryWriting) {
    StartLoggedIn();
    node.Send(EsSpot + TwoMetreSpot);
    ASSERT_TRUE(WaitFor([&] { return Shown(0).find("QX3CC") != std::string::npos; }));
    EXPECT_NE(Console().ReceivedText().toPlainText().toStdString().find("QX3CC"), std::string::npos);
    EXPECT_EQ(Console().SpotCountField().text(), "2");
    EXPECT_EQ(Console().ConnectionLabel().text(), " Connected");
    EXPECT_EQ(BackgroundOf(Console().ConnectionLabel()), QColor(0, 255, 0));

    Console().SaveDebugFileButton().click();
    const std::string once = FileBytes(DebugFile());
    // An empty line first, then every chunk as received, each with one more line end.
    ASSERT_TRUE(once.starts_with("\r\nlogin: \r\n")) << once;
    EXPECT_TRUE(once.ends_with(EsSpot + TwoMetreSpot + "\r\n")) << once;
    EXPECT_NE(once.find(NodePromptFor("DL1ABC") + "\r\n"), std::string::npos);
    Console().SaveDebugFileButton().click();
    EXPECT_EQ(FileBytes(DebugFile()), once + once);
}

TEST_F(ConsoleTest, BeforeTheFirstChunkTheDebugFileGetsElevenEmptyLines) {
    node.StopAnswering();
    WriteBytes(SettingsFile(), FirstRunFile());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitFor([&] { return program->Telnet().TelnetConnected(); }));
    Console().SaveDebugFileButton().click();
    std::string elevenEmptyLines;
    for (int line = 0; line < 11; ++line)
        elevenEmptyLines += "\r\n";
    EXPECT_EQ(FileBytes(DebugFile()), elevenEmptyLines);
}

TEST_F(ConsoleTest, ADebugFileThatCannotBeWrittenIsReportedByName) {
    StartLoggedIn();
    std::filesystem::create_directory(DebugFile()); // a folder where the file should be
    Console().SaveDebugFileButton().click();
    ASSERT_EQ(presenter.Shown.size(), 1u);
    EXPECT_NE(presenter.Shown[0].Text.find("'" + DebugFile().string() + "'"), std::string::npos)
        << presenter.Shown[0].Text;
}

TEST_F(ConsoleTest, SendDataSendsTheCommandLine) {
    StartLoggedIn();
    EXPECT_EQ(Console().CommandField().text(), "SH/FDX/20 on vhf");
    Console().SendButton().click();
    // After the call and the width the node's kind asks for.
    ASSERT_TRUE(WaitFor([&] { return node.ReceivedLines().size() >= 3; }));
    EXPECT_EQ(node.ReceivedLines(), (std::vector<std::string>{"DL1ABC", "set/width 80", "SH/FDX/20 on vhf"}));
}

TEST_F(ConsoleTest, LoadingADebugFileReplaysItWithTheButtonDisabledMeanwhile) {
    StartLoggedIn();
    node.Send(EsSpot);
    ASSERT_TRUE(WaitFor([&] { return Shown(3).find("QX7TT") != std::string::npos; }));
    Console().SaveDebugFileButton().click();

    // Cancelled: nothing happens, the node stays connected.
    Console().LoadDebugFileButton().click();
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_TRUE(Console().LoadDebugFileButton().isEnabled());
    EXPECT_EQ(program->Mode(), SourceMode::Telnet);
    EXPECT_TRUE(program->Telnet().TelnetConnected());

    chosenFile = QString::fromStdString(DebugFile().string());
    Console().LoadDebugFileButton().click();
    ASSERT_EQ(fileRequests.size(), 2u);
    EXPECT_EQ(fileRequests[1].Title, "Select the File...");
    EXPECT_EQ(program->Mode(), SourceMode::File);
    EXPECT_FALSE(program->RefreshTimerRunning());
    EXPECT_TRUE(program->Replay().Running());
    EXPECT_FALSE(Console().LoadDebugFileButton().isEnabled());
    ASSERT_TRUE(WaitFor([&] { return !program->Replay().Running(); }));
    EXPECT_TRUE(Console().LoadDebugFileButton().isEnabled());
    EXPECT_FALSE(Window().ReplayProgress().isVisible());
    // The replay shows the file alone; the node has been left.
    const std::string shown = Shown(3);
    EXPECT_TRUE(shown.starts_with("QX7TT")) << shown;
    EXPECT_EQ(shown.find("QX7TT", 5), std::string::npos) << shown;
    EXPECT_FALSE(program->Telnet().TelnetConnected());
}

// The status line follows a replay: the file's name, how far it has read, the spots so far,
// then what it found; a file that cannot be read says so there and in a box.
TEST_F(ConsoleTest, TheStatusLineFollowsTheReplay) {
    StartLoggedIn();
    std::string lines;
    for (int i = 0; i < 20000; ++i)
        lines += EsSpot + "a line of node chatter\r\n";
    chosenFile = dir.filePath("big.log");
    WriteBytes(chosenFile.toStdString(), lines);
    Console().LoadDebugFileButton().click();

    std::vector<std::string> seen;
    ASSERT_TRUE(WaitFor([&] {
        if (seen.empty() || seen.back() != StatusText()) seen.push_back(StatusText());
        return !program->Replay().Running();
    }));
    EXPECT_EQ(StatusText(), " finished: 20000 spots from big.log");
    EXPECT_EQ(BackgroundOf(Status()), QColor(255, 255, 0));
    const std::regex progress(R"( Replaying big\.log: (\d+) % read, (\d+) spots?)");
    int lastPercent = -1;
    bool midway = false;
    for (const std::string& text : seen) {
        std::smatch match;
        if (!std::regex_match(text, match, progress)) continue;
        const int percent = std::stoi(match[1]);
        EXPECT_GE(percent, lastPercent) << text;
        midway = midway || (percent > 0 && percent < 100 && std::stoi(match[2]) > 0);
        lastPercent = percent;
    }
    EXPECT_TRUE(midway) << "no progress figure seen between start and end; first: " << seen.front();

    chosenFile = dir.filePath("gone.txt");
    Console().LoadDebugFileButton().click();
    ASSERT_TRUE(WaitFor([&] { return !program->Replay().Running(); }));
    EXPECT_EQ(StatusText(), " Replay of gone.txt stopped: the file could not be read");
    EXPECT_EQ(BackgroundOf(Status()), QColor(255, 0, 0));
    ASSERT_FALSE(presenter.Shown.empty());
    EXPECT_NE(presenter.Shown.back().Text.find("gone.txt"), std::string::npos);
}

TEST_F(ConsoleTest, ConnectFromTheFileModeConnectsAgainAtTheStoredPlace) {
    WriteBytes(SettingsFile(), FirstRunFile() + "[Position]\r\nLeft=1440\r\nTop=720\r\nSSTAB=1\r\n");
    chosenFile = dir.filePath("recorded.txt");
    WriteBytes(chosenFile.toStdString(), EsSpot);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitFor([&] { return BackgroundOf(Status()) == QColor(255, 255, 0); }));
    Console().LoadDebugFileButton().click();
    ASSERT_TRUE(WaitFor([&] { return !program->Replay().Running(); }));
    EXPECT_EQ(program->Mode(), SourceMode::File);
    const QPoint place = Window().frameGeometry().topLeft();
    const QSize size = Window().size();
    Window().move(place + QPoint(40, 40));
    Window().Tabs().setCurrentIndex(3);

    Console().ConnectButton().click();
    EXPECT_TRUE(presenter.Prompts.empty());
    EXPECT_EQ(program->Mode(), SourceMode::Telnet);
    EXPECT_EQ(Window().frameGeometry().topLeft(), place);
    EXPECT_EQ(Window().size(), size);
    EXPECT_EQ(Window().Tabs().currentIndex(), 1);
    EXPECT_EQ(Shown(0), ""); // the replayed spots make way for the node's
    ASSERT_TRUE(WaitFor([&] { return node.ConnectionCount() == 2 && node.Call() == "DL1ABC"; }));
    EXPECT_FALSE(node.ConnectionOpen(0));
}

TEST_F(ConsoleTest, ConnectAppliesTheCommandLineAgain) {
    WriteBytes(SettingsFile(), FirstRunFile());
    chosenFile = dir.filePath("recorded.txt");
    WriteBytes(chosenFile.toStdString(), EsSpot);
    ASSERT_TRUE(Start({"/FILE"}));
    EXPECT_EQ(program->Mode(), SourceMode::File);
    ASSERT_TRUE(WaitFor([&] { return !program->Replay().Running(); }));
    Console().ConnectButton().click();
    EXPECT_EQ(program->Mode(), SourceMode::File);
    EXPECT_EQ(fileRequests.size(), 2u);
    EXPECT_EQ(node.ConnectionCount(), 0);
}

} // namespace
} // namespace velkaro::testing
