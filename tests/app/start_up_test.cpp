#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/status_line.h"
#include "program_fixture.h"
#include "tests/support/cluster_lines.h"
#include "ui/widget_look.h"

// Start-up, the command line and the end of the program.
namespace velkaro::testing {
namespace {

using ::testing::ElementsAre;

// The logical DPI converts between pixels and twips: at 96 DPI one pixel is 1440 / 96 = 15 twips.
// The two axes are kept apart because they may differ.
double DpiX() {
    return QGuiApplication::primaryScreen()->logicalDotsPerInchX();
}
double DpiY() {
    return QGuiApplication::primaryScreen()->logicalDotsPerInchY();
}

// Where the window goes when it has no usable stored position.
QPoint CentredOnScreen(const QWidget& window) {
    // The available area leaves out panels and task bars and need not begin at 0, so its origin is
    // added. With an area 1000 pixels wide starting at 0 and a window of 600, the left edge is at
    // 200.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size = window.frameGeometry().size();
    return QPoint(screen.x() + (screen.width() - size.width()) / 2,
                  screen.y() + (screen.height() - size.height()) / 2);
}

// Within the few pixels of the frame that a window gets when it is shown.
bool CentredOn(const QWidget& window, const QWidget& on) {
    // Dividing by 2.0 keeps the half pixel of odd sizes, which the integer QRect::center() would
    // lose.
    const auto centre = [](const QRect& r) {
        return QPointF(r.x() + r.width() / 2.0, r.y() + r.height() / 2.0);
    };
    const QPointF offset = centre(window.frameGeometry()) - centre(on.frameGeometry());
    // Each axis is judged alone: an offset of 3 pixels still passes.
    return std::abs(offset.x()) <= 3 && std::abs(offset.y()) <= 3;
}

// Only CR LF ends a line, and blank lines count: "a\r\n\r\n" gives "a" and an empty line. After
// the loop start stands behind the last CR LF, so it equals the size only if the text ends with
// one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (auto end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "a last line without CR LF";
    return lines;
}

class StartUpTest : public ProgramTest {};

TEST_F(StartUpTest, FirstRunAsksForCallAndLocatorStoresThemAndOpensTheSetupDialog) {
    presenter = ScriptedPresenter({"dl1abc", "jo62qm"});
    ASSERT_TRUE(Start());
    ASSERT_EQ(presenter.Prompts.size(), 2u);
    EXPECT_EQ(presenter.Prompts[0].Text, "What is YOUR call sign ?");
    EXPECT_EQ(presenter.Prompts[0].Title, "VELKARO");
    EXPECT_EQ(presenter.Prompts[0].Preset, "");
    EXPECT_EQ(presenter.Prompts[1].Text, "What is your Locator ? ");
    EXPECT_EQ(presenter.Prompts[1].Preset, "JN58KH");
    EXPECT_TRUE(presenter.Shown.empty());
    EXPECT_EQ(Settings(), FirstRunFile());

    // Telnet mode, the window shown, the setup dialog open over it with the new values.
    EXPECT_EQ(program->Mode(), SourceMode::Telnet);
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Window().windowTitle(), "VELKARO V1.30      MUF Calculator by QX9ZZV");
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_EQ(Dialog().windowTitle(), "Setup");
    EXPECT_EQ(Dialog().CallField().text(), "DL1ABC");
    EXPECT_EQ(Dialog().LocatorField().text(), "JO62QM");
    EXPECT_TRUE(Dialog().AutoUpdateBox().isChecked());
    EXPECT_FALSE(Dialog().SaveButton().isEnabled());
    EXPECT_TRUE(CentredOn(Dialog(), Window()));

    // The shipped cluster list is in the folder, its default node marked.
    ASSERT_TRUE(std::filesystem::exists(Folder() / "TelnetDXCluster.txt"));
    ASSERT_GE(Dialog().ListRowCount(), 5);
    EXPECT_EQ(Dialog().ListRow(1).Name, "DA0BCC");
    EXPECT_EQ(Dialog().ClusterList().topLevelItem(0)->foreground(0).color(), QColor(0, 0, 255));
    EXPECT_TRUE(Dialog().ClusterList().topLevelItem(0)->font(2).bold());
    EXPECT_EQ(Dialog().ClusterList().topLevelItem(1)->foreground(0).color(), QColor(0, 0, 0));

    EXPECT_EQ(Window().OwnCallWidget().text(), "CALL DL1ABC");
    EXPECT_EQ(Window().OwnLocatorWidget().text(), "LOC JO62QM");
    EXPECT_EQ(StatusText(), " trying to connect to DA0BCC 127.0.0.1:" + node.PortText());
    ASSERT_TRUE(WaitFor([&] { return node.Call() == "DL1ABC"; }));
    ASSERT_TRUE(WaitFor([&] { return BackgroundOf(Status()) == QColor(255, 255, 0); }));
    EXPECT_EQ(StatusText(), " Connected to DA0BCC 127.0.0.1:" + node.PortText() + " since 21:30Z");

    // The first exit adds the position: 21 lines in all.
    Window().move(150, 96);
    Window().EndButton().click();
    EXPECT_EQ(endCount, 1);
    EXPECT_FALSE(Window().isVisible());
    const std::vector<std::string> lines = Lines(Settings());
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(Settings(), FirstRunFile() + "[Position]\r\nLeft=" + FormatTwips(150 * 1440 / DpiX()) +
                              "\r\nTop=" + FormatTwips(96 * 1440 / DpiY()) + "\r\nSSTAB=0\r\n");
}

TEST_F(StartUpTest, TheFirstRunRefusesUnusableCallsAndTakesTheMakerCode) {
    presenter = ScriptedPresenter({"nocall", "qx9zzv/p", "ab", "qx9z", "jo6", "jo62qm"});
    ASSERT_TRUE(Start());
    EXPECT_TRUE(presenter.ScriptUsedUp());
    ASSERT_EQ(presenter.Shown.size(), 4u);
    EXPECT_TRUE(presenter.Shown[0].Text.starts_with("nocall  is not a valid call sign !\r\n"));
    EXPECT_EQ(presenter.Shown[1].Text, "QX9ZZV/P  is NOT YOUR call sign !");
    EXPECT_TRUE(presenter.Shown[2].Text.starts_with("ab  is not a valid call sign !"));
    // The maker code stands for the maker's call; an invalid locator is explained and asked
    // for again, with the text typed to be put right.
    EXPECT_EQ(presenter.Shown[3].Text,
              "'jo6' is not a valid locator: expected 4 or 6 characters such as JO40 or JO40AA");
    ASSERT_EQ(presenter.Prompts.size(), 6u);
    EXPECT_EQ(presenter.Prompts[5].Preset, "jo6");
    EXPECT_EQ(Settings(), FirstRunFile("QX9ZZV", "JO62QM"));
    ASSERT_TRUE(WaitFor([&] { return node.Call() == "QX9ZZV"; }));
}

TEST_F(StartUpTest, CancellingTheFirstCallPromptEndsTheProgramWithoutAFile) {
    presenter = ScriptedPresenter({std::nullopt});
    // Start still succeeds, because a program object exists; that it has already ended shows in
    // Ended() and in endCount.
    ASSERT_TRUE(Start());
    EXPECT_TRUE(program->Ended());
    EXPECT_EQ(endCount, 1);
    ASSERT_EQ(presenter.Shown.size(), 1u);
    EXPECT_EQ(presenter.Shown[0].Text, "Sorry, without a valid call sign VELKARO will now be terminated !");
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(node.ConnectionCount(), 0);
    // Nothing but the window's place is stored without a call sign.
    EXPECT_EQ(Settings().rfind("[Position]\r\nLeft=", 0), 0u) << Settings();
    EXPECT_EQ(Settings().find("OwnCall"), std::string::npos);
}

// The answers were to replace the old file; without them it stays as it was, byte for byte
// (its LF line ends too), and gets no position written into it.
TEST_F(StartUpTest, CancellingTheFirstCallPromptOverAnOldFileLeavesItAsItWas) {
    // An older version and no locator: such a file is not taken over, and the prompts come as they
    // do in an empty folder.
    const std::string old = "[Version]\nVersion=1.29\n[Call]\nOwnCall=G4OLD\n";
    WriteBytes(SettingsFile(), old);
    presenter = ScriptedPresenter({std::nullopt});
    ASSERT_TRUE(Start());
    EXPECT_EQ(endCount, 1);
    EXPECT_EQ(Settings(), old);
}

TEST_F(StartUpTest, AnOutdatedFileWithAReservedCallAsksOnlyForTheLocator) {
    WriteBytes(SettingsFile(), "[Version]\r\nVersion=1.2\r\n[Call]\r\nOwnCall=!nocall!\r\n");
    presenter = ScriptedPresenter({"jo62qm"});
    ASSERT_TRUE(Start());
    ASSERT_EQ(presenter.Prompts.size(), 1u);
    EXPECT_EQ(presenter.Prompts[0].Text, "What is your Locator ? ");
    EXPECT_EQ(program->CurrentSettings().OwnCall, "!NOCALL!");
    EXPECT_EQ(program->Mode(), SourceMode::Web);
}

TEST_F(StartUpTest, ACancelledFirstLocatorPromptStoresTheDefaultLocator) {
    presenter = ScriptedPresenter({"DL1ABC", std::nullopt});
    ASSERT_TRUE(Start());
    EXPECT_EQ(program->CurrentSettings().OwnLocator, "JN58KH");
    EXPECT_NE(Settings().find("[Locator]\r\nOwnLocator=JN58KH\r\n\r\n"), std::string::npos);
}

TEST_F(StartUpTest, ASecondStartReadsTheFileAndRestoresWindowAndTab) {
    const std::string stored = FirstRunFile() + "[Position]\r\nLeft=1440\r\nTop=720\r\nSSTAB=2\r\n";
    WriteBytes(SettingsFile(), stored);
    ASSERT_TRUE(Start()); // any prompt fails the test
    EXPECT_TRUE(presenter.Prompts.empty());
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_EQ(Window().Tabs().currentIndex(), 2);
    EXPECT_EQ(Window().Tabs().tabText(2), "2m");
    EXPECT_EQ(Window().frameGeometry().topLeft(),
              QPoint(TwipsToPixels(1440, DpiX()), TwipsToPixels(720, DpiY())));
    EXPECT_EQ(Window().OwnCallWidget().text(), "CALL DL1ABC");
    ASSERT_TRUE(WaitFor([&] { return node.Call() == "DL1ABC"; }));
    EXPECT_EQ(Settings(), stored);
}

TEST_F(StartUpTest, AnOutdatedFileIsMadeAnewWithThePrompts) {
    WriteBytes(SettingsFile(), "[Version]\r\nVersion=1.29\r\n[Call]\r\nOwnCall=G4OLD\r\n"
                               "[Position]\r\nLeft=1440\r\nTop=720\r\nSSTAB=2\r\n");
    presenter = ScriptedPresenter({"dl1abc", "jo62qm"});
    ASSERT_TRUE(Start());
    EXPECT_EQ(presenter.Prompts.size(), 2u);
    // Nothing of the old file is carried over: its call, its position and its tab 2 are all gone.
    EXPECT_EQ(Settings(), FirstRunFile());
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_EQ(Window().Tabs().currentIndex(), 0);
}

TEST_F(StartUpTest, StoredPositionsThatAreNoUsablePlaceCentreTheWindowOnTabZero) {
    const struct {
        const char* Left;
        const char* Top;
        const char* Tab;
    } cases[] = {
        {"abc", "720", "1x"},       {"1440", "", "7"}, {"2000000", "720", "-1"},
        {"1440", "-900000", "5.9"}, {"", "", "2.5e3"},
    };
    for (const auto& c : cases) {
        WriteBytes(SettingsFile(), FirstRunFile() + "[Position]\r\nLeft=" + c.Left + "\r\nTop=" + c.Top +
                                       "\r\nSSTAB=" + c.Tab + "\r\n");
        ASSERT_TRUE(Start());
        EXPECT_EQ(Window().frameGeometry().topLeft(), CentredOnScreen(Window())) << c.Left << " " << c.Top;
        EXPECT_EQ(Window().Tabs().currentIndex(), 0) << c.Tab;
        program.reset();
    }
}

TEST_F(StartUpTest, TheCommandLineChoosesTheSourceAndNode) {
    const std::string port = node.PortText();
    const struct {
        std::vector<std::string> Options;
        SourceMode Mode;
        std::string Host;
        std::string Port;
    } cases[] = {
        {{}, SourceMode::Telnet, "127.0.0.1", port},
        {{"/webcluster"}, SourceMode::Web, "127.0.0.1", port},
        {{"/TELNETCLUSTER"}, SourceMode::Telnet, "127.0.0.1", "7300"},
        {{"/DXSpider"}, SourceMode::Telnet, "127.0.0.1", "7300"},
        {{"/db0sue"}, SourceMode::Telnet, "127.0.0.1", "8000"},
        {{"/File"}, SourceMode::File, "127.0.0.1", port},
        {{"/WEBCLUSTER "}, SourceMode::Telnet, "127.0.0.1", port},
        {{"/WEBCLUSTER", "/FILE"}, SourceMode::Telnet, "127.0.0.1", port},
    };
    WriteBytes(SettingsFile(), FirstRunFile());
    for (const auto& c : cases) {
        const std::string text = c.Options.empty() ? "" : c.Options.front();
        presenter = ScriptedPresenter();
        ASSERT_TRUE(Start(c.Options)) << text;
        EXPECT_EQ(program->Mode(), c.Mode) << text;
        EXPECT_EQ(program->CurrentSettings().TelnetCall, "DA0BCC") << text;
        EXPECT_EQ(program->CurrentSettings().TelnetHost, c.Host) << text;
        EXPECT_EQ(program->CurrentSettings().TelnetPort, c.Port) << text;
        const bool unknown = c.Options.size() > 1 || text == "/WEBCLUSTER ";
        if (unknown) {
            std::string given = c.Options[0];
            for (std::size_t i = 1; i < c.Options.size(); ++i)
                given += " " + c.Options[i];
            ASSERT_FALSE(presenter.Shown.empty()) << text;
            EXPECT_EQ(presenter.Shown[0].Text, given + " unknown command, default setting is used !");
        } else if (c.Mode != SourceMode::Telnet || c.Port == port) {
            EXPECT_TRUE(presenter.Shown.empty()) << text;
        }
        program.reset();
    }
    // The presets live in memory only.
    EXPECT_EQ(Settings(), FirstRunFile());
}

TEST_F(StartUpTest, AStoredNoCallChoosesTheWebUnlessTheCommandLineSaysTelnet) {
    WriteBytes(SettingsFile(), FirstRunFile("!NOCALL!"));
    ASSERT_TRUE(Start());
    EXPECT_EQ(program->Mode(), SourceMode::Web);
    EXPECT_TRUE(program->RefreshTimerRunning());
    program.reset();

    ASSERT_TRUE(Start({"/telnetcluster"}));
    EXPECT_EQ(program->Mode(), SourceMode::Telnet);
    EXPECT_EQ(program->CurrentSettings().TelnetPort, "7300");
    EXPECT_EQ(StatusText(), " trying to connect to DA0BCC 127.0.0.1:7300");
}

TEST_F(StartUpTest, ThePositionIsStoredOnceHoweverTheProgramEnds) {
    WriteBytes(SettingsFile(), FirstRunFile());
    // The window manager's close, then every other way out once more.
    ASSERT_TRUE(Start());
    Window().move(300, 200);
    Window().Tabs().setCurrentIndex(3);
    Window().close();
    EXPECT_EQ(endCount, 1);
    EXPECT_TRUE(program->Ended());
    EXPECT_NE(Settings().find("\nSSTAB=3\r\n"), std::string::npos);
    EXPECT_NE(Settings().find("Left=" + FormatTwips(300 * 1440 / DpiX()) + "\r\n"), std::string::npos);
    WriteBytes(SettingsFile(), "changed");
    program->End();
    program->SavePositionAndExit();
    Window().close();
    EXPECT_EQ(Settings(), "changed");
    EXPECT_EQ(endCount, 1);
    EXPECT_FALSE(Window().isVisible());
    EXPECT_FALSE(program->Telnet().TelnetConnected());
}

TEST_F(StartUpTest, ASettingsFolderThatTakesNoFilesGivesOneMessageNamingTheFile) {
    WriteBytes(Folder() / "file", "not a folder");
    const std::filesystem::path home = Folder() / "file" / "velkaro";
    presenter = ScriptedPresenter({"dl1abc", "jo62qm"});
    std::vector<std::string> arguments{"--home", home.string()};
    ProgramHooks hooks;
    hooks.Presenter = &presenter;
    hooks.EndProgram = [this] { ++endCount; };
    hooks.NotificationBus = notificationBus;
    hooks.PlayAlertSound = [] {};
    std::ostringstream out;
    program = StartVelkaro(arguments, Environment(), FolderPlaces{}, hooks, out, out).Started;
    ASSERT_TRUE(program);
    ASSERT_EQ(presenter.Shown.size(), 1u);
    const std::string file = (home / "velkaro.ini").string();
    EXPECT_NE(presenter.Shown[0].Text.find("'" + file + "'"), std::string::npos) << presenter.Shown[0].Text;
    // The answers hold for the run: no second prompt when the dialog reloads.
    EXPECT_EQ(presenter.Prompts.size(), 2u);
    EXPECT_EQ(Dialog().CallField().text(), "DL1ABC");
    ASSERT_TRUE(WaitFor([&] { return node.Call() == "DL1ABC"; }));
    program->OpenSetupDialog();
    EXPECT_EQ(Dialog().LocatorField().text(), "JO62QM");
    EXPECT_EQ(presenter.Prompts.size(), 2u);

    Window().EndButton().click();
    EXPECT_EQ(presenter.Shown.size(), 1u);
    EXPECT_EQ(endCount, 1);
}

TEST_F(StartUpTest, AnInvalidOwnLocatorIsReportedForEveryTwoLocatorSpot) {
    // A stored locator is not checked at the start: JO6 raises no prompt, and the fault is
    // reported only when a spot needs it.
    WriteBytes(SettingsFile(), FirstRunFile("DL1ABC", "JO6"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitFor([&] { return BackgroundOf(Status()) == QColor(255, 255, 0); }));
    node.Send(ClusterSpot("QX1AA", 50313.0, "QZ2BB", "JN58KH<ES>IM78AB tnx", "1246Z") + "\r\n");
    ASSERT_TRUE(WaitFor([&] { return presenter.Shown.size() == 1; }));
    EXPECT_EQ(presenter.Shown[0].Text, "Own Locator in velkaro.ini is wrong !");
    EXPECT_EQ(presenter.Shown[0].Buttons, MessageButtons::Ok);
    // Locators in small letters count as well, and the second message shows that the report is
    // repeated for each such spot.
    node.Send(ClusterSpot("QX3CC", 50110.0, "QZ4DD", "jn03<ES>jn85 59", "1247Z") + "\r\n");
    ASSERT_TRUE(WaitFor([&] { return presenter.Shown.size() == 2; }));
    // The spots are shown all the same.
    ASSERT_TRUE(WaitFor([&] { return Shown(3).find("QX1AA") != std::string::npos; }));
}

TEST_F(StartUpTest, TheAboutCommandOpensTheAboutWindowAndKeepsTheWebTimerRunning) {
    std::vector<QWidget*> opened;
    openAbout = [&](QWidget& mainWindow) { opened.push_back(&mainWindow); };
    WriteBytes(SettingsFile(), FirstRunFile("!NOCALL!"));
    ASSERT_TRUE(Start());
    Window().AboutAction().trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], &Window());
    EXPECT_TRUE(program->RefreshTimerRunning());
    program.reset();

    WriteBytes(SettingsFile(), FirstRunFile());
    ASSERT_TRUE(Start());
    Window().AboutAction().trigger();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_FALSE(program->RefreshTimerRunning());
}

} // namespace
} // namespace velkaro::testing
