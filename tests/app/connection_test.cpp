#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "app/status_line.h"
#include "program_fixture.h"
#include "tests/support/cluster_lines.h"
#include "ui/widget_look.h"

// The telnet connection as the user meets it: the status line always says what is going on,
// a lost connection comes back by itself, the first failure names the node and the cause,
// a refusal stops the attempts, the node's other text stays out of the tabs, and the setup
// dialog edits the cluster list and how the connection is kept.
namespace velkaro::testing {
namespace {

using namespace std::chrono_literals;

const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);
const QColor Orange = ToQColor(StatusOrange);

std::string SpotAt(const std::string& dx, const std::string& hhmm) {
    return ClusterSpot("QX7TT", 50150.0, dx, "JN11CK<ES>IO91VL 55", hhmm + "Z") + "\r\n";
}

class ConnectionTest : public ProgramTest {
protected:
    // Logged in, and the width a DXSpider node is asked for has reached it.
    void StartLoggedIn(const std::string& stored) {
        WriteBytes(SettingsFile(), stored);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitFor([&] { return BackgroundOf(Status()) == Yellow; }));
        ASSERT_TRUE(WaitFor([&] { return node.ReceivedLines().size() == 2; }));
    }
    std::string Address() const { return "DA0BCC 127.0.0.1:" + node.PortText(); }
    const TelnetStatus& Keeper() const { return program->Keeper().Status(); }
    // The time moved to the next attempt.
    void NextAttempt() { time.Advance(Keeper().RetryIn); }
    bool WaitForWaitingAttempt(int attempt) {
        return WaitFor(
            [&] { return Keeper().Now == TelnetStatus::Phase::Waiting && Keeper().Attempt == attempt; });
    }
    std::size_t Count(const std::string& text, const std::string& part) {
        std::size_t count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
    void Type(QLineEdit& field, const std::string& text) {
        field.selectAll();
        QTest::keyClicks(&field, QString::fromStdString(text));
    }
    void ClickRow(int row) {
        QTreeWidget& list = Dialog().ClusterList();
        QTreeWidgetItem* item = list.topLevelItem(row - 1);
        ASSERT_TRUE(item);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
    }
};

TEST_F(ConnectionTest, ADropIsShownAsItIsAndTheProgramReconnectsByItself) {
    StartLoggedIn(FirstRunFile());
    EXPECT_EQ(StatusText(), " Connected to " + Address() + " since 21:30Z");
    node.Send(SpotAt("QZ8UU", "2130"));
    ASSERT_TRUE(WaitFor([&] { return StatusText().ends_with(", last spot 21:30Z"); }));
    time.Advance(5min);
    node.Send(SpotAt("QZ8VV", "2135"));
    ASSERT_TRUE(WaitFor([&] { return StatusText().ends_with(", last spot 21:35Z"); }));
    EXPECT_EQ(StatusText(), " Connected to " + Address() + " since 21:30Z, last spot 21:35Z");

    node.DropConnection();
    ASSERT_TRUE(WaitForWaitingAttempt(1));
    const long wait = static_cast<long>(Keeper().RetryIn.count());
    EXPECT_GE(wait, 4);
    EXPECT_LE(wait, 6);
    EXPECT_EQ(StatusText(), " Connection to " + Address() +
                                " lost (closed by the node) \u2013 reconnecting in " + std::to_string(wait) +
                                " s (attempt 1)");
    EXPECT_EQ(BackgroundOf(Status()), Orange);
    EXPECT_EQ(Status().toolTip(), "Click to reconnect now");
    time.Advance(1s);
    ASSERT_TRUE(WaitFor([&] {
        return StatusText().find("reconnecting in " + std::to_string(wait - 1) + " s") != std::string::npos;
    }));

    NextAttempt();
    ASSERT_TRUE(WaitFor([&] { return BackgroundOf(Status()) == Yellow; }));
    EXPECT_EQ(StatusText(), " Connected to " + Address() + " since 21:35Z, last spot 21:35Z");
    EXPECT_EQ(node.ConnectionCount(), 2);
    // The spots stay, and each connection's prompt stands once above them.
    EXPECT_EQ(Count(Shown(0), "DL1ABC de Q1TST-2"), 2U);
    EXPECT_EQ(Count(Shown(0), "QZ8VV"), 1U);

    // Down for a while after a short connection: the attempts count on, and no box opens.
    node.GoDown();
    ASSERT_TRUE(WaitForWaitingAttempt(2));
    NextAttempt();
    ASSERT_TRUE(WaitForWaitingAttempt(3));
    EXPECT_TRUE(StatusText().starts_with(" Connection to " + Address() +
                                         " lost (the node refused the connection) \u2013 reconnecting in "))
        << StatusText();
    EXPECT_TRUE(StatusText().ends_with(" s (attempt 3)")) << StatusText();
    EXPECT_TRUE(presenter.Shown.empty());

    // Back: a click reconnects at once.
    ASSERT_TRUE(node.ComeBack());
    QTest::mouseClick(&Status(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return BackgroundOf(Status()) == Yellow; }));
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_EQ(node.ConnectionCount(), 3);
}

TEST_F(ConnectionTest, TheFirstConnectionsFailureNamesTheNodeAndTheCauseInOneBox) {
    node.GoDown();
    WriteBytes(SettingsFile(), FirstRunFile());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForWaitingAttempt(1));
    ASSERT_EQ(presenter.Shown.size(), 1U);
    EXPECT_EQ(presenter.Shown[0].Title, "Attention!");
    EXPECT_EQ(presenter.Shown[0].Icon, MessageIcon::Information);
    EXPECT_EQ(
        presenter.Shown[0].Text,
        "Can't connect to the telnet cluster DA0BCC (127.0.0.1, port " + node.PortText() +
            "): the node refused the connection.\r\n\r\nMake sure host and port are correct, and check the "
            "firewall settings and your call in the setup.\r\n\r\nThe program tries again by itself; the "
            "status line shows how it goes.");
    EXPECT_TRUE(StatusText().starts_with(" Can't connect to " + Address() +
                                         " (the node refused the connection) \u2013 trying again in "))
        << StatusText();
    EXPECT_EQ(BackgroundOf(Status()), Orange);

    NextAttempt();
    ASSERT_TRUE(WaitForWaitingAttempt(2));
    NextAttempt();
    ASSERT_TRUE(WaitForWaitingAttempt(3));
    EXPECT_EQ(presenter.Shown.size(), 1U); // the automatic attempts open none
    ASSERT_TRUE(node.ComeBack());
    NextAttempt();
    ASSERT_TRUE(WaitFor([&] { return BackgroundOf(Status()) == Yellow; }));
    EXPECT_EQ(node.Call(), "DL1ABC");
}

TEST_F(ConnectionTest, ACallLoggedInElsewhereStopsTheAttemptsAndSaysWhy) {
    StartLoggedIn(FirstRunFile());
    const std::string notice = "Reconnected as DL1ABC on another port, this instance is disconnected";
    node.Send(notice + "\r\n");
    ASSERT_TRUE(WaitFor([&] { return BackgroundOf(Status()) == Red; }));
    EXPECT_EQ(StatusText(), " Not connected to " + Address() + ": the node says \"" + notice +
                                "\" \u2013 click to check the setup");
    EXPECT_TRUE(presenter.Shown.empty());
    time.Advance(10min);
    QTest::qWait(200);
    EXPECT_EQ(node.ConnectionCount(), 1);
    QTest::mouseClick(&Status(), Qt::LeftButton);
    EXPECT_TRUE(Dialog().isVisible());
}

TEST_F(ConnectionTest, TheNodesOtherTextStaysOutOfTheTabsAndTheLastAnnouncementHasItsLine) {
    StartLoggedIn(FirstRunFile());
    EXPECT_FALSE(Window().AnnouncementWidget().isVisible());
    node.Send("To ALL de QX9ZZ: 6m open to EA <dxmaps>\r\nDL1ABC de QX2AB: hi there\r\n"
              "WWV de W0MU <18>:   SFI=150, A=4, K=1, No Storms -> No Storms\r\n" +
              SpotAt("QZ8UU", "2130") + "To LOCAL de QX3CC: 2m Es now\r\n");
    ASSERT_TRUE(
        WaitFor([&] { return Window().AnnouncementWidget().text() == "To LOCAL de QX3CC: 2m Es now"; }));
    EXPECT_TRUE(Window().AnnouncementWidget().isVisible());
    const std::string shown = Shown(0);
    EXPECT_NE(shown.find("QZ8UU"), std::string::npos);
    for (const char* text : {"dxmaps", "hi there", "SFI=150", "2m Es now"})
        EXPECT_EQ(shown.find(text), std::string::npos) << text;
    const std::string console = program->Console().ReceivedText().toPlainText().toStdString();
    for (const char* text : {"dxmaps", "hi there", "SFI=150", "2m Es now"})
        EXPECT_NE(console.find(text), std::string::npos) << text;

    // Another source has no announcements.
    Window().SetupAction().trigger();
    Type(Dialog().CallField(), "!NOCALL!");
    Dialog().SaveButton().click();
    EXPECT_FALSE(Window().AnnouncementWidget().isVisible());
}

// The node drops the connection; after the reconnect the node's history brings the spot that
// came meanwhile, and none of those shown already comes again.
TEST_F(ConnectionTest, AReconnectFillsTheGapWithoutShowingASpotTwice) {
    StartLoggedIn(FirstRunFile());
    node.Send(SpotAt("QZ1AA", "2131") + SpotAt("QZ2BB", "2132"));
    ASSERT_TRUE(WaitFor([&] { return Shown(0).find("QZ2BB") != std::string::npos; }));
    node.DropConnection();
    ASSERT_TRUE(WaitForWaitingAttempt(1));
    auto history = [](const std::string& dx, const std::string& hhmm) {
        return "  50150.0 " + dx + "       18-Dec-2026 " + hhmm + "Z JN11CK<ES>IO91VL 55     <QX7TT>";
    };
    node.SetHistory({history("QZ3CC", "2133"), history("QZ2BB", "2132"), history("QZ1AA", "2131"),
                     history("QZ0OO", "2129")});
    time.Advance(10min); // back at 21:40
    ASSERT_TRUE(WaitFor([&] { return Shown(0).find("QZ3CC") != std::string::npos; }));
    QTest::qWait(200);
    const std::string shown = Shown(0);
    for (const char* dx : {"QZ1AA", "QZ2BB", "QZ3CC"})
        EXPECT_EQ(Count(shown, dx), 1U) << dx << "\n" << shown;
    EXPECT_EQ(shown.find("QZ0OO"), std::string::npos);   // from before the login
    EXPECT_LT(shown.find("QZ3CC"), shown.find("QZ2BB")); // newest on top
    // The spot of the gap arrives at the time it was made, for the Es engine and the recording.
    ASSERT_EQ(program->Log().Line(0, 0).Record().DXCall, "QZ3CC");
    EXPECT_EQ(program->Log().Line(0, 0).ArrivalUtc,
              std::chrono::sys_days{std::chrono::year{2026} / std::chrono::December / 18} + 21h + 33min);
    EXPECT_EQ(node.ReceivedLines(),
              (std::vector<std::string>{"DL1ABC", "set/width 80", "DL1ABC", "set/width 80", "sh/dx 30"}));
}

// A list edited by hand with LF line ends: read, and written back in its own CR LF layout.
TEST_F(ConnectionTest, TheSetupDialogAddsChangesAndRemovesNodesOfTheClusterList) {
    WriteBytes(Folder() / "TelnetDXCluster.txt", "My clusters\nNODE1|one.test|7300\nNODE2|two.test|8000\n");
    StartLoggedIn(FirstRunFile());
    Window().SetupAction().trigger();
    ASSERT_EQ(Dialog().ListRowCount(), 2);

    const struct {
        std::string Name, Host, Port, Problem;
    } refused[] = {
        {"", "three.test", "7300", "Name, host and port must all be filled in."},
        {"NODE|3", "three.test", "7300", "Name, host and port may not hold \"|\", \",\" or a line break."},
        {"NODE3", "three.test", "73OO", "The port \"73OO\" is not a number from 1 to 65535."},
    };
    for (const auto& c : refused) {
        Type(Dialog().NodeNameField(), c.Name);
        Type(Dialog().NodeHostField(), c.Host);
        Type(Dialog().NodePortField(), c.Port);
        Dialog().AddNodeButton().click();
        EXPECT_EQ(Dialog().NodeProblem().text().toStdString(), c.Problem);
        EXPECT_FALSE(Dialog().NodeProblem().isHidden());
        EXPECT_EQ(Dialog().ListRowCount(), 2);
    }
    Type(Dialog().NodePortField(), "7373");
    Dialog().AddNodeButton().click();
    EXPECT_TRUE(Dialog().NodeProblem().isHidden());
    ASSERT_EQ(Dialog().ListRowCount(), 3);
    EXPECT_EQ(Dialog().ListRow(3).Host, "three.test");

    ClickRow(1); // takes the node's fields too
    EXPECT_EQ(Dialog().NodeHostField().text(), "one.test");
    Type(Dialog().NodeHostField(), "uno.test");
    Dialog().ChangeNodeButton().click();
    ClickRow(2);
    Dialog().RemoveNodeButton().click();
    EXPECT_EQ(FileBytes(Folder() / "TelnetDXCluster.txt"),
              "My clusters\r\nNODE1|uno.test|7300\r\nNODE3|three.test|7373\r\n");
    ASSERT_EQ(Dialog().ListRowCount(), 2);
    EXPECT_EQ(Dialog().ListRow(2).Name, "NODE3");

    Dialog().ClusterList().clearSelection();
    Dialog().RemoveNodeButton().click();
    EXPECT_EQ(Dialog().NodeProblem().text(), "Choose a node of the list first.");
    EXPECT_EQ(Dialog().ListRowCount(), 2);
}

// Failover and the commands after the login are settings of the dialog, stored by Save: with
// failover on, the next node of the list is tried after three failed attempts.
TEST_F(ConnectionTest, FailoverAndTheCommandsAfterTheLoginAreSavedAndUsed) {
    FakeClusterNode other;
    WriteBytes(Folder() / "TelnetDXCluster.txt", "DX clusters\r\nDA0BCC|127.0.0.1|" + node.PortText() +
                                                     "\r\nOTHER|127.0.0.1|" + other.PortText() + "\r\n");
    StartLoggedIn(FirstRunFile());
    Window().SetupAction().trigger();
    EXPECT_FALSE(Dialog().FailoverBox().isChecked());
    EXPECT_TRUE(Dialog().GapFillBox().isChecked());
    Dialog().FailoverBox().click();
    Type(Dialog().CommandsField(), "sh/conf; set/ve7cc");
    EXPECT_TRUE(Dialog().SaveButton().isEnabled());
    Dialog().SaveButton().click();
    // What was changed, and nothing else.
    EXPECT_NE(Settings().find("Telnet_Port=" + node.PortText() +
                              "\r\nTelnet_Failover=on\r\nTelnet_CommandsAfterLogin=sh/conf; set/ve7cc\r\n"),
              std::string::npos)
        << Settings();
    ASSERT_TRUE(WaitFor([&] { return node.ReceivedLines().size() == 5; }));
    EXPECT_EQ(node.ReceivedLines(),
              (std::vector<std::string>{"DL1ABC", "set/width 80", "DL1ABC", "sh/conf", "set/ve7cc"}));

    node.GoDown();
    ASSERT_TRUE(WaitForWaitingAttempt(1));
    NextAttempt();
    ASSERT_TRUE(WaitForWaitingAttempt(2));
    NextAttempt();
    ASSERT_TRUE(WaitForWaitingAttempt(3));
    EXPECT_EQ(StatusText().find("OTHER"), std::string::npos);
    NextAttempt();
    ASSERT_TRUE(WaitForWaitingAttempt(4)); // three attempts on the chosen node have failed
    EXPECT_NE(StatusText().find("reconnecting to OTHER 127.0.0.1:" + other.PortText() + " in "),
              std::string::npos)
        << StatusText();
    NextAttempt();
    ASSERT_TRUE(WaitFor([&] { return BackgroundOf(Status()) == Yellow; }));
    EXPECT_TRUE(StatusText().starts_with(" Connected to OTHER 127.0.0.1:" + other.PortText()))
        << StatusText();
    EXPECT_EQ(other.Call(), "DL1ABC");
}

TEST(ConnectionFailureText, SaysWhatToCheckAndWhetherTheProgramTriesAgain) {
    const TelnetSettings node{"DB0SUE", "db0sue.de", "8000", "DL1ABC"};
    const std::string text = ConnectionFailureText(node, "the name could not be found", false);
    EXPECT_TRUE(
        text.starts_with("Can't connect to the telnet cluster DB0SUE (db0sue.de, port 8000): the name "
                         "could not be found."))
        << text;
    EXPECT_EQ(text.find("tries again"), std::string::npos);
    EXPECT_NE(ConnectionFailureText(node, "x", true).find("tries again"), std::string::npos);
}

} // namespace
} // namespace velkaro::testing
