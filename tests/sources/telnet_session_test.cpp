#include "sources/telnet_session.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "display/line_preparation.h"
#include "support/cluster_lines.h"
#include "support/fake_cluster_node.h"
#include "support/threaded_feeder.h"
#include "tests/support/event_guard.h"

namespace velkaro {
namespace {

using testing::ClusterSpot;
using testing::FakeClusterNode;
using testing::NodePrompt;
using testing::WaitForEvent;

const std::string SpotA =
    ClusterSpot("DL1ABC", 50110.0, "EA7ABC", "JN58KH<ES>IM76AB tnx fb sig", "1246Z") + " JN58\a\a\r\n";
const std::string SpotB = ClusterSpot("OK1XYZ", 144300.0, "I5ABC", "JN79<ES>jn53 big sigs", "1253Z") + "\r\n";
const std::string SpotC =
    ClusterSpot("SM5XYZ", 144370.0, "OH1ABC", "KP20 ms 26 pings", "1251Z") + " KP03\r\n";
const std::string SpotD = ClusterSpot("F5XYZ", 50150.0, "9A1AA", "FT8 -15dB JN85", "1247Z") + "\r\n";

struct StateChange {
    TelnetState State;
    std::string Reason;
    friend bool operator==(const StateChange&, const StateChange&) = default;
};

// Everything a session tells, in order.
struct SessionRecord {
    explicit SessionRecord(TelnetSession& session) {
        QObject::connect(&session, &TelnetSession::stateChanged,
                         [this](TelnetState state, const QString& reason) {
                             states.push_back({state, reason.toStdString()});
                         });
        QObject::connect(&session, &TelnetSession::connectionFailed,
                         [this](const QString& reason) { failures.push_back(reason.toStdString()); });
        QObject::connect(&session, &TelnetSession::chunkReceived,
                         [this](const QByteArray& bytes) { received += bytes.toStdString(); });
        QObject::connect(&session, &TelnetSession::spotLineReceived, [this](const std::string& line) {
            spots.push_back(line);
            if (whileSpot) whileSpot();
        });
        QObject::connect(&session, &TelnetSession::promptReceived,
                         [this](const std::string& prompt) { prompts.push_back(prompt); });
    }
    std::vector<StateChange> states;
    std::vector<std::string> failures;
    std::string received;
    std::vector<std::string> spots;
    std::vector<std::string> prompts;
    std::function<void()> whileSpot;
};

TelnetSettings TestSettings(const std::string& port) {
    return {"TE1ST", "127.0.0.1", port, "QX1ABC"};
}

class TelnetSessionTest : public ::testing::Test {
protected:
    void LogIn() {
        session.ConnectTelnetCluster(settings);
        ASSERT_TRUE(WaitForEvent([&] { return session.State() == TelnetState::LoggedIn; }));
    }
    // Sends the bytes and waits until the session has read all of them, so that the next
    // bytes sent arrive in a chunk of their own.
    void SendAndWait(const std::string& bytes) {
        const std::size_t expected = record.received.size() + bytes.size();
        node.Send(bytes);
        ASSERT_TRUE(WaitForEvent([&] { return record.received.size() >= expected; }));
    }

    FakeClusterNode node;
    TelnetSession session;
    SessionRecord record{session};
    TelnetSettings settings = TestSettings(node.PortText());
};

TEST_F(TelnetSessionTest, LogsInWithTheCallSignAndIsLoggedInOnceThePromptCame) {
    session.ConnectTelnetCluster(settings);
    EXPECT_EQ(session.State(), TelnetState::Connecting);
    ASSERT_TRUE(WaitForEvent([&] { return session.TelnetConnected(); }));
    ASSERT_TRUE(WaitForEvent([&] { return node.Call() == "QX1ABC"; }));
    ASSERT_TRUE(WaitForEvent([&] { return session.State() == TelnetState::LoggedIn; }));
    EXPECT_EQ(record.states,
              (std::vector<StateChange>{
                  {TelnetState::Connecting, ""}, {TelnetState::Open, ""}, {TelnetState::LoggedIn, ""}}));
    EXPECT_EQ(record.prompts, std::vector<std::string>{NodePrompt});
    EXPECT_TRUE(record.received.starts_with("login: "));
    EXPECT_NE(record.received.find("Hello QX1ABC"), std::string::npos);
    const NumberedLog& log = session.ChunkLog();
    ASSERT_GE(log.Count(), 2);
    EXPECT_EQ(log.Entries()[1], "login: ");
    EXPECT_EQ(node.ReceivedLines().size(), 1U);
    EXPECT_TRUE(record.failures.empty());
}

TEST_F(TelnetSessionTest, HandsOnSpotsOfSingleAndMultiSpotChunks) {
    LogIn();
    SendAndWait(SpotA);
    SendAndWait(SpotB + "To ALL de QX9ZZ: 6m open\r\n" + SpotC);
    EXPECT_EQ(record.spots, (std::vector<std::string>{RemoveBellPairs(SpotA), SpotB, SpotC}));
    EXPECT_NE(record.received.find("\a\a"), std::string::npos); // the chunks as they came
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
    EXPECT_EQ(record.spots, expected);
    EXPECT_GE(session.ChunkLog().Count(), static_cast<std::int64_t>(2 * (stream.size() - 1)));
}

TEST_F(TelnetSessionTest, ACloseByTheNodeIsClosedWithItsReasonAndNoFailure) {
    LogIn();
    node.Send(SpotB.substr(0, 70)); // a last line without its end is not lost
    node.DropConnection();
    ASSERT_TRUE(WaitForEvent([&] { return session.State() == TelnetState::Closed; }));
    EXPECT_EQ(record.states.back(), (StateChange{TelnetState::Closed, "closed by the node"}));
    EXPECT_TRUE(record.failures.empty());
    EXPECT_EQ(record.spots, std::vector<std::string>{SpotB.substr(0, 70)});
}

TEST_F(TelnetSessionTest, ARefusedConnectionFailsWithItsCause) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const std::string port = std::to_string(closed.serverPort());
    closed.close(); // nothing listens there any more: the connection is refused
    session.ConnectTelnetCluster(TestSettings(port));
    ASSERT_TRUE(WaitForEvent([&] { return !record.failures.empty(); }));
    EXPECT_EQ(record.failures, std::vector<std::string>{"the node refused the connection"});
    EXPECT_EQ(record.states.back(), (StateChange{TelnetState::Closed, "the node refused the connection"}));
    EXPECT_FALSE(session.TelnetConnected());
}

TEST_F(TelnetSessionTest, ConnectingWhileConnectedClosesTheOpenConnectionFirst) {
    LogIn();
    record.states.clear();
    session.ConnectTelnetCluster(settings);
    EXPECT_FALSE(session.TelnetConnected());
    ASSERT_TRUE(WaitForEvent([&] { return node.ConnectionCount() == 2 && !node.ConnectionOpen(0); }));
    ASSERT_TRUE(WaitForEvent([&] { return session.State() == TelnetState::LoggedIn; }));
    EXPECT_TRUE(node.ConnectionOpen(1));
    // Closed by the program itself: no reason, no failure.
    EXPECT_EQ(record.states.front(), (StateChange{TelnetState::Closed, ""}));
    EXPECT_TRUE(record.failures.empty());
}

TEST_F(TelnetSessionTest, APortThatIsNotANumberFailsAtOnce) {
    LogIn();
    for (const std::string port : {"73OO", "", "70000", "0", "-7300"}) {
        record.failures.clear();
        session.ConnectTelnetCluster(TestSettings(port));
        ASSERT_EQ(record.failures.size(), 1U) << port;
        EXPECT_NE(record.failures[0].find("\"" + port + "\" is not a number"), std::string::npos) << port;
        EXPECT_EQ(session.State(), TelnetState::Closed);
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
    session.SendLine("talk QX2AB gr\xC3\xBC\xC3\x9F"
                     "e");
    ASSERT_TRUE(WaitForEvent([&] { return node.ReceivedLines().size() == 3; }));
    EXPECT_GE(sinceFirstSend.elapsed(), TelnetSession::SendPauseMs - 1); // the second waited
    const auto& lines = node.ReceivedLines();
    EXPECT_EQ(lines[0], "QX1ABC");
    EXPECT_EQ(lines[1], "SH/FDX/20 on vhf");
    EXPECT_EQ(lines[2], "talk QX2AB gr\xC3\xBC\xC3\x9F"
                        "e");
}

TEST_F(TelnetSessionTest, DataArrivingWhileASpotIsHandledIsHandledAfterwards) {
    LogIn();
    record.whileSpot = [&] {
        if (record.spots.size() > 1) return;
        node.Send(SpotC + SpotD);
        // A modal box runs its own event loop; the data arrives while it is open.
        QEventLoop box;
        QTimer::singleShot(300, &box, &QEventLoop::quit);
        box.exec();
    };
    node.Send(SpotA);
    ASSERT_TRUE(WaitForEvent([&] { return record.spots.size() == 3; }));
    EXPECT_EQ(record.spots, (std::vector<std::string>{RemoveBellPairs(SpotA), SpotC, SpotD}));
}

TEST_F(TelnetSessionTest, ASilentNodeLeavesTheSessionOpenUntilClosed) {
    node.StopAnswering();
    session.ConnectTelnetCluster(settings);
    ASSERT_TRUE(WaitForEvent([&] { return session.TelnetConnected(); }));
    QTest::qWait(200);
    EXPECT_EQ(session.State(), TelnetState::Open);
    EXPECT_TRUE(node.ReceivedLines().empty());
    session.CloseTelnet();
    EXPECT_EQ(record.states.back(), (StateChange{TelnetState::Closed, ""}));
    ASSERT_TRUE(WaitForEvent([&] { return !node.ConnectionOpen(0); }));
}

// A node on another machine writes on while the program works. It is read a slice at a
// time, so the event loop turns in between, and every spot still arrives once, whole.
TEST(TelnetSessionFlood, IsReadASliceAtATime) {
    FakeClusterNode node;
    constexpr qint64 Slice = 1024;
    TelnetSession session(Slice);
    SessionRecord record(session);
    session.ConnectTelnetCluster(TestSettings(node.PortText()));
    ASSERT_TRUE(WaitForEvent([&] { return session.State() == TelnetState::LoggedIn; }));
    const int spots = 300;
    auto source = [next = 0]() mutable {
        std::string piece;
        for (int i = 0; i < 50 && next < spots; ++i, ++next)
            piece += ClusterSpot("DL1ABC", 50110.0, "EA7ABC", "JN58KH<ES>IM76AB " + std::to_string(next),
                                 "1246Z") +
                     "\r\n";
        return piece;
    };
    const std::int64_t chunksBefore = session.ChunkLog().Count();
    testing::ThreadedFeeder feeder(static_cast<int>(node.NewestConnection()->socketDescriptor()), source);
    ASSERT_TRUE(WaitForEvent([&] { return record.spots.size() == spots; })) << record.spots.size();
    for (int i = 0; i < spots; ++i)
        ASSERT_NE(record.spots[static_cast<std::size_t>(i)].find(" " + std::to_string(i) + " "),
                  std::string::npos)
            << record.spots[static_cast<std::size_t>(i)];
    const NumberedLog& log = session.ChunkLog();
    EXPECT_GE(log.Count() - chunksBefore, feeder.BytesFed() / Slice);
    for (const std::string& chunk : log.Entries())
        EXPECT_LE(static_cast<qint64>(chunk.size()), Slice);
}

} // namespace
} // namespace velkaro
