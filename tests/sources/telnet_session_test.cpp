#include "sources/telnet_session.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "display/line_preparation.h"
#include "sources/spot_line_realignment.h"
#include "support/cluster_lines.h"
#include "support/fake_cluster_node.h"
#include "support/test_clock.h"
#include "support/threaded_feeder.h"
#include "tests/support/event_guard.h"

namespace velkaro {
namespace {

using namespace std::chrono_literals;
using testing::ClusterSpot;
using testing::FakeClusterNode;
using testing::NodeProfile;
using testing::NodePromptFor;
using testing::WaitForEvent;

const std::string SpotA =
    ClusterSpot("DL1ABC", 50110.0, "EA7ABC", "JN58KH<ES>IM76AB tnx fb sig", "1246Z") + " JN58\a\a\r\n";
const std::string SpotB = ClusterSpot("OK1XYZ", 144300.0, "I5ABC", "JN79<ES>jn53 big sigs", "1253Z") + "\r\n";
const std::string SpotC =
    ClusterSpot("SM5XYZ", 144370.0, "OH1ABC", "KP20 ms 26 pings", "1251Z") + " KP03\r\n";
const std::string SpotD = ClusterSpot("F5XYZ", 50150.0, "9A1AA", "FT8 -15dB JN85", "1247Z") + "\r\n";

const std::string NodePrompt = NodePromptFor("QX1ABC");

TelnetOptions NoCommands() {
    TelnetOptions options;
    options.CommandsAfterLogin = std::vector<std::string>{};
    return options;
}

std::string WithoutLineEnd(const std::string& line) {
    return line.substr(0, line.find_last_not_of("\r\n") + 1);
}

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
        QObject::connect(&session, &TelnetSession::refused,
                         [this](const QString& reason) { refusals.push_back(reason.toStdString()); });
        QObject::connect(&session, &TelnetSession::chunkReceived,
                         [this](const QByteArray& bytes) { received += bytes.toStdString(); });
        QObject::connect(&session, &TelnetSession::spotLineReceived, [this](const std::string& line) {
            spots.push_back(line);
            if (whileSpot) whileSpot();
        });
        QObject::connect(&session, &TelnetSession::promptReceived,
                         [this](const std::string& prompt) { prompts.push_back(prompt); });
        QObject::connect(
            &session, &TelnetSession::nodeLineReceived,
            [this](NodeLineKind kind, const std::string& line) { text.emplace_back(kind, line); });
    }
    std::vector<StateChange> states;
    std::vector<std::string> failures;
    std::vector<std::string> refusals;
    std::string received;
    std::vector<std::string> spots;
    std::vector<std::string> prompts;
    std::vector<std::pair<NodeLineKind, std::string>> text;
    std::function<void()> whileSpot;
};

TelnetSettings TestSettings(const std::string& port) {
    return {"TE1ST", "127.0.0.1", port, "QX1ABC"};
}

class TelnetSessionTest : public ::testing::Test {
protected:
    // No commands after the login by default: the prompts that answer them would come
    // between the pieces of a line the test sends in two.
    void LogIn(const TelnetOptions& options = NoCommands()) {
        session.ConnectTelnetCluster(settings, options);
        ASSERT_TRUE(WaitForEvent([&] { return session.State() == TelnetState::LoggedIn; }));
    }
    // Sends the bytes and waits until the session has read all of them, so that the next
    // bytes sent arrive in a chunk of their own.
    void SendAndWait(const std::string& bytes) {
        const std::int64_t chunks = session.ChunkLog().Count();
        const std::size_t logged = session.ChunkLog().Bytes();
        node.Send(bytes);
        ASSERT_TRUE(WaitForEvent([&] {
            return session.ChunkLog().Count() > chunks && session.ChunkLog().Bytes() >= logged + bytes.size();
        }));
    }

    testing::TestClock time;
    FakeClusterNode node;
    TelnetSession session{time.Clock()};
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
    EXPECT_EQ(record.prompts, std::vector<std::string>{WithoutLineEnd(NodePrompt)});
    EXPECT_EQ(session.LoggedInSince(), time.Utc);
    EXPECT_TRUE(record.received.starts_with("login: "));
    EXPECT_NE(record.received.find("Hello QX1ABC"), std::string::npos);
    const NumberedLog& log = session.ChunkLog();
    ASSERT_GE(log.Count(), 2);
    EXPECT_EQ(log.Entries()[1], "login: ");
    EXPECT_EQ(node.ReceivedLines().front(), "QX1ABC");
    EXPECT_TRUE(record.failures.empty());

    // The prompt again, after a command, is no new login.
    session.SendLine("sh/conf");
    ASSERT_TRUE(
        WaitForEvent([&] { return record.received.find(NodePrompt) != record.received.rfind(NodePrompt); }));
    EXPECT_EQ(record.prompts.size(), 1U);
    EXPECT_EQ(record.states.size(), 3U);
}

// Every node kind asks for the call in its own words and prompts in its own way; the login
// is the same whether the bytes come together, one by one, or with the prompt on the line of
// the login request.
TEST(TelnetSessionNodes, EveryNodeKindIsLoggedInOnceAndItsKindKnown) {
    enum class Way { AsItComes, EveryByteApart, PromptRightAfterLogin };
    for (const NodeProfile& profile : testing::NodeProfiles()) {
        for (const Way way : {Way::AsItComes, Way::EveryByteApart, Way::PromptRightAfterLogin}) {
            const std::string name = profile.Name + " " + std::to_string(static_cast<int>(way));
            FakeClusterNode node(profile);
            if (way == Way::EveryByteApart) node.SplitEveryByte();
            if (way == Way::PromptRightAfterLogin) node.SendPromptRightAfterLogin();
            TelnetSession session;
            SessionRecord record(session);
            session.ConnectTelnetCluster(TestSettings(node.PortText()));
            ASSERT_TRUE(WaitForEvent([&] { return session.State() == TelnetState::LoggedIn; })) << name;
            EXPECT_EQ(session.Node(), profile.Kind) << name;
            EXPECT_EQ(record.prompts.size(), 1U) << name;
            EXPECT_EQ(record.received.find('\xFF'), std::string::npos) << name; // telnet commands taken out
            // The call once, then the commands after the login: DXSpider's width.
            const std::vector<std::string> expected = profile.Kind == NodeKind::DXSpider
                                                          ? std::vector<std::string>{"QX1ABC", "set/width 80"}
                                                          : std::vector<std::string>{"QX1ABC"};
            ASSERT_TRUE(WaitForEvent([&] { return node.ReceivedLines().size() >= expected.size(); })) << name;
            QTest::qWait(50);
            EXPECT_EQ(node.ReceivedLines(), expected) << name;
        }
    }
}

TEST(TelnetSessionNodes, TheCommandsAfterTheLoginAreTheSettingsOrTheNodeKindsOwn) {
    const NodeProfile& dxSpider = testing::NodeProfiles().front();
    const NodeProfile& arCluster = testing::NodeProfiles()[1];
    const struct {
        const NodeProfile& Profile;
        std::optional<std::vector<std::string>> Commands;
        std::vector<std::string> Sent; // after the call
    } cases[] = {
        {dxSpider, std::nullopt, {"set/width 80"}},
        {arCluster, std::nullopt, {}},
        {arCluster, std::vector<std::string>{"set/ve7cc", "sh/conf"}, {"set/ve7cc", "sh/conf"}},
        {dxSpider, std::vector<std::string>{}, {}},
    };
    for (const auto& c : cases) {
        FakeClusterNode node(c.Profile);
        TelnetSession session;
        TelnetOptions options;
        options.CommandsAfterLogin = c.Commands;
        session.ConnectTelnetCluster(TestSettings(node.PortText()), options);
        ASSERT_TRUE(WaitForEvent([&] { return session.State() == TelnetState::LoggedIn; }));
        ASSERT_TRUE(WaitForEvent([&] { return node.ReceivedLines().size() >= 1 + c.Sent.size(); }));
        QTest::qWait(250); // nothing more follows the last one after its pause
        std::vector<std::string> sent = node.ReceivedLines();
        sent.erase(sent.begin());
        EXPECT_EQ(sent, c.Sent) << c.Profile.Name;
    }
}

TEST_F(TelnetSessionTest, HandsOnSpotsAndTellsTheNodesOtherText) {
    LogIn(TelnetOptions{});
    SendAndWait(SpotA);
    SendAndWait(SpotB + "To ALL de QX9ZZ: 6m open <dxmaps>\r\n" + SpotC +
                "QX1ABC de QX2AB: login: is what you type\r\n");
    EXPECT_EQ(record.spots, (std::vector<std::string>{RemoveBellPairs(SpotA), SpotB, SpotC}));
    // After the welcome text: the announcement and the talk.
    ASSERT_GE(record.text.size(), 2U);
    EXPECT_EQ(record.text[record.text.size() - 2],
              std::make_pair(NodeLineKind::Announcement, std::string("To ALL de QX9ZZ: 6m open <dxmaps>")));
    EXPECT_EQ(record.text.back().first, NodeLineKind::Talk);
    EXPECT_EQ(record.prompts.size(), 1U);
    EXPECT_NE(record.received.find("\a\a"), std::string::npos); // the chunks as they came
    ASSERT_TRUE(WaitForEvent([&] { return node.ReceivedLines().size() >= 2; }));
    EXPECT_EQ(node.ReceivedLines(), (std::vector<std::string>{"QX1ABC", "set/width 80"})); // no second login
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

// Telnet commands among the spots, the stream cut at every byte: each offer is refused once,
// a subnegotiation is taken out, IAC IAC stays as the byte 255, and no spot is lost.
TEST_F(TelnetSessionTest, TelnetCommandsAreTakenOutAndRefusedAtEveryCut) {
    LogIn();
    const std::string willEcho = "\xFF\xFB\x01";
    const std::string terminalType = "\xFF\xFA\x18\x01\xFF\xF0";
    // A node doubles the byte 255 of its text; the spot was padded before.
    const std::string spotWith255 =
        ClusterSpot("DL1ABC", 50110.0, "EA7ABC", "JN58KH<ES>IM76AB y\xFF", "1246Z") + "\r\n";
    std::string doubled = spotWith255;
    doubled.insert(doubled.find('\xFF'), 1, '\xFF');
    const std::string stream = willEcho + SpotB + terminalType + doubled;
    const std::vector<std::string> pair = {SpotB, RealignSpotLine(spotWith255)};
    std::vector<std::string> expected;
    std::size_t cuts = 0;
    for (std::size_t cut = 1; cut < stream.size(); ++cut, ++cuts) {
        SendAndWait(stream.substr(0, cut));
        SendAndWait(stream.substr(cut));
        expected.insert(expected.end(), pair.begin(), pair.end());
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_LT(i, record.spots.size());
        ASSERT_EQ(record.spots[i], expected[i]) << "cut " << i / 2 + 1;
    }
    EXPECT_EQ(record.spots.size(), expected.size());
    EXPECT_EQ(record.received.find("\xFF\xFB"), std::string::npos);
    ASSERT_TRUE(WaitForEvent([&] { return node.ReceivedCommands().size() == cuts; }));
    for (const std::string& command : node.ReceivedCommands())
        EXPECT_EQ(command, "\xFF\xFE\x01"); // DONT ECHO
    // The debug record keeps the bytes as they came.
    std::string logged;
    for (const std::string& chunk : session.ChunkLog().Entries())
        logged += chunk;
    EXPECT_NE(logged.find(terminalType), std::string::npos);
}

TEST_F(TelnetSessionTest, ACloseByTheNodeIsClosedWithItsReasonAndNoFailure) {
    LogIn();
    node.Send(SpotB.substr(0, 70)); // a last line without its end is not lost
    node.DropConnection();
    ASSERT_TRUE(WaitForEvent([&] { return session.State() == TelnetState::Closed; }));
    EXPECT_EQ(record.states.back(), (StateChange{TelnetState::Closed, "closed by the node"}));
    EXPECT_TRUE(record.failures.empty());
    EXPECT_EQ(record.spots, std::vector<std::string>{SpotB.substr(0, 70)});
    EXPECT_EQ(session.LoggedInSince(), time.Utc); // still known, for the reconnect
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
    EXPECT_TRUE(record.refusals.empty()); // worth trying again
}

TEST(TelnetSessionRefusal, ANodeThatTurnsTheCallAwayIsLeftWithItsWords) {
    const struct {
        const char* Name;
        bool AfterLogin;
        std::string Line;
    } cases[] = {
        // Before its prompt the node's words count once it closes.
        {"already connected", false, "Sorry, QX1ABC is already connected"},
        {"logged in elsewhere", true, "Reconnected as QX1ABC on another port, this instance is disconnected"},
    };
    for (const auto& c : cases) {
        FakeClusterNode node;
        if (!c.AfterLogin) node.StopAnswering(); // the test asks for the call itself
        TelnetSession session;
        SessionRecord record(session);
        session.ConnectTelnetCluster(TestSettings(node.PortText()));
        if (c.AfterLogin) {
            ASSERT_TRUE(WaitForEvent([&] { return session.State() == TelnetState::LoggedIn; })) << c.Name;
            node.Send(c.Line + "\r\n" + SpotB);
        } else {
            ASSERT_TRUE(WaitForEvent([&] { return session.TelnetConnected(); })) << c.Name;
            node.Send("login: ");
            ASSERT_TRUE(WaitForEvent([&] { return !node.ReceivedLines().empty(); })) << c.Name;
            node.Send(c.Line + "\r\n");
            ASSERT_TRUE(WaitForEvent([&] { return record.received.find(c.Line) != std::string::npos; }))
                << c.Name;
            node.DropConnection();
        }
        ASSERT_TRUE(WaitForEvent([&] { return !record.refusals.empty(); })) << c.Name;
        const std::string reason = "the node says \"" + c.Line + "\"";
        EXPECT_EQ(record.refusals, std::vector<std::string>{reason}) << c.Name;
        EXPECT_EQ(record.states.back(), (StateChange{TelnetState::Closed, reason})) << c.Name;
        EXPECT_TRUE(record.failures.empty()) << c.Name;
        ASSERT_TRUE(WaitForEvent([&] { return !node.ConnectionOpen(0); })) << c.Name;
    }
}

// A welcome text may speak of invalid calls, and a node may have a prompt of its own making:
// either way the login goes on, and the first spot after the call shows it complete.
TEST(TelnetSessionLogin, WelcomeWordsAndAnOwnPromptStillLogIn) {
    const struct {
        const char* Name;
        std::string AfterCall;
        bool PromptSeen;
    } cases[] = {
        {"welcome words, then the prompt", "Note: spots from invalid calls are dropped.\r\n" + NodePrompt,
         true},
        {"a prompt of the node's own", "Q9NODE-2 dxspider >\r\n" + SpotB, false},
    };
    for (const auto& c : cases) {
        FakeClusterNode node;
        node.StopAnswering();
        TelnetSession session;
        SessionRecord record(session);
        session.ConnectTelnetCluster(TestSettings(node.PortText()));
        ASSERT_TRUE(WaitForEvent([&] { return session.TelnetConnected(); })) << c.Name;
        node.Send("login: ");
        ASSERT_TRUE(WaitForEvent([&] { return !node.ReceivedLines().empty(); })) << c.Name;
        node.Send(c.AfterCall);
        ASSERT_TRUE(WaitForEvent([&] { return session.State() == TelnetState::LoggedIn; })) << c.Name;
        ASSERT_EQ(record.prompts.size(), 1U) << c.Name;
        EXPECT_EQ(record.prompts[0].empty(), !c.PromptSeen) << c.Name;
        if (!c.PromptSeen) {
            ASSERT_TRUE(WaitForEvent([&] { return record.spots.size() == 1; })) << c.Name;
        }
        // Closed now, the node has not turned the call away: worth trying again.
        node.DropConnection();
        ASSERT_TRUE(WaitForEvent([&] { return session.State() == TelnetState::Closed; })) << c.Name;
        EXPECT_TRUE(record.refusals.empty()) << c.Name;
    }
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

TEST_F(TelnetSessionTest, APortThatIsNotANumberIsRefusedAtOnce) {
    LogIn();
    for (const std::string port : {"73OO", "", "70000", "0", "-7300"}) {
        record.refusals.clear();
        session.ConnectTelnetCluster(TestSettings(port));
        ASSERT_EQ(record.refusals.size(), 1U) << port;
        EXPECT_NE(record.refusals[0].find("\"" + port + "\" is not a number"), std::string::npos) << port;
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

// A quiet node is asked for its prompt with a bare line end; a node that then stays silent
// is a dead link, and the connection ends with the reason.
TEST_F(TelnetSessionTest, TheKeepAliveAsksAQuietNodeAndEndsASilentOne) {
    TelnetOptions options;
    options.KeepAliveQuietTime = 2min;
    LogIn(options);
    // The call, the width, and the prompt that answers the width.
    auto prompts = [&] {
        std::size_t count = 0;
        for (auto at = record.received.find(NodePrompt); at != std::string::npos;
             at = record.received.find(NodePrompt, at + 1))
            ++count;
        return count;
    };
    ASSERT_TRUE(WaitForEvent([&] { return prompts() == 2; }));
    ASSERT_EQ(node.ReceivedLines().size(), 2U);
    time.Advance(2min - 1s);
    QTest::qWait(100);
    EXPECT_EQ(node.ReceivedLines().size(), 2U);
    time.Advance(1s);
    ASSERT_TRUE(WaitForEvent([&] { return node.ReceivedLines().size() == 3; }));
    EXPECT_EQ(node.ReceivedLines().back(), "");
    // The node answers with its prompt: alive, and quiet again from now on.
    ASSERT_TRUE(WaitForEvent([&] { return prompts() == 3; }));
    time.Advance(1min + 30s);
    QTest::qWait(100);
    EXPECT_EQ(session.State(), TelnetState::LoggedIn);

    node.StopAnswering(); // the link dies without a close
    time.Advance(30s);
    ASSERT_TRUE(WaitForEvent([&] { return node.ReceivedLines().size() == 4; }));
    time.Advance(1min);
    ASSERT_TRUE(WaitForEvent([&] { return session.State() == TelnetState::Closed; }));
    EXPECT_EQ(record.states.back(),
              (StateChange{TelnetState::Closed, "the node stopped answering (nothing for 3 min)"}));
    ASSERT_TRUE(WaitForEvent([&] { return !node.ConnectionOpen(0); }));
}

// After a reconnect a DXSpider node is asked for its recent spots; those shown before the loss
// and those from before the lost connection's login are left out, the rest come oldest first.
TEST(TelnetSessionGapFill, FillsTheGapOfAReconnectWithoutRepeats) {
    const std::string shownLine =
        ClusterSpot("Q2XYZ", 50419.0, "Q9LATA", "JN45<ES>KN22 shown", "2105Z") + "\r\n";
    const std::vector<std::string> history = {
        "  50313.0 Q9AAA       18-Dec-2026 2124Z JN45<ES>KN22 new          <Q2XYZ>",
        "  50419.0 Q9LATA      18-Dec-2026 2105Z JN45<ES>KN22 shown        <Q2XYZ>",
        "  50200.0 Q9DDD       18-Dec-2026 2104Z missed                    <Q4XYZ>",
        "  50200.0 Q9EEE       18-Dec-2026 2059Z before the login          <Q4XYZ>",
    };
    const auto loginTime = std::chrono::sys_days{std::chrono::year{2026} / std::chrono::December / 18} +
                           std::chrono::hours{21} + std::chrono::minutes{0};
    const NodeProfile& dxSpider = testing::NodeProfiles().front();
    const NodeProfile& arCluster = testing::NodeProfiles()[1];
    const struct {
        const char* Name;
        const NodeProfile& Profile;
        bool FillGaps;
        bool Reconnect;
        bool Asked;
    } cases[] = {
        {"DXSpider after a reconnect", dxSpider, true, true, true},
        {"the setting off", dxSpider, false, true, false},
        {"no reconnect", dxSpider, true, false, false},
        {"AR-Cluster", arCluster, true, true, false},
    };
    for (const auto& c : cases) {
        testing::TestClock time;
        time.Utc = loginTime + std::chrono::minutes{30};
        FakeClusterNode node(c.Profile);
        node.SetHistory(history);
        TelnetSession session(time.Clock());
        SessionRecord record(session);
        TelnetOptions options;
        options.FillGaps = c.FillGaps;
        options.CommandsAfterLogin = std::vector<std::string>{};
        session.ConnectTelnetCluster(TestSettings(node.PortText()), options);
        ASSERT_TRUE(WaitForEvent([&] { return session.State() == TelnetState::LoggedIn; })) << c.Name;
        node.Send(shownLine);
        ASSERT_TRUE(WaitForEvent([&] { return record.spots.size() == 1; })) << c.Name;
        node.DropConnection();
        ASSERT_TRUE(WaitForEvent([&] { return session.State() == TelnetState::Closed; })) << c.Name;

        session.ConnectTelnetCluster(TestSettings(node.PortText()), options,
                                     c.Reconnect ? std::optional(loginTime) : std::nullopt);
        ASSERT_TRUE(WaitForEvent([&] { return session.State() == TelnetState::LoggedIn; })) << c.Name;
        if (c.Asked) {
            ASSERT_TRUE(WaitForEvent([&] { return record.spots.size() == 3; })) << c.Name;
            EXPECT_EQ(record.spots[1], ParseHistoryLine(history[2])->SpotLine) << c.Name;
            EXPECT_EQ(record.spots[2], ParseHistoryLine(history[0])->SpotLine) << c.Name;
            EXPECT_EQ(node.ReceivedLines().back(), "sh/dx 30") << c.Name;
            // The history lines are spots now, not text.
            for (const auto& [kind, line] : record.text)
                EXPECT_NE(kind, NodeLineKind::HistorySpot) << line;
        } else {
            QTest::qWait(300);
            EXPECT_EQ(record.spots.size(), 1U) << c.Name;
            EXPECT_EQ(node.ReceivedLines().back(), "QX1ABC") << c.Name;
        }
    }
}

// sh/fdx answers newest first in the live layout: the spots come out oldest first, so the
// newest ends on top, and the one shown already does not come again.
TEST_F(TelnetSessionTest, AHistoryCommandsSpotsComeOutOldestFirstWithoutTheShownOnes) {
    const std::string older = ClusterSpot("Q2XYZ", 50110.0, "Q9AAA", "JN45<ES>KN22", "2101Z");
    const std::string shown = ClusterSpot("Q2XYZ", 50120.0, "Q9BBB", "JN45<ES>KN22", "2102Z");
    const std::string newer = ClusterSpot("Q2XYZ", 50130.0, "Q9CCC", "JN45<ES>KN22", "2103Z");
    node.SetFormattedHistory({newer, shown, older});
    LogIn();
    SendAndWait(shown + "\r\n");
    session.SendLine("SH/FDX/20 on vhf");
    ASSERT_TRUE(WaitForEvent([&] { return record.spots.size() == 3; }));
    EXPECT_EQ(record.spots, (std::vector<std::string>{shown + "\r\n", older, newer}));
    QTest::qWait(100);
    EXPECT_EQ(record.spots.size(), 3U);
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
    TelnetSession session({}, Slice);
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
