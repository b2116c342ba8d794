#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/settings_keys.h"
#include "program_fixture.h"
#include "tests/support/cluster_lines.h"
#include "tests/support/spot_log_text.h"
#include "ui/widget_look.h"

// The program as a new user meets it: started on an empty folder, first against the cluster
// node, then on a recorded file.
namespace velkaro::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Pair;

const QColor Magenta(255, 0, 255);

// The top line of a tab, as pieces of one colour.
std::vector<std::pair<std::string, QColor>> FirstLineRuns(const SpotLog& log, int tab) {
    std::vector<std::pair<std::string, QColor>> runs;
    for (const Piece& piece : Runs(log.Line(tab, 0)))
        runs.emplace_back(piece.Text, ToQColor(piece.Colour));
    return runs;
}

class NewUserTest : public ProgramTest {};

TEST_F(NewUserTest, AsksForCallAndLocatorShowsTheNodesSpotsInColourAndStoresEverythingOnExit) {
    presenter = ScriptedPresenter({"dl1abc", "jo62qm"});
    ASSERT_TRUE(Start());
    EXPECT_EQ(presenter.Prompts.size(), 2u);
    EXPECT_TRUE(Dialog().isVisible());
    Dialog().ExitButton().click();

    ASSERT_TRUE(WaitFor([&] { return node.Call() == "DL1ABC"; }));
    ASSERT_TRUE(WaitFor([&] { return BackgroundOf(Status()) == QColor(255, 255, 0); }));
    // A 6 m Es spot that names the own square, then a 2 m one whose cloud reaches 2 m.
    node.Send(ClusterSpot("QX1AA", 50313.0, "QZ2BB", "JO62QM<ES>IN53 tnx", "1246Z") + "\r\n");
    ASSERT_TRUE(WaitFor([&] { return Shown(3).find("QX1AA") != std::string::npos; }));
    EXPECT_THAT(FirstLineRuns(program->Log(), 3), Contains(Pair("JO62", Magenta)));
    node.Send(ClusterSpot("QX3CC", 144300.0, "QZ4DD", "JN79<ES>JN53 big sigs", "1253Z") + "\r\n");
    ASSERT_TRUE(WaitFor([&] { return Shown(2).find("QX3CC") != std::string::npos; }));
    const auto runs = FirstLineRuns(program->Log(), 3);
    ASSERT_FALSE(runs.empty());
    EXPECT_THAT(runs.front().first, HasSubstr("QX3CC")); // the newest spot on top
    EXPECT_THAT(runs, Contains(Pair(HasSubstr("MUF="), Magenta)));
    EXPECT_EQ(Shown(0).find("QX3CC"), 0u);
    EXPECT_NE(Shown(0).find("QX1AA"), std::string::npos);
    EXPECT_EQ(Shown(1).find("QX3CC"), 0u);
    EXPECT_EQ(Shown(2).find("QX1AA"), std::string::npos);

    Window().Tabs().setCurrentIndex(3);
    Window().EndButton().click();
    EXPECT_EQ(endCount, 1);
    const std::string stored = Settings();
    EXPECT_TRUE(stored.starts_with(FirstRunFile())) << stored;
    EXPECT_THAT(stored.substr(FirstRunFile().size()),
                ::testing::MatchesRegex("\\[Position\\]\r\nLeft=-?[0-9.]+\r\nTop=-?[0-9.]+\r\n" +
                                        std::string(SettingKeys::SelectedTab.Name) + "=3\r\n"));
}

TEST_F(NewUserTest, WithFileOnTheCommandLineReplaysTheChosenRecording) {
    const QString recording = dir.filePath("evening.txt");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELKARO_EXAMPLES_DIR "/spots.txt"), recording));
    chosenFile = recording;
    presenter = ScriptedPresenter({"dl1abc", "jo62qm"});
    ASSERT_TRUE(Start({"/FILE"}));
    EXPECT_EQ(program->Mode(), SourceMode::File);
    EXPECT_FALSE(Dialog().isVisible()); // the first run opens it in the telnet mode only
    ASSERT_EQ(fileRequests.size(), 1u);
    ASSERT_TRUE(WaitFor([&] { return !program->Replay().Running(); }));
    EXPECT_FALSE(Window().ReplayProgress().isVisible());
    EXPECT_EQ(node.ConnectionCount(), 0);

    // Every spot line of the recording, the newest first; no prompt line.
    const std::string all = Shown(0);
    EXPECT_EQ(all.find("DL1ABC:"), all.rfind("DL1ABC:"));
    EXPECT_EQ(all.find("IK2ABC:"), 0u) << all;
    EXPECT_GT(all.find("DL1ABC:"), all.find("SP3XYZ:"));
    EXPECT_EQ(all.find("dxspider >"), std::string::npos);
    EXPECT_THAT(Shown(3), HasSubstr("MUF="));
    EXPECT_EQ(Shown(3).find("W1ABC"), std::string::npos);
    EXPECT_THAT(Settings(), HasSubstr("[Call]\r\nOwnCall=DL1ABC\r\n"));
}

// Answered before any window system is touched: also without a display.
TEST(VelkaroProgram, AnswersItsOwnOptionsWithoutADisplayAndWithoutTakingQtsArgumentsForOptions) {
    const struct {
        QStringList Arguments;
        int ExitCode;
        std::string Out;
        std::string Err;
    } cases[] = {
        {{"--version"}, 0, "velkaro 1.30\n", ""},
        {{"--help"}, 0, "Usage: velkaro [--home DIR]", ""},
        {{"-platform", "offscreen", "--version"}, 0, "velkaro 1.30\n", ""},
        {{"--help", "-platform", "offscreen"}, 0, "Usage: velkaro [--home DIR]", ""},
        {{"--home"}, 2, "", "velkaro: --home needs a folder\n\nUsage: velkaro [--home DIR]"},
        {{"--verbose", "/FILE"}, 2, "", "velkaro: unknown option '--verbose'\n\nUsage: velkaro"},
    };
    QProcessEnvironment withoutDisplay = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        withoutDisplay.remove(QString::fromLatin1(name));
    for (const auto& c : cases) {
        QProcess process;
        process.setProcessEnvironment(withoutDisplay);
        process.start(QStringLiteral(VELKARO_BINARY), c.Arguments);
        ASSERT_TRUE(process.waitForFinished(EventGuardMs)) << c.Arguments.join(' ').toStdString();
        EXPECT_EQ(process.exitCode(), c.ExitCode) << c.Arguments.join(' ').toStdString();
        EXPECT_THAT(process.readAllStandardOutput().toStdString(), HasSubstr(c.Out));
        EXPECT_THAT(process.readAllStandardError().toStdString(), HasSubstr(c.Err));
    }
}

} // namespace
} // namespace velkaro::testing
