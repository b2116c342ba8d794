#include "sources/telnet_session.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "tests/support/event_guard.h"

#include "display/line_preparation.h"
#include "sources/telnet_status.h"
#include "support/cluster_lines.h"
#include "support/fake_cluster_node.h"
#include "support/live_display.h"
#include "support/threaded_feeder.h"
#include "tests/support/scripted_presenter.h"

namespace velkaro {
namespace {

using testing::WaitForEvent;

using testing::ClusterSpot;
using testing::FakeClusterNode;
using testing::LiveDisplay;
using testing::NodePrompt;

const std::string SpotA =
    ClusterSpot("DL1ABC", 50110.0, "EA7ABC", "JN58KH<ES>IM76AB tnx fb sig", "1246Z") + " JN58\a\a\r\n";
const std::string SpotB = ClusterSpot("OK1XYZ", 144300.0, "I5ABC", "JN79<ES>jn53 big sigs", "1253Z") + "\r\n";
const std::string SpotC =
    ClusterSpot("SM5XYZ", 144370.0, "OH1ABC", "KP20 ms 26 pings", "1251Z") + " KP03\r\n";
const std::string SpotD = ClusterSpot("F5XYZ", 50150.0, "9A1AA", "FT8 -15dB JN85", "1247Z") + "\r\n";

class TelnetSessionTest : public ::testing::Test {
protected:
    void LogIn() {
        session.ConnectTelnetCluster(settings);
        ASSERT_TRUE(
            WaitForEvent([&] { return display.Status.Caption() == ConnectedToCaption(settings); }));
    }
    // Sends the bytes and waits until the session has read all of them, so that the next
    // bytes sent arrive in a chunk of their own.
    void SendAndWait(const std::string& bytes) {
        const std::size_t expected = display.Console.ReceivedText.size() + bytes.size();
        node.Send(bytes);
        ASSERT_TRUE(WaitForEvent([&] { return display.Console.ReceivedText.size() >= expected; }));
    }
    bool StatusShowsNotConnected() const {
        return display.Status.Caption() == NotConnectedCaption && display.Status.Background() == StatusRed &&
               display.Status.Visible() && display.Status.Enabled() &&
               display.Console.State.Caption() == "not connected" &&
               display.Console.State.Background() == StatusRed;
    }

    FakeClusterNode node;
    LiveDisplay<> display;
    ScriptedPresenter presenter;
    TelnetSession session{display.Processor, display.Status, display.Console, presenter};
    TelnetSettings settings = testing::TestSettings(node.PortText());
};

TEST_F(TelnetSessionTest, LogsInWithTheCallSignAndShowsTheBannerAfterThePrompt) {
    session.ConnectTelnetCluster(settings);
    const std::string trying = " trying to connect to TE1ST 127.0.0.1:" + node.PortText();
    EXPECT_EQ(display.Status.Caption(), trying);
    EXPECT_EQ(display.Status.Background(), StatusWhite);
    EXPECT_TRUE(display.Status.Visible());
    EXPECT_EQ(display.Console.Host, "127.0.0.1");
    EXPECT_EQ(display.Console.Port, node.PortText());
    EXPECT_EQ(display.Console.Call, "QX1ABC");
    EXPECT_TRUE(display.Console.Minimised);

    ASSERT_TRUE(WaitForEvent([&] { return session.TelnetConnected(); }));
    EXPECT_EQ(display.Console.State.Caption(), " Connected");
    EXPECT_EQ(display.Console.State.Background(), StatusGreen);
    EXPECT_EQ(display.Status.Caption(), trying); // "Connected to" waits for the prompt

    ASSERT_TRUE(WaitForEvent([&] { return node.Call() == "QX1ABC"; }));
    ASSERT_TRUE(WaitForEvent([&] { return display.Status.Background() == StatusYellow; }));
    EXPECT_EQ(display.Status.Caption(), " Connected to TE1ST 127.0.0.1:" + node.PortText());
    EXPECT_EQ(display.Status.Captions(),
              (std::vector<std::string>{trying, trying, display.Status.Caption()}));
    EXPECT_NE(display.Panes.Shown(0).Text().find(NodePrompt), std::string::npos);
    EXPECT_TRUE(display.Console.ReceivedText.starts_with("login: "));
    EXPECT_NE(display.Console.ReceivedText.find("Hello QX1ABC"), std::string::npos);
    EXPECT_EQ(session.CurrentChunk(),
              display.Console.ReceivedText.substr(display.Console.ReceivedText.size() -
                                                  session.CurrentChunk().size()));
    const NumberedLog& log = session.ChunkLog();
    ASSERT_GE(log.Count(), 2);
    EXPECT_EQ(log.Entries()[1], "login: ");
    EXPECT_EQ(node.ReceivedLines().size(), 1U);
    EXPECT_TRUE(presenter.Shown.empty());
}

TEST_F(TelnetSessionTest, HandsOnSpotsOfSingleAndMultiSpotChunks) {
    LogIn();
    SendAndWait(SpotA);
    SendAndWait(SpotB + "To ALL de QX9ZZ: 6m open\r\n" + SpotC);
    EXPECT_EQ(display.HandedOn(), (std::vector<std::string>{RemoveBellPairs(SpotA), SpotB, SpotC}));
    EXPECT_EQ(display.Console.SpotCount, "3");
    EXPECT_TRUE(display.Panes.Shown(0).Text().starts_with(SpotC.substr(6, 30)))
        << display.Panes.Shown(0).Text();
    EXPECT_TRUE(display.Panes.Shown(2).Text().starts_with(SpotC.substr(6, 30)));
    EXPECT_TRUE(display.Panes.Shown(3).Text().starts_with(SpotB.substr(6, 30)));
    EXPECT_NE(display.Console.ReceivedText.find("\a\a"), std::string::npos); // the console shows them raw
}

TEST_F(TelnetSessionTest, SpotsCutAtEveryBytePositionAreHandedOnOnceAndIntact) {
    LogIn();
    const std::string stream = SpotA + SpotB;
    std::vector<std::string> expected;
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        SendAndWait(stream.substr(0, cut));
        SendAndWait(stream.substr(cut));
        expected.push_back(RemoveBellPairs(SpotA));
        expected.push_back(SpotB);
    }
    EXPECT_EQ(display.HandedOn(), expected);
    EXPECT_GE(session.ChunkLog().Count(), static_cast<std::int64_t>(2 * (stream.size() - 1)));
}

TEST_F(TelnetSessionTest, ACloseByTheNodeShowsNotConnectedWithoutAMessage) {
    LogIn();
    node.Send(SpotB.substr(0, 70)); // a last line without its end is not lost
    node.DropConnection();
    ASSERT_TRUE(WaitForEvent([&] { return !session.TelnetConnected(); }));
    EXPECT_TRUE(StatusShowsNotConnected());
    EXPECT_TRUE(presenter.Shown.empty());
    EXPECT_EQ(display.HandedOn(), std::vector<std::string>{SpotB.substr(0, 70)});
}

TEST_F(TelnetSessionTest, AConnectionErrorShowsTheFailureMessage) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const std::string port = std::to_string(closed.serverPort());
    closed.close(); // nothing listens there any more: the connection is refused
    session.ConnectTelnetCluster(testing::TestSettings(port));
    ASSERT_TRUE(WaitForEvent([&] { return !presenter.Shown.empty(); }));
    ASSERT_EQ(presenter.Shown.size(), 1U);
    EXPECT_EQ(
        presenter.Shown[0].Text,
        "Telnet_Error, can't connect. Make sure host and port are correct or even if host exists. Check "
        "firewall settings and your Call in setup.");
    EXPECT_EQ(presenter.Shown[0].Title, "Attention!");
    EXPECT_EQ(presenter.Shown[0].Icon, MessageIcon::Information);
    EXPECT_EQ(presenter.Shown[0].Buttons, MessageButtons::Ok);
    EXPECT_TRUE(StatusShowsNotConnected());
    EXPECT_FALSE(session.TelnetConnected());
}

TEST_F(TelnetSessionTest, ConnectingWhileConnectedClosesTheOpenConnectionFirst) {
    LogIn();
    session.ConnectTelnetCluster(settings);
    EXPECT_FALSE(session.TelnetConnected());
    ASSERT_TRUE(
        WaitForEvent([&] { return node.ConnectionCount() == 2 && !node.ConnectionOpen(0); }));
    ASSERT_TRUE(WaitForEvent([&] { return display.Status.Background() == StatusYellow; }));
    EXPECT_TRUE(session.TelnetConnected());
    EXPECT_TRUE(node.ConnectionOpen(1));
    for (const std::string& caption : display.Status.Captions())
        EXPECT_NE(caption, NotConnectedCaption); // closing it ourselves is no close event
    EXPECT_TRUE(presenter.Shown.empty());
}

TEST_F(TelnetSessionTest, APortThatIsNotANumberGivesTheFailureMessage) {
    LogIn();
    const std::string before = display.Status.Caption();
    for (const std::string port : {"73OO", "", "70000", "0", "-7300"}) {
        presenter.Shown.clear();
        session.ConnectTelnetCluster(testing::TestSettings(port));
        ASSERT_EQ(presenter.Shown.size(), 1U) << port;
        EXPECT_EQ(presenter.Shown[0].Title, "Attention!");
        EXPECT_EQ(display.Status.Caption(), before) << port;
    }
    // The open connection was closed before the port was read, and no other was made.
    ASSERT_TRUE(WaitForEvent([&] { return !node.ConnectionOpen(0); }));
    QTest::qWait(100);
    EXPECT_EQ(node.ConnectionCount(), 1);
    EXPECT_EQ(TelnetPortNumber(" 7300 "), 7300);
}

TEST_F(TelnetSessionTest, SentLinesAreUtf8WithCrLfAndPausedAfterEachSend) {
    session.SendLine("not connected yet"); // nothing to send it on
    LogIn();
    QElapsedTimer sinceFirstSend;
    sinceFirstSend.start();
    session.SendLine("SH/FDX/20 on vhf");
    session.SendLine("talk QX2AB gr\xC3\xBC\xC3\x9F" "e");
    ASSERT_TRUE(WaitForEvent([&] { return node.ReceivedLines().size() == 3; }));
    EXPECT_GE(sinceFirstSend.elapsed(), TelnetSession::SendPauseMs - 1); // the second waited
    const auto& lines = node.ReceivedLines();
    EXPECT_EQ(lines[0], "QX1ABC");
    EXPECT_EQ(lines[1], "SH/FDX/20 on vhf");
    EXPECT_EQ(lines[2], "talk QX2AB gr\xC3\xBC\xC3\x9F" "e");
}

TEST_F(TelnetSessionTest, DataArrivingWhileASpotIsProcessedIsHandledAfterwards) {
    LogIn();
    display.Analyser.SetOwnLocator("JO4"); // the next two-locator spot opens the "box"
    display.Listener.OnInvalid = [&] {
        node.Send(SpotC + SpotD);
        // A modal box runs its own event loop; the data arrives while it is open.
        QEventLoop box;
        QTimer::singleShot(300, &box, &QEventLoop::quit);
        box.exec();
    };
    node.Send(SpotA);
    // Nothing more arrives after the box has closed.
    ASSERT_TRUE(WaitForEvent([&] { return display.HandedOn().size() == 3; }));
    EXPECT_EQ(display.HandedOn(), (std::vector<std::string>{RemoveBellPairs(SpotA), SpotC, SpotD}));
    EXPECT_EQ(display.Listener.Count, 1);
    EXPECT_TRUE(display.Panes.Shown(0).Text().starts_with(SpotD.substr(6, 30)))
        << display.Panes.Shown(0).Text();
}

TEST_F(TelnetSessionTest, ASilentNodeLeavesTheSessionTryingToConnect) {
    node.StopAnswering();
    session.ConnectTelnetCluster(settings);
    ASSERT_TRUE(WaitForEvent([&] { return session.TelnetConnected(); }));
    QTest::qWait(200);
    EXPECT_EQ(display.Status.Caption(), TryingToConnectCaption(settings));
    EXPECT_EQ(display.Status.Background(), StatusWhite);
    EXPECT_TRUE(node.ReceivedLines().empty());
    session.CloseTelnet();
    EXPECT_FALSE(session.TelnetConnected());
    ASSERT_TRUE(WaitForEvent([&] { return !node.ConnectionOpen(0); }));
    EXPECT_EQ(display.Status.Caption(), TryingToConnectCaption(settings)); // closed without the close event
}

// A node on another machine writes on while the program works. It is read a slice at a
// time, so the event loop turns in between, and every spot still arrives once, whole.
TEST_F(TelnetSessionTest, AFloodIsReadASliceAtATime) {
    LogIn();
    const int spots = 3000;
    auto source = [next = 0]() mutable {
        std::string piece;
        for (int i = 0; i < 50 && next < spots; ++i, ++next)
            piece += ClusterSpot("DL1ABC", 50110.0, "EA7ABC", "JN58KH<ES>IM76AB " + std::to_string(next), "1246Z") +
                     "\r\n";
        return piece;
    };
    const std::int64_t chunksBefore = session.ChunkLog().Count();
    testing::ThreadedFeeder feeder(static_cast<int>(node.NewestConnection()->socketDescriptor()), source);
    ASSERT_TRUE(WaitForEvent([&] { return display.Processor.SpotHistory().Count() == spots; }))
        << display.Processor.SpotHistory().Count();
    const std::vector<std::string> handedOn = display.HandedOn();
    for (int i = 0; i < spots; ++i)
        ASSERT_NE(handedOn[static_cast<std::size_t>(i)].find(" " + std::to_string(i) + " "), std::string::npos)
            << handedOn[static_cast<std::size_t>(i)];
    const NumberedLog& log = session.ChunkLog();
    EXPECT_GT(log.Count() - chunksBefore, feeder.BytesFed() / TelnetSession::ReadSliceBytes);
    for (const std::string& chunk : log.Entries())
        EXPECT_LE(static_cast<qint64>(chunk.size()), TelnetSession::ReadSliceBytes);
}

} // namespace
} // namespace velkaro
