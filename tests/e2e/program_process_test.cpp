#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/driven_program.h"
#include "tests/support/cluster_lines.h"
#include "tests/support/fake_cluster_node.h"
#include "tests/support/http_test_server.h"

// The desktop program as a process of its own, offscreen, in a folder prepared beforehand,
// against a local cluster node and a local web cluster page: each source for a few spots,
// a switch between them through the setup dialog, and what is left in the folder at the end.
namespace velkaro::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

const std::string Black = "#000000";
const std::string Magenta = "#ff00ff";
const std::string Grey = "#767676";
const QString WebPage = QStringLiteral("/DxSpots.aspx");

std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The spots of the telnet tests: a 6 m Es spot that names the own square, a 2 m Es spot whose
// cloud reaches 2 m, a 4 m Es spot whose cloud lies below the own horizon, and an HF spot.
const std::string OwnSquareSpot = ClusterSpot("QX1AA", 50313.0, "QZ2BB", "JO62QM<ES>IN53 tnx", "1246Z");
const std::string TwoMetreSpot = ClusterSpot("QX3CC", 144300.0, "QZ4DD", "JN79<ES>JN53 big sigs", "1253Z");
const std::string LowCloudSpot = ClusterSpot("QX5EE", 70200.0, "QZ6FF", "IO91<ES>IM98 first 4m", "1255Z");
const std::string ShortwaveSpot = ClusterSpot("QX7GG", 14025.0, "QZ8HH", "CW 599", "1256Z");

// The same lines as the panes show them, without "DX de ", in their pieces of colour.
const PaneLine OwnSquareLine = {
    {"QX1AA:     50313.0  QZ2BB        ", Black},
    {"JO62", Magenta},
    {"QM<ES>IN53 tnx             1246Z    MUF= 51MHz@JN08  FOT= 50MHz -> IN53 AZ=248 EL=  2", Black}};
const PaneLine TwoMetreLine = {
    {"QX3CC:    144300.0  QZ4DD        JN79<ES>JN53 big sigs          1253Z", Black},
    {"Es? MUF=246MHz@JN66  FOT=213MHz -> JN60 AZ=183 EL=  6", Magenta}};
const PaneLine LowCloudLine = {
    {"QX5EE:     70200.0  QZ6FF        IO91<ES>IM98 first 4m          1255Z", Black},
    {"    MUF= 78MHz@IN94             -> IM46 AZ=237 EL= -1", Grey}};
const PaneLine ShortwaveLine = {
    {"QX7GG:     14025.0  QZ8HH        CW 599                         1256Z", Black}};
// The node's prompt as every pane shows it after the login: in blue, three empty lines above
// and below, the spots arriving above it.
const PaneLine Empty;
const PaneLine PromptLine = {{"DL1ABC de Q1TST-2 18-Dec-2026 1243Z dxspider >", "#0000ff"}};

class ProgramProcessTest : public ::testing::Test {
protected:
    ProgramProcessTest() { web.Serve(WebPage, HttpResponse::Page(FixtureBytes("web/spots.html"))); }

    std::filesystem::path Folder() const { return std::filesystem::path(home.path().toStdString()); }
    std::filesystem::path SettingsFile() const { return Folder() / "velkaro.ini"; }
    QString WebClusterUrl() const { return web.Url(WebPage + "?count=200&range=3").toString(); }

    // The settings file as the program writes it, with the local node as the cluster and the
    // update check off, so that nothing is asked and nothing reaches the internet.
    std::string SettingsText(const std::string& call) const {
        return "[Version]\r\nVersion=" VELKARO_VERSION "\r\n\r\n[Call]\r\nOwnCall=" + call +
               "\r\n\r\n[Locator]\r\nOwnLocator=JO62QM\r\n\r\n"
               "[Telnet]\r\nTelnet_Call=DA0BCC\r\nTelnet_Host=127.0.0.1\r\nTelnet_Port=" +
               node.PortText() + "\r\n\r\n[AutoUpdateCheck]\r\nUpdateCheck=off\r\n\r\n";
    }
    void PrepareSettings(const std::string& call) {
        std::ofstream(SettingsFile(), std::ios::binary) << SettingsText(call);
    }

    // The stored settings after a clean exit: as prepared, with the position and tab added.
    void ExpectStoredWithPosition(const std::string& call, int tab) {
        const std::string stored = FileBytes(SettingsFile());
        const std::string prepared = SettingsText(call);
        ASSERT_TRUE(stored.starts_with(prepared)) << stored;
        EXPECT_THAT(stored.substr(prepared.size()),
                    MatchesRegex("\\[Position\\]\r\nLeft=-?[0-9.]+\r\nTop=-?[0-9.]+\r\nSSTAB=" +
                                 std::to_string(tab) + "\r\n"));
    }

    std::unique_ptr<DrivenProgram> Start(QStringList arguments) {
        arguments << QStringLiteral("--home") << home.path();
        auto program = std::make_unique<DrivenProgram>(arguments);
        EXPECT_TRUE(program->Started());
        return program;
    }

    bool WaitFor(const std::function<bool()>& condition) { return WaitForEvent(condition); }

    QTemporaryDir home;
    FakeClusterNode node;
    HttpTestServer web;
};

TEST_F(ProgramProcessTest, TelnetModeLogsInAndShowsTheNodesSpotsInTheirTabsAndColours) {
    PrepareSettings("DL1ABC");
    auto program = Start({});
    ASSERT_TRUE(WaitFor([&] { return node.Call() == "DL1ABC"; }));
    ASSERT_TRUE(WaitFor(
        [&] { return program->Show("statusLine")["background"].toString() == QStringLiteral("#ffff00"); }));
    EXPECT_THAT(program->Text("statusLine"), MatchesRegex(" Connected to DA0BCC 127\\.0\\.0\\.1:" +
                                                          node.PortText() + " since [0-9]{2}:[0-9]{2}Z"));

    node.Send(OwnSquareSpot + "\r\n");
    ASSERT_TRUE(program->WaitForText(0, "QX1AA"));
    // Nodes put several lines into one piece of data as often as not.
    node.Send(TwoMetreSpot + "\r\n" + LowCloudSpot + "\r\nTo ALL de QZ2BB: 6m open\r\n");
    node.Send(ShortwaveSpot + "\r\n");
    ASSERT_TRUE(program->WaitForText(0, "QX7GG"));

    EXPECT_THAT(program->Pane(0), ElementsAre(ShortwaveLine, LowCloudLine, TwoMetreLine, OwnSquareLine, Empty,
                                              Empty, Empty, PromptLine));
    EXPECT_THAT(program->Pane(1),
                ElementsAre(LowCloudLine, TwoMetreLine, OwnSquareLine, Empty, Empty, Empty, PromptLine));
    EXPECT_THAT(program->Pane(2), ElementsAre(TwoMetreLine, Empty, Empty, Empty, PromptLine));
    EXPECT_THAT(program->Pane(3),
                ElementsAre(LowCloudLine, TwoMetreLine, OwnSquareLine, Empty, Empty, Empty, PromptLine));
    EXPECT_EQ(program->Text("ownCallLabel"), "CALL DL1ABC");
    EXPECT_EQ(program->Text("ownLocatorLabel"), "LOC JO62QM");
    const QJsonObject log = program->Log();
    EXPECT_TRUE(log["messages"].toArray().isEmpty()) << QJsonDocument(log).toJson().toStdString();
    EXPECT_TRUE(log["prompts"].toArray().isEmpty());

    ASSERT_TRUE(program->Click("exitButton"));
    ASSERT_TRUE(program->EndedCleanly());
    ExpectStoredWithPosition("DL1ABC", 0);
    EXPECT_TRUE(WaitFor([&] { return !node.ConnectionOpen(0); }));
    // Nothing but the settings and the cluster list: no debug file unless asked for.
    EXPECT_FALSE(std::filesystem::exists(Folder() / "Telnet_Debug_Datei.txt"));
    EXPECT_TRUE(std::filesystem::exists(Folder() / "TelnetDXCluster.txt"));
}

TEST_F(ProgramProcessTest, WebModeReadsTheLocalWebClusterPageForTheReservedCallSign) {
    PrepareSettings("!NOCALL!");
    auto program = Start({QStringLiteral("--web-cluster-url"), WebClusterUrl()});
    // The page is shown whole at once, in the order of the page.
    ASSERT_TRUE(program->WaitForText(0, "QX5EE"));
    const std::vector<PaneLine> all = program->Pane(0);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(
        all[0],
        (PaneLine{
            {"QX1AA       50313.0    QZ2BB        JN58KH<ES>IM78AB tnx fb            1246 ab cdefg", Black},
            {"    MUF= 52MHz@JN03             -> IM63 AZ=225 EL= -1", Grey}}));
    EXPECT_EQ(PlainText(all[1]),
              "QX3CC       144300.0   QZ4DD        JO40XY KP20<MS>26 pings            1247  ");
    EXPECT_EQ(PlainText(all[2]),
              "QX5EE       14025.0    QZ6FF        cq test \"59\" & up                  1248  ");
    // What follows the page's last line feed (its closing markup) is an empty line.
    EXPECT_THAT(PlainText(all[3]), MatchesRegex(" *"));
    EXPECT_THAT(program->PaneText(3), ElementsAre(HasSubstr("QX1AA")));
    EXPECT_THAT(program->PaneText(2), ElementsAre(HasSubstr("QX3CC")));
    const QJsonObject status = program->Show("statusLine");
    EXPECT_EQ(status["text"].toString().toStdString(),
              "Listen to http://127.0.0.1:" + std::to_string(web.Port()));
    EXPECT_EQ(status["background"].toString().toStdString(), "#ffff00");
    EXPECT_GE(web.RequestCount(WebPage), 1);
    EXPECT_THAT(web.Requests().front().toStdString(),
                HasSubstr("GET /DxSpots.aspx?count=200&range=3 HTTP/1.1"));
    EXPECT_EQ(node.ConnectionCount(), 0);
    EXPECT_TRUE(program->Log()["messages"].toArray().isEmpty());

    ASSERT_TRUE(program->Click("exitButton"));
    ASSERT_TRUE(program->EndedCleanly());
    ExpectStoredWithPosition("!NOCALL!", 0);
}

TEST_F(ProgramProcessTest, FileModeFromTheCommandLineReplaysTheChosenRecording) {
    PrepareSettings("DL1ABC");
    const QString recording = home.filePath(QStringLiteral("evening.txt"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELKARO_EXAMPLES_DIR "/spots.txt"), recording));
    auto program = Start({QStringLiteral("--replay-file"), recording, QStringLiteral("/file")});
    // Every "DX de " line of the recording, the newest on top.
    ASSERT_TRUE(program->WaitForText(0, "IK2ABC:"));
    const std::vector<std::string> all = program->PaneText(0);
    ASSERT_EQ(all.size(), 9u);
    EXPECT_THAT(all.front(), HasSubstr("IK2ABC:"));
    EXPECT_THAT(all[2], HasSubstr("W1ABC:"));
    EXPECT_THAT(all.back(), HasSubstr("DL1ABC:"));
    EXPECT_THAT(program->PaneText(3), ::testing::Each(HasSubstr("MUF=")));
    EXPECT_EQ(program->PaneText(3).size(), 7u);
    EXPECT_EQ(program->Pane(3)[3],
              (PaneLine{{"OK1XYZ:   144300.0  I5ABC        JN79<ES>jn53 big sigs          1253Z", Black},
                        {"Es? MUF=246MHz@JN66  FOT=213MHz -> JN60 AZ=183 EL=  6", Magenta}}));

    const QJsonObject log = program->Log();
    const QJsonArray dialogs = log["fileDialogs"].toArray();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0]["title"].toString().toStdString(), "Select the File...");
    EXPECT_EQ(dialogs[0]["folder"].toString().toStdString(), home.path().toStdString());
    EXPECT_TRUE(log["messages"].toArray().isEmpty());
    EXPECT_EQ(node.ConnectionCount(), 0);
    EXPECT_FALSE(program->Show("ReplayProgress")["visible"].toBool());

    ASSERT_TRUE(program->Click("exitButton"));
    ASSERT_TRUE(program->EndedCleanly());
    ExpectStoredWithPosition("DL1ABC", 0);
}

TEST_F(ProgramProcessTest, SetupSwitchesFromTelnetToWebAndBackAndTheConsoleWritesTheDebugFile) {
    PrepareSettings("DL1ABC");
    auto program = Start({QStringLiteral("--web-cluster-url"), WebClusterUrl()});
    // A spot sent before the prompt has been seen could share its piece of data and be lost.
    ASSERT_TRUE(program->WaitForText(0, "dxspider >"));
    node.Send(OwnSquareSpot + "\r\n");
    ASSERT_TRUE(program->WaitForText(0, "QX1AA"));

    ASSERT_TRUE(program->Click("setupAction"));
    ASSERT_TRUE(program->Type("callField", "!NOCALL!"));
    ASSERT_TRUE(program->Click("saveButton"));
    // The telnet spot and the prompt give way to the web page.
    ASSERT_TRUE(program->WaitForText(0, "QX5EE"));
    EXPECT_THAT(program->PaneText(0), ElementsAre(HasSubstr("QX1AA       50313.0"), HasSubstr("QX3CC"),
                                                  HasSubstr("QX5EE"), ::testing::_));
    EXPECT_TRUE(WaitFor([&] { return !node.ConnectionOpen(0); }));
    EXPECT_THAT(FileBytes(SettingsFile()), HasSubstr("[Call]\r\nOwnCall=!NOCALL!\r\n"));
    EXPECT_FALSE(program->Show("telnetConsole")["visible"].toBool());

    ASSERT_TRUE(program->Click("setupAction"));
    ASSERT_TRUE(program->Type("callField", "dl1abc"));
    // A changed call sign is asked for once more.
    ASSERT_TRUE(program->Answer("dl1abc"));
    ASSERT_TRUE(program->Click("saveButton"));
    ASSERT_TRUE(WaitFor([&] { return node.ConnectionCount() == 2 && node.Call() == "DL1ABC"; }));
    EXPECT_TRUE(program->Show("telnetConsole")["visible"].toBool());
    ASSERT_TRUE(program->WaitForText(0, "dxspider >"));
    node.Send(TwoMetreSpot + "\r\n");
    ASSERT_TRUE(program->WaitForText(0, "QX3CC"));
    EXPECT_THAT(program->Pane(0), ElementsAre(TwoMetreLine, Empty, Empty, Empty, PromptLine));

    const QJsonObject log = program->Log();
    ASSERT_EQ(log["prompts"].toArray().size(), 1);
    EXPECT_EQ(log["prompts"][0].toString().toStdString(), "What is YOUR call sign ?");
    EXPECT_TRUE(log["messages"].toArray().isEmpty()) << QJsonDocument(log).toJson().toStdString();

    ASSERT_TRUE(program->Click("saveDebugFileButton"));
    ASSERT_TRUE(program->Click("exitButton"));
    ASSERT_TRUE(program->EndedCleanly());

    ExpectStoredWithPosition("DL1ABC", 0);
    // The record of the chunks as received: an empty first entry, then each chunk with a
    // line end of its own, from both connections.
    const std::string debug = FileBytes(Folder() / "Telnet_Debug_Datei.txt");
    EXPECT_TRUE(debug.starts_with("\r\n")) << debug;
    const auto first = debug.find(OwnSquareSpot + "\r\n\r\n");
    const auto second = debug.find(TwoMetreSpot + "\r\n\r\n");
    EXPECT_NE(first, std::string::npos) << debug;
    EXPECT_NE(second, std::string::npos) << debug;
    EXPECT_LT(first, second);
    EXPECT_THAT(debug, HasSubstr("login: \r\n"));
}

TEST_F(ProgramProcessTest, AReplayChosenInTheSetupKeepsTheCallSignForTheNextStart) {
    PrepareSettings("DL1ABC");
    const QString recording = home.filePath(QStringLiteral("evening.txt"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELKARO_EXAMPLES_DIR "/spots.txt"), recording));
    {
        auto program = Start({QStringLiteral("--replay-file"), recording});
        ASSERT_TRUE(WaitFor([&] { return node.Call() == "DL1ABC"; }));
        ASSERT_TRUE(program->Click("setupAction"));
        ASSERT_TRUE(program->Type("callField", "!FILE!"));
        ASSERT_TRUE(program->Click("saveButton"));
        ASSERT_TRUE(program->WaitForText(0, "IK2ABC:"));
        EXPECT_EQ(program->Text("ownCallLabel"), "CALL DL1ABC");
        EXPECT_TRUE(WaitFor([&] { return !node.ConnectionOpen(0); }));
        ASSERT_TRUE(program->Click("exitButton"));
        ASSERT_TRUE(program->EndedCleanly());
    }
    ExpectStoredWithPosition("DL1ABC", 0);

    auto program = Start({});
    ASSERT_TRUE(WaitFor([&] { return node.ConnectionCount() == 2 && !node.Call().empty(); }));
    EXPECT_EQ(node.Call(), "DL1ABC");
    ASSERT_TRUE(program->Click("exitButton"));
    ASSERT_TRUE(program->EndedCleanly());
}

// The shipped binary itself: started on the prepared folder it logs in to the configured
// node without a question, and a termination request ends it as EXIT does.
TEST_F(ProgramProcessTest, VelkaroLogsInToTheConfiguredNodeAndATerminationSignalEndsItCleanly) {
    PrepareSettings("DL1ABC");
    QProcess velkaro;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    velkaro.setProcessEnvironment(environment);
    velkaro.start(QStringLiteral(VELKARO_BINARY), {QStringLiteral("--home"), home.path()});
    ASSERT_TRUE(velkaro.waitForStarted(10000));
    ASSERT_TRUE(WaitFor([&] { return node.Call() == "DL1ABC"; }));
    node.Send(OwnSquareSpot + "\r\n");

    velkaro.terminate();
    ASSERT_TRUE(WaitFor([&] { return velkaro.state() == QProcess::NotRunning; }));
    EXPECT_EQ(velkaro.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(velkaro.exitCode(), 0);
    ExpectStoredWithPosition("DL1ABC", 0);
    EXPECT_TRUE(WaitFor([&] { return !node.ConnectionOpen(0); }));
}

} // namespace
} // namespace velkaro::testing
