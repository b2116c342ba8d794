#include "sources/telnet_keeper.h"

#include <QTest>

#include <gtest/gtest.h>

#include "support/cluster_lines.h"
#include "support/fake_cluster_node.h"
#include "support/test_clock.h"
#include "tests/support/event_guard.h"

// The connection kept up against the fake node, with time that moves only when the test moves
// it: no test waits through a back-off.
namespace velkaro {
namespace {

using namespace std::chrono_literals;
using testing::ClusterSpot;
using testing::FakeClusterNode;
using testing::WaitForEvent;
using Phase = TelnetStatus::Phase;

TelnetSettings NodeOf(const FakeClusterNode& node, const std::string& name = "TE1ST") {
    return {name, "127.0.0.1", node.PortText(), "QX1ABC"};
}

TelnetOptions NoCommands() {
    TelnetOptions options;
    options.CommandsAfterLogin = std::vector<std::string>{};
    return options;
}

class TelnetKeeperTest : public ::testing::Test {
protected:
    TelnetKeeperTest() {
        QObject::connect(&keeper, &TelnetKeeper::statusChanged,
                         [this](const TelnetStatus& status) { statuses.push_back(status); });
        QObject::connect(&keeper, &TelnetKeeper::connectionFailed,
                         [this](const QString& reason) { failures.push_back(reason.toStdString()); });
        QObject::connect(&session, &TelnetSession::spotLineReceived,
                         [this](const std::string& line) { spots.push_back(line); });
    }

    const TelnetStatus& Status() const { return keeper.Status(); }
    bool WaitForPhase(Phase phase) {
        return WaitForEvent([&] { return Status().Now == phase; });
    }
    // Moves the time to the next attempt and waits until it has been made and has failed.
    bool NextAttemptFails() {
        const int attempt = Status().Attempt;
        time.Advance(Status().RetryIn);
        return WaitForEvent(
            [&] { return Status().Now == Phase::Waiting && Status().Attempt == attempt + 1; });
    }

    testing::TestClock time;
    TelnetSession session{time.Clock()};
    // No spread: every wait is the back-off itself.
    TelnetKeeper keeper{session, time.Clock(), [] { return 0.5; }};
    std::vector<TelnetStatus> statuses;
    std::vector<std::string> failures;
    std::vector<std::string> spots;
};

TEST_F(TelnetKeeperTest, BacksOffFromFiveSecondsToFiveMinutesAndStartsAfreshAfterAGoodConnection) {
    FakeClusterNode node;
    keeper.Connect({NodeOf(node)}, NoCommands());
    ASSERT_TRUE(WaitForPhase(Phase::LoggedIn));
    EXPECT_EQ(Status().Since, time.Utc);
    node.GoDown();
    ASSERT_TRUE(WaitForPhase(Phase::Waiting));
    EXPECT_EQ(Status().Reason, "closed by the node");
    EXPECT_TRUE(Status().WasUp);
    EXPECT_EQ(Status().Node, NodeOf(node));

    std::vector<long> waits = {static_cast<long>(Status().RetryIn.count())};
    while (waits.size() < 9) {
        ASSERT_TRUE(NextAttemptFails());
        EXPECT_EQ(Status().Reason, "the node refused the connection");
        waits.push_back(static_cast<long>(Status().RetryIn.count()));
    }
    EXPECT_EQ(waits, (std::vector<long>{5, 10, 20, 40, 80, 160, 300, 300, 300}));
    EXPECT_TRUE(failures.empty()); // automatic attempts open no box
    EXPECT_EQ(node.ConnectionCount(), 1);

    // The wait counts down.
    time.Advance(100s);
    ASSERT_TRUE(WaitForEvent([&] { return Status().RetryIn == 200s; }));

    // Back, and a connection of two minutes: the next loss waits the first delay again.
    ASSERT_TRUE(node.ComeBack());
    time.Advance(200s);
    ASSERT_TRUE(WaitForPhase(Phase::LoggedIn));
    time.Advance(ReconnectSchedule::GoodConnection);
    node.DropConnection();
    ASSERT_TRUE(WaitForPhase(Phase::Waiting));
    EXPECT_EQ(Status().RetryIn, 5s);
    EXPECT_EQ(Status().Attempt, 1);
    // A short one does not.
    time.Advance(5s);
    ASSERT_TRUE(WaitForPhase(Phase::LoggedIn));
    time.Advance(1min);
    node.DropConnection();
    ASSERT_TRUE(WaitForPhase(Phase::Waiting));
    EXPECT_EQ(Status().RetryIn, 10s);
    EXPECT_EQ(Status().Attempt, 2);
    EXPECT_EQ(node.ConnectionCount(), 3);
}

TEST(TelnetKeeperSpread, EachWaitIsSpreadByUpToAFifth) {
    for (const auto& [random, wait] : {std::pair{0.0, 4s}, std::pair{0.5, 5s}, std::pair{0.9999, 6s}}) {
        testing::TestClock time;
        TelnetSession session(time.Clock());
        TelnetKeeper keeper(session, time.Clock(), [random = random] { return random; });
        FakeClusterNode node;
        node.GoDown();
        keeper.Connect({NodeOf(node)}, NoCommands());
        ASSERT_TRUE(WaitForEvent([&] { return keeper.Status().Now == Phase::Waiting; }));
        EXPECT_EQ(keeper.Status().RetryIn, wait) << random;
    }
}

// Every loss the user did not ask for is followed by a new attempt after the first delay.
TEST_F(TelnetKeeperTest, EveryKindOfLossIsFollowedByANewAttempt) {
    const struct {
        const char* Name;
        std::function<void(FakeClusterNode&, testing::TestClock&)> Lose;
        std::string Reason;
    } cases[] = {
        {"closed by the node", [](FakeClusterNode& node, testing::TestClock&) { node.DropConnection(); },
         "closed by the node"},
        {"a restart on the same port", [](FakeClusterNode& node, testing::TestClock&) { node.Restart(); },
         "closed by the node"},
        {"a link that died without a close",
         [](FakeClusterNode& node, testing::TestClock& time) {
             node.StopAnswering();
             time.Advance(KeepAlive::DefaultQuietTime);
             QTest::qWait(100);
             time.Advance(KeepAlive::AnswerTime);
         },
         "the node stopped answering (nothing for 6 min)"},
    };
    for (const auto& c : cases) {
        FakeClusterNode node;
        keeper.Connect({NodeOf(node)}, NoCommands());
        ASSERT_TRUE(WaitForPhase(Phase::LoggedIn)) << c.Name;
        c.Lose(node, time);
        ASSERT_TRUE(WaitForPhase(Phase::Waiting)) << c.Name;
        EXPECT_EQ(Status().Reason, c.Reason) << c.Name;
        EXPECT_EQ(Status().RetryIn, 5s) << c.Name;
        time.Advance(5s);
        ASSERT_TRUE(WaitForEvent([&] { return node.ConnectionCount() == 2; })) << c.Name;
        keeper.Stop();
    }
    EXPECT_TRUE(failures.empty());
}

// A node that takes the connection but never asks for the call is given up by the keep-alive,
// and tried again.
TEST_F(TelnetKeeperTest, ANodeThatAcceptsButNeverSendsIsGivenUpAndTriedAgain) {
    FakeClusterNode node;
    node.StopAnswering();
    keeper.Connect({NodeOf(node)}, NoCommands());
    ASSERT_TRUE(WaitForEvent([&] { return session.TelnetConnected(); }));
    EXPECT_EQ(Status().Now, Phase::Connecting);
    time.Advance(KeepAlive::DefaultQuietTime);
    ASSERT_TRUE(WaitForEvent([&] { return node.ReceivedLines().size() == 1; })); // the bare line end
    time.Advance(KeepAlive::AnswerTime);
    ASSERT_TRUE(WaitForPhase(Phase::Waiting));
    EXPECT_EQ(Status().Reason, "the node stopped answering (nothing for 6 min)");
    EXPECT_TRUE(failures.empty()); // it had been reached
    const auto firstWait = Status().RetryIn;
    time.Advance(firstWait);
    ASSERT_TRUE(WaitForEvent([&] { return node.ConnectionCount() == 2; }));

    // Six minutes open without a login are no good connection: the back-off goes on.
    ASSERT_TRUE(WaitForEvent([&] { return session.TelnetConnected(); }));
    time.Advance(KeepAlive::DefaultQuietTime);
    ASSERT_TRUE(WaitForEvent([&] { return node.ReceivedLines().size() == 2; }));
    time.Advance(KeepAlive::AnswerTime);
    ASSERT_TRUE(WaitForPhase(Phase::Waiting));
    EXPECT_EQ(Status().Attempt, 2);
    EXPECT_GT(Status().RetryIn, firstWait);
}

// The node drops the connection after the third of five spots; after the reconnect the node's
// history fills the gap: every spot once, in order.
TEST_F(TelnetKeeperTest, NoSpotIsLostOrShownTwiceAcrossAReconnect) {
    FakeClusterNode node(testing::NodeProfiles().front()); // DXSpider
    node.DropAfterSpots(3);
    keeper.Connect({NodeOf(node)}, NoCommands());
    ASSERT_TRUE(WaitForPhase(Phase::LoggedIn));
    std::string live;
    std::vector<std::string> history;
    for (int n = 1; n <= 5; ++n) {
        const std::string dx = "Q9A" + std::to_string(n);
        const std::string hhmm = "213" + std::to_string(n);
        live += ClusterSpot("Q2XYZ", 50100.0 + n, dx, "JN45<ES>KN22", hhmm + "Z") + "\r\n";
        char line[100];
        std::snprintf(line, sizeof line, "%9.1f %-12s18-Dec-2026 %sZ JN45<ES>KN22             <Q2XYZ>",
                      50100.0 + n, dx.c_str(), hhmm.c_str());
        history.insert(history.begin(), line); // newest first
    }
    history.push_back("  50100.0 Q9OLD        18-Dec-2026 2129Z before the login       <Q2XYZ>");
    node.Send(live);
    ASSERT_TRUE(WaitForPhase(Phase::Waiting));
    EXPECT_EQ(spots.size(), 3U);

    node.DropAfterSpots(std::nullopt);
    node.SetHistory(history);
    time.Advance(Status().RetryIn);
    ASSERT_TRUE(WaitForEvent([&] { return spots.size() == 5; }));
    QTest::qWait(200);
    std::vector<std::string> calls;
    for (const std::string& spot : spots)
        calls.push_back(spot.substr(26, 4));
    EXPECT_EQ(calls, (std::vector<std::string>{"Q9A1", "Q9A2", "Q9A3", "Q9A4", "Q9A5"}));
    EXPECT_EQ(node.ReceivedLines().back(), "sh/dx 30");
}

TEST_F(TelnetKeeperTest, FailsOverAfterThreeFailedAttemptsAndGoesBackWhenTheChosenNodeAnswers) {
    FakeClusterNode chosen;
    FakeClusterNode other;
    chosen.GoDown();
    keeper.Connect({NodeOf(chosen, "CHOSEN"), NodeOf(other, "OTHER")}, NoCommands());
    ASSERT_TRUE(WaitForPhase(Phase::Waiting));
    EXPECT_FALSE(Status().WasUp);
    EXPECT_EQ(failures, std::vector<std::string>{"the node refused the connection"}); // the user's own
    EXPECT_EQ(Status().Next.NodeName, "CHOSEN");
    ASSERT_TRUE(NextAttemptFails());
    EXPECT_EQ(Status().Next.NodeName, "CHOSEN");
    ASSERT_TRUE(NextAttemptFails());
    EXPECT_EQ(Status().Node.NodeName, "CHOSEN");
    EXPECT_EQ(Status().Next.NodeName, "OTHER");
    time.Advance(Status().RetryIn);
    ASSERT_TRUE(WaitForPhase(Phase::LoggedIn));
    EXPECT_EQ(Status().Node.NodeName, "OTHER");
    EXPECT_EQ(other.Call(), "QX1ABC");

    // The chosen node is tried now and then; once it answers, the connection goes back.
    time.Advance(TelnetKeeper::ProbeInterval);
    QTest::qWait(100);
    EXPECT_EQ(Status().Node.NodeName, "OTHER");
    ASSERT_TRUE(chosen.ComeBack());
    time.Advance(TelnetKeeper::ProbeInterval);
    ASSERT_TRUE(
        WaitForEvent([&] { return Status().Now == Phase::LoggedIn && Status().Node.NodeName == "CHOSEN"; }));
    ASSERT_TRUE(WaitForEvent([&] { return !other.ConnectionOpen(0); }));
    EXPECT_EQ(failures.size(), 1U);
}

TEST_F(TelnetKeeperTest, ANodeThatTurnsTheCallAwayIsNotTriedAgain) {
    for (const bool afterLogin : {false, true}) {
        FakeClusterNode node;
        if (!afterLogin) node.StopAnswering();
        failures.clear();
        keeper.Connect({NodeOf(node)}, NoCommands());
        const std::string line = afterLogin
                                     ? "Reconnected as QX1ABC on another port, this instance is disconnected"
                                     : "Sorry, QX1ABC is already connected";
        if (afterLogin) {
            ASSERT_TRUE(WaitForPhase(Phase::LoggedIn));
        } else {
            ASSERT_TRUE(WaitForEvent([&] { return session.TelnetConnected(); }));
        }
        node.Send(line + "\r\n");
        if (!afterLogin) node.DropConnection(); // before the prompt the words count with the close
        ASSERT_TRUE(WaitForPhase(Phase::Stopped)) << line;
        EXPECT_EQ(Status().Reason, "the node says \"" + line + "\"");
        // Refused at the user's own attempt, it is a failure of that attempt.
        EXPECT_EQ(failures.size(), afterLogin ? 0U : 1U) << line;
        time.Advance(10min);
        QTest::qWait(100);
        EXPECT_EQ(node.ConnectionCount(), 1) << line;
        EXPECT_EQ(Status().Now, Phase::Stopped);
    }
}

TEST_F(TelnetKeeperTest, ReconnectNowTriesAtOnceAndStartsTheBackOffAfresh) {
    FakeClusterNode node;
    node.GoDown();
    keeper.Connect({NodeOf(node)}, NoCommands());
    ASSERT_TRUE(WaitForPhase(Phase::Waiting));
    ASSERT_TRUE(NextAttemptFails());
    ASSERT_TRUE(NextAttemptFails());
    EXPECT_EQ(Status().RetryIn, 20s);
    ASSERT_TRUE(node.ComeBack());
    keeper.ReconnectNow();
    ASSERT_TRUE(WaitForPhase(Phase::LoggedIn));
    node.DropConnection();
    ASSERT_TRUE(WaitForPhase(Phase::Waiting));
    EXPECT_EQ(Status().RetryIn, 5s);
}

TEST_F(TelnetKeeperTest, StopEndsTheConnectionAndTheWaiting) {
    FakeClusterNode node;
    keeper.Connect({NodeOf(node)}, NoCommands());
    ASSERT_TRUE(WaitForPhase(Phase::LoggedIn));
    node.DropConnection();
    ASSERT_TRUE(WaitForPhase(Phase::Waiting));
    keeper.Stop();
    EXPECT_EQ(Status().Now, Phase::Closed);
    time.Advance(10min);
    QTest::qWait(100);
    EXPECT_EQ(node.ConnectionCount(), 1);
}

} // namespace
} // namespace velkaro
