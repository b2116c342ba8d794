#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "display/column_heading.h"
#include "program_fixture.h"
#include "tests/support/cluster_lines.h"
#include "ui/widget_look.h"

// The setup dialog: opening, Save with the switch between the sources, the cluster list.
namespace velkaro::testing {
namespace {

// Yellow is the status background once telnet is connected or the web is listened to. White
// belongs to a connection still being tried, and to the Save button when nothing has been edited.
const QColor Yellow(255, 255, 0);
const QColor White(255, 255, 255);
// In the cluster list, blue and bold mark the node in use; black without bold is an ordinary row.
const QColor Blue(0, 0, 255);
const QColor Black(0, 0, 0);

class SetupTest : public ProgramTest {
protected:
    void StartConnected(const std::string& stored) {
        WriteBytes(SettingsFile(), stored);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitFor([&] { return BackgroundOf(Status()) == Yellow; }));
    }
    void Type(QLineEdit& field, const QString& text) {
        field.selectAll();
        QTest::keyClicks(&field, text);
    }
    void ClickRow(int row) {
        QTreeWidget& list = Dialog().ClusterList();
        QTreeWidgetItem* item = list.topLevelItem(row - 1);
        ASSERT_TRUE(item);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
    }
    int PaneFontSize(int tab) { return Window().TabView(tab).font().pointSize(); }
    QString RecordedFile(const std::string& lines) {
        const QString path = dir.filePath("recorded.txt");
        WriteBytes(path.toStdString(), lines);
        return path;
    }
    // Every cell of the row has this colour and boldness.
    bool RowMarked(int row, const QColor& colour, bool bold) {
        const QTreeWidgetItem* item = Dialog().ClusterList().topLevelItem(row - 1);
        for (int column = 0; column < 3; ++column)
            if (item->foreground(column).color() != colour || item->font(column).bold() != bold) return false;
        return true;
    }
};

TEST_F(SetupTest, SaveSwitchesFromTelnetToWebToFileAndBackToTelnet) {
    StartConnected(FirstRunFile());
    node.Send(ClusterSpot("QX7TT", 50150.0, "QZ8UU", "JN11CK<ES>IO91VL 55", "1252Z") + "\r\n");
    ASSERT_TRUE(WaitFor([&] { return Shown(0).find("QX7TT") != std::string::npos; }));
    EXPECT_EQ(PaneFontSize(0), 10);
    EXPECT_EQ(Window().TabView(3).Heading().toStdString(), ColumnHeading(TelnetColumns));

    // To the web: the call "!NOCALL!" needs no second prompt.
    Window().SetupAction().trigger();
    ASSERT_TRUE(Dialog().isVisible());
    Type(Dialog().CallField(), "!nocall!");
    EXPECT_TRUE(Dialog().SaveButton().isEnabled());
    EXPECT_EQ(Dialog().ExitButton().text(), "&E X I T\n(disregard changes)");
    EXPECT_EQ(BackgroundOf(Dialog().SaveButton()), QColor(0, 255, 0));
    Dialog().SaveButton().click();
    EXPECT_TRUE(presenter.Prompts.empty());
    EXPECT_EQ(program->Mode(), SourceMode::Web);
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_FALSE(program->Console().isVisible());
    EXPECT_EQ(Shown(0), "");
    EXPECT_EQ(PaneFontSize(0), 8);
    EXPECT_EQ(Window().TabView(3).Heading().toStdString(), ColumnHeading(WebColumns));
    EXPECT_EQ(PaneFontSize(3), 8);
    EXPECT_EQ(StatusText(), "Listen to " + web.Url("").toString().toStdString());
    EXPECT_EQ(BackgroundOf(Status()), Yellow);
    EXPECT_TRUE(Status().isVisible());
    EXPECT_TRUE(program->RefreshTimerRunning());
    ASSERT_TRUE(WaitFor([&] { return !node.ConnectionOpen(0); }));
    // The page is read at once.
    ASSERT_TRUE(WaitFor([&] { return Shown(0).find("QX1AA") != std::string::npos; }));
    EXPECT_EQ(Shown(0).find("QX7TT"), std::string::npos);
    EXPECT_NE(Settings().find("[Call]\r\nOwnCall=!NOCALL!\r\n"), std::string::npos);
    EXPECT_NE(Settings().find("[AutoUpdateCheck]\r\nUpdateCheck=on\r\n"), std::string::npos);
    EXPECT_NE(Settings().find("[Position]\r\nLeft="), std::string::npos);

    // To the file replay: it starts at once, and the call sign in use stays, in the file too.
    chosenFile = RecordedFile(ClusterSpot("QX9RR", 50313.0, "QZ1SS", "JN58KH<ES>IM78AB", "1300Z") + "\r\n");
    Window().SetupAction().trigger();
    EXPECT_FALSE(Dialog().ClusterList().isVisible());
    EXPECT_TRUE(program->RefreshTimerRunning()); // the web keeps running while the dialog is open
    Type(Dialog().CallField(), "!FILE!");
    Dialog().SaveButton().click();
    EXPECT_EQ(program->Mode(), SourceMode::File);
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].Title, "Select the File...");
    EXPECT_EQ(fileRequests[0].Filter, "Spot files (*.txt *.log);;All files (*)");
    EXPECT_EQ(fileRequests[0].Folder.toStdString(), Folder().string());
    EXPECT_FALSE(program->RefreshTimerRunning());
    EXPECT_EQ(PaneFontSize(0), 10);
    EXPECT_EQ(Window().TabView(3).Heading().toStdString(), ColumnHeading(TelnetColumns));
    EXPECT_TRUE(StatusText().starts_with(" Replaying recorded.txt: ")) << StatusText();
    EXPECT_EQ(Window().OwnCallWidget().text(), "CALL !NOCALL!");
    ASSERT_TRUE(WaitFor([&] { return !program->Replay().Running(); }));
    EXPECT_EQ(StatusText(), " finished: 1 spot from recorded.txt");
    EXPECT_NE(Shown(3).find("QX9RR"), std::string::npos);
    EXPECT_EQ(Shown(0).find("QX1AA"), std::string::npos);
    EXPECT_NE(Settings().find("[Call]\r\nOwnCall=!NOCALL!\r\n"), std::string::npos);
    EXPECT_EQ(program->CurrentSettings().OwnCall, "!NOCALL!");

    // Back to telnet: a new call sign must be typed again.
    presenter = ScriptedPresenter({"dl1abc"});
    Window().SetupAction().trigger();
    EXPECT_EQ(Dialog().CallField().text(), "!NOCALL!");
    Type(Dialog().CallField(), "DL1ABC");
    Dialog().SaveButton().click();
    ASSERT_EQ(presenter.Prompts.size(), 1u);
    EXPECT_EQ(presenter.Prompts[0].Text, "What is YOUR call sign ?");
    EXPECT_EQ(presenter.Prompts[0].Preset, "");
    EXPECT_EQ(program->Mode(), SourceMode::Telnet);
    EXPECT_TRUE(program->Console().isVisible());
    EXPECT_EQ(Shown(3), "");
    EXPECT_EQ(PaneFontSize(0), 10);
    EXPECT_FALSE(program->RefreshTimerRunning());
    EXPECT_EQ(StatusText(), " trying to connect to DA0BCC 127.0.0.1:" + node.PortText());
    EXPECT_EQ(BackgroundOf(Status()), White);
    ASSERT_TRUE(WaitFor([&] { return node.ConnectionCount() == 2 && node.Call() == "DL1ABC"; }));
    ASSERT_TRUE(WaitFor([&] { return BackgroundOf(Status()) == Yellow; }));
    EXPECT_NE(Settings().find("[Call]\r\nOwnCall=DL1ABC\r\n"), std::string::npos);
}

TEST_F(SetupTest, SaveWithoutChangesReconnectsKeepingTheSpots) {
    StartConnected(FirstRunFile());
    node.Send(ClusterSpot("QX7TT", 50150.0, "QZ8UU", "JN11CK<ES>IO91VL 55", "1252Z") + "\r\n");
    ASSERT_TRUE(WaitFor([&] { return Shown(0).find("QX7TT") != std::string::npos; }));
    Window().SetupAction().trigger();
    Dialog().SaveButton().setEnabled(true);
    Dialog().SaveButton().click();
    EXPECT_TRUE(presenter.Prompts.empty());
    EXPECT_NE(Shown(0).find("QX7TT"), std::string::npos);
    EXPECT_FALSE(program->Console().isVisible());
    ASSERT_TRUE(WaitFor([&] { return node.ConnectionCount() == 2 && !node.ConnectionOpen(0); }));
}

// A refused Save changes nothing: the connection stays up, and the status line says so truly.
TEST_F(SetupTest, AnInvalidLocatorEndsSaveAndLeavesTheConnectionAsItWas) {
    StartConnected(FirstRunFile());
    const std::string stored = Settings();
    const std::string connected = StatusText();
    Window().SetupAction().trigger();
    Type(Dialog().LocatorField(), "jo6");
    Dialog().SaveButton().click();
    ASSERT_EQ(presenter.Shown.size(), 1u);
    EXPECT_EQ(presenter.Shown[0].Text, "Locator is not correct !");
    EXPECT_EQ(presenter.Shown[0].Title, "");
    EXPECT_EQ(presenter.Shown[0].Icon, MessageIcon::Exclamation);
    EXPECT_EQ(presenter.Shown[0].Buttons, MessageButtons::Ok);
    EXPECT_EQ(Dialog().LocatorField().text(), "");
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_EQ(Settings(), stored);
    Dialog().ExitButton().click();
    QTest::qWait(100);
    EXPECT_TRUE(node.ConnectionOpen(0));
    EXPECT_TRUE(program->Telnet().TelnetConnected());
    EXPECT_EQ(StatusText(), connected);
    EXPECT_EQ(BackgroundOf(Status()), Yellow);
    node.Send(ClusterSpot("QX7TT", 50150.0, "QZ8UU", "JN11CK<ES>IO91VL 55", "1252Z") + "\r\n");
    ASSERT_TRUE(WaitFor([&] { return Shown(0).find("QX7TT") != std::string::npos; }));

    Window().SetupAction().trigger();
    Type(Dialog().LocatorField(), "jo62qm");
    Dialog().SaveButton().click();
    EXPECT_FALSE(Dialog().isVisible());
    ASSERT_TRUE(WaitFor([&] { return node.ConnectionCount() == 2; }));
}

// From the file replay to the web page: the page is fetched and drawn, not the last one.
TEST_F(SetupTest, SwitchingFromAReplayToTheWebFetchesThePage) {
    WriteBytes(SettingsFile(), FirstRunFile());
    chosenFile = RecordedFile(ClusterSpot("QX9RR", 50313.0, "QZ1SS", "JN58KH<ES>IM78AB", "1300Z") + "\r\n");
    ASSERT_TRUE(Start({"/FILE"}));
    ASSERT_TRUE(WaitFor([&] { return !program->Replay().Running(); }));
    ASSERT_NE(Shown(0).find("QX9RR"), std::string::npos);

    Window().SetupAction().trigger();
    Type(Dialog().CallField(), "!NOCALL!");
    Dialog().SaveButton().click();
    EXPECT_EQ(program->Mode(), SourceMode::Web);
    ASSERT_TRUE(
        WaitFor([&] { return web.RequestCount(WebPagePath) == 1 && !program->WebCycle().Running(); }));
    EXPECT_NE(Shown(0).find("QX1AA"), std::string::npos);
    EXPECT_EQ(Shown(0).find("Sorry - no Es-spots found !"), std::string::npos);
    EXPECT_FALSE(Window().ActivityWidget().isVisible());
}

TEST_F(SetupTest, ExitWithoutSavingKeepsTheWebRunningAndDropsTheEdits) {
    WriteBytes(SettingsFile(), FirstRunFile("!NOCALL!"));
    ASSERT_TRUE(Start());
    const std::string stored = Settings();
    Window().SetupAction().trigger();
    EXPECT_TRUE(program->RefreshTimerRunning());
    Type(Dialog().CallField(), "DL9XYZ");
    Dialog().ExitButton().click();
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_FALSE(Dialog().SaveButton().isEnabled());
    EXPECT_TRUE(program->RefreshTimerRunning());
    EXPECT_EQ(Settings(), stored);
    Window().SetupAction().trigger();
    EXPECT_EQ(Dialog().CallField().text(), "!NOCALL!");
    EXPECT_EQ(Dialog().ExitButton().text(), "&E X I T");
    EXPECT_EQ(BackgroundOf(Dialog().SaveButton()), White);
}

TEST_F(SetupTest, TheStatusLineOpensTheSetupWhenTryingAgainIsOfNoUseAndRefreshesTheWeb) {
    std::string badPort = FirstRunFile();
    badPort.replace(badPort.find("Telnet_Port=") + 12, node.PortText().size(), "73OO");
    WriteBytes(SettingsFile(), badPort);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitFor([&] { return BackgroundOf(Status()) == QColor(255, 0, 0); }));
    EXPECT_EQ(StatusText(),
              " Not connected to DA0BCC 127.0.0.1:73OO: the port \"73OO\" is not a number from 1 "
              "to 65535 \u2013 click to check the setup");
    EXPECT_EQ(Status().toolTip(), "Click to check the setup");
    ASSERT_EQ(presenter.Shown.size(), 1u);
    EXPECT_EQ(presenter.Shown[0].Title, "Attention!");
    QTest::mouseClick(&Status(), Qt::LeftButton);
    EXPECT_TRUE(Dialog().isVisible());
    program.reset();

    WriteBytes(SettingsFile(), FirstRunFile("!NOCALL!"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitFor([&] { return !program->WebCycle().Running(); }));
    const int requests = web.RequestCount(WebPagePath);
    QTest::mouseClick(&Status(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return web.RequestCount(WebPagePath) == requests + 1; }));
    EXPECT_FALSE(Dialog().isVisible());
}

TEST_F(SetupTest, TheClusterListMarksTheNodeInUseAndAClickTakesAnother) {
    WriteBytes(Folder() / "TelnetDXCluster.txt", "DX clusters\r\nDA0BCC|127.0.0.1|1\r\nTE1ST|127.0.0.1|" +
                                                     node.PortText() + "\r\nQX,9|node.test|7\r\nLOST|x|1");
    StartConnected(FirstRunFile());
    Window().SetupAction().trigger();
    ASSERT_EQ(Dialog().ListRowCount(), 3);
    EXPECT_EQ(Dialog().ListRow(3).Key, "---3");
    EXPECT_EQ(Dialog().ListRow(2).Port, node.PortText());
    EXPECT_TRUE(RowMarked(1, Blue, true));
    EXPECT_TRUE(RowMarked(2, Black, false));

    ClickRow(2);
    EXPECT_EQ(program->CurrentSettings().TelnetCall, "TE1ST");
    EXPECT_EQ(program->CurrentSettings().TelnetPort, node.PortText());
    EXPECT_TRUE(RowMarked(1, Black, false));
    EXPECT_TRUE(RowMarked(2, Black, false));
    EXPECT_TRUE(Dialog().SaveButton().isEnabled());
    EXPECT_EQ(Dialog().ExitButton().text(), "&E X I T\n(disregard changes)");
    // Nothing is written before Save.
    EXPECT_NE(Settings().find("Telnet_Call=DA0BCC"), std::string::npos);
    Dialog().SaveButton().click();
    EXPECT_EQ(StatusText(), " trying to connect to TE1ST 127.0.0.1:" + node.PortText());
    EXPECT_NE(Settings().find("[Telnet]\r\nTelnet_Call=TE1ST\r\nTelnet_Host=127.0.0.1\r\nTelnet_Port=" +
                              node.PortText() + "\r\n"),
              std::string::npos);
    ASSERT_TRUE(WaitFor([&] { return node.ConnectionCount() == 2; }));

    // The row now in use is marked; a name with a comma moves the values along.
    Window().SetupAction().trigger();
    EXPECT_TRUE(RowMarked(1, Black, false));
    EXPECT_TRUE(RowMarked(2, Blue, true));
    ClickRow(3);
    EXPECT_EQ(program->CurrentSettings().TelnetCall, "QX");
    EXPECT_EQ(program->CurrentSettings().TelnetHost, "9");
    EXPECT_EQ(program->CurrentSettings().TelnetPort, "node.test");
    // Leaving without Save gives the stored node back at the next opening.
    Dialog().ExitButton().click();
    Window().SetupAction().trigger();
    EXPECT_EQ(program->CurrentSettings().TelnetCall, "TE1ST");
}

TEST_F(SetupTest, WithoutAMatchingNodeEveryRowIsMarkedAndAClickUnmarksThemAll) {
    WriteBytes(Folder() / "TelnetDXCluster.txt", "DX clusters\r\nNODE1|127.0.0.1|1\r\nNODE2|127.0.0.1|2\r\n");
    StartConnected(FirstRunFile());
    Window().SetupAction().trigger();
    ASSERT_EQ(Dialog().ListRowCount(), 2);
    EXPECT_TRUE(RowMarked(1, Blue, true));
    EXPECT_TRUE(RowMarked(2, Blue, true));
    ClickRow(2);
    EXPECT_TRUE(RowMarked(1, Black, false));
    EXPECT_TRUE(RowMarked(2, Black, false));
    EXPECT_EQ(program->CurrentSettings().TelnetCall, "NODE2");

    // A list without entries, or no file at all, changes nothing that is marked or listed.
    Dialog().ExitButton().click();
    std::filesystem::remove(Folder() / "TelnetDXCluster.txt");
    Window().SetupAction().trigger();
    EXPECT_EQ(Dialog().ListRowCount(), 2);
    Dialog().ExitButton().click();
    WriteBytes(Folder() / "TelnetDXCluster.txt", "DX clusters\r\n");
    Window().SetupAction().trigger();
    EXPECT_EQ(Dialog().ListRowCount(), 0);
}

} // namespace
} // namespace velkaro::testing
