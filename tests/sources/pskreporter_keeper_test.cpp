#include "sources/pskreporter_keeper.h"

#include <numeric>
#include <string>
#include <vector>

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include "tests/support/event_guard.h"
#include "tests/support/mosquitto_broker.h"
#include "tests/support/test_clock.h"

// The keeper against a real broker that the tests stop and start, with time moved by the test:
// no back-off is waited for.
namespace velkaro {
namespace {

using namespace std::chrono_literals;
using testing::FixtureReport;
using testing::MosquittoBroker;
using testing::ReportMessage;
using testing::TestClock;
using testing::WaitForEvent;
using Phase = PskReporterStatus::Phase;

// Reports of distinct pairs with the sequence numbers first to last.
std::vector<MosquittoBroker::Message> Reports(long long first, long long last) {
    std::vector<MosquittoBroker::Message> messages;
    for (long long n = first; n <= last; ++n) {
        FixtureReport report;
        report.Sequence = n;
        report.SenderCall = "QX" + std::to_string(n);
        messages.push_back(ReportMessage(report));
    }
    return messages;
}

std::vector<long long> Numbers(long long first, long long last) {
    std::vector<long long> numbers(static_cast<std::size_t>(last - first + 1));
    std::iota(numbers.begin(), numbers.end(), first);
    return numbers;
}

class PskReporterKeeperTest : public ::testing::Test {
protected:
    PskReporterKeeperTest() {
        QObject::connect(&keeper, &PskReporterKeeper::statusChanged, &keeper,
                         [this](const PskReporterStatus& status) { statuses.push_back(status); });
        QObject::connect(&keeper, &PskReporterKeeper::connectionFailed, &keeper,
                         [this](const QString& reason) { failures.push_back(reason.toStdString()); });
        QObject::connect(&client, &PskReporterClient::reportReceived, &client,
                         [this](const PskReport& report) { sequences.push_back(report.Sequence); });
    }

    void SetUp() override { ASSERT_TRUE(broker.Running()); }

    PskReporterFeed Feed(int port) const { return {"127.0.0.1", port, {"6m", "2m"}}; }
    const PskReporterStatus& Status() const { return keeper.Status(); }
    bool WaitForPhase(Phase phase) {
        return WaitForEvent([&] { return Status().Now == phase; });
    }
    // The phases the keeper went through, each change once.
    std::vector<Phase> Phases() const {
        std::vector<Phase> phases;
        for (const PskReporterStatus& status : statuses)
            if (phases.empty() || phases.back() != status.Now) phases.push_back(status.Now);
        return phases;
    }

    MosquittoBroker broker;
    TestClock time;
    PskReporterClient client;
    // No spread: the waits are the schedule's own, 5 s, 10 s, 20 s ...
    PskReporterKeeper keeper{client, time.Clock(), [] { return 0.5; }};
    std::vector<PskReporterStatus> statuses;
    std::vector<std::string> failures;
    std::vector<long long> sequences;
};

TEST_F(PskReporterKeeperTest, BacksOffWhileTheBrokerIsDownAndLosesNothingItDeliversAfterwards) {
    ASSERT_TRUE(keeper.Connect(Feed(broker.Port())));
    ASSERT_TRUE(WaitForPhase(Phase::Connected));
    EXPECT_EQ(Status().Host, "127.0.0.1");
    EXPECT_EQ(Status().Port, broker.Port());
    EXPECT_EQ(Status().Bands, (std::vector<std::string>{"6m", "2m"}));
    EXPECT_EQ(Status().Topics, (std::vector<std::string>{"pskr/filter/v2/6m/#", "pskr/filter/v2/2m/#"}));
    ASSERT_TRUE(broker.Publish(Reports(1, 50)));
    ASSERT_TRUE(WaitForEvent([&] { return sequences.size() == 50; }));

    broker.Stop();
    ASSERT_TRUE(WaitForPhase(Phase::Waiting));
    EXPECT_EQ(Status().Reason, "closed by the broker");
    EXPECT_EQ(Status().Attempt, 1);
    EXPECT_EQ(Status().RetryIn, 5s);

    // Each failed attempt doubles the wait; the count-down follows the clock.
    const struct {
        std::chrono::seconds Wait;
        int Attempt;
    } backOff[] = {{10s, 2}, {20s, 3}, {40s, 4}};
    for (const auto& step : backOff) {
        time.Advance(Status().RetryIn - 1s);
        ASSERT_TRUE(WaitForEvent([&] { return Status().RetryIn == 1s; }));
        EXPECT_EQ(Status().Now, Phase::Waiting);
        time.Advance(1s);
        ASSERT_TRUE(
            WaitForEvent([&] { return Status().Now == Phase::Waiting && Status().Attempt == step.Attempt; }));
        EXPECT_EQ(Status().Reason, "Connection refused");
        EXPECT_EQ(Status().RetryIn, step.Wait);
    }
    // The user's own attempt had succeeded: the automatic ones say nothing but the status.
    EXPECT_TRUE(failures.empty());

    ASSERT_TRUE(broker.Start());
    time.Advance(40s);
    ASSERT_TRUE(WaitForPhase(Phase::Connected));
    ASSERT_TRUE(broker.Publish(Reports(51, 100)));
    ASSERT_TRUE(WaitForEvent([&] { return sequences.size() >= 100; }));
    EXPECT_EQ(sequences, Numbers(1, 100));
    EXPECT_EQ(Phases(),
              (std::vector<Phase>{Phase::Connecting, Phase::Connected, Phase::Waiting, Phase::Connecting,
                                  Phase::Waiting, Phase::Connecting, Phase::Waiting, Phase::Connecting,
                                  Phase::Waiting, Phase::Connecting, Phase::Connected}));

    // A connection that lasted two minutes was a good one: the next loss waits the first delay.
    time.Advance(2min);
    broker.Stop();
    ASSERT_TRUE(WaitForPhase(Phase::Waiting));
    EXPECT_EQ(Status().Attempt, 1);
    EXPECT_EQ(Status().RetryIn, 5s);
}

TEST_F(PskReporterKeeperTest, ARefusedFirstAttemptIsToldOnceAndAClickStartsTheBackOffAfresh) {
    const int port = broker.Port();
    broker.Stop();
    ASSERT_TRUE(keeper.Connect(Feed(port)));
    EXPECT_EQ(Status().Now, Phase::Connecting);
    EXPECT_EQ(Status().Attempt, 0);
    ASSERT_TRUE(WaitForPhase(Phase::Waiting));
    EXPECT_EQ(Status().Reason, "Connection refused");
    EXPECT_EQ(failures, (std::vector<std::string>{"Connection refused"}));

    time.Advance(5s);
    ASSERT_TRUE(WaitForEvent([&] { return Status().Attempt == 2; }));
    EXPECT_EQ(Status().RetryIn, 10s);
    EXPECT_EQ(failures.size(), 1U);

    keeper.ReconnectNow();
    ASSERT_TRUE(WaitForEvent([&] { return Status().Now == Phase::Waiting && Status().Attempt == 1; }));
    EXPECT_EQ(Status().RetryIn, 5s);
    EXPECT_EQ(failures.size(), 1U);

    // While connected there is nothing to hurry.
    ASSERT_TRUE(broker.Start());
    keeper.ReconnectNow();
    ASSERT_TRUE(WaitForPhase(Phase::Connected));
    const std::size_t before = statuses.size();
    keeper.ReconnectNow();
    EXPECT_EQ(Status().Now, Phase::Connected);
    EXPECT_EQ(statuses.size(), before);

    // A user's new connection starts afresh and is the user's own again.
    broker.Stop();
    ASSERT_TRUE(WaitForPhase(Phase::Waiting));
    ASSERT_TRUE(keeper.Connect(Feed(port)));
    ASSERT_TRUE(WaitForEvent([&] { return failures.size() == 2; }));
    EXPECT_EQ(Status().Attempt, 1);
}

TEST_F(PskReporterKeeperTest, ABrokerThatNeverAnswersIsGivenUpAfterTheConnectTimeout) {
    QTcpServer silent; // takes the connection and says nothing
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    ASSERT_TRUE(keeper.Connect(Feed(silent.serverPort())));
    ASSERT_TRUE(WaitForEvent([&] { return silent.hasPendingConnections(); }));
    QTcpSocket* accepted = silent.nextPendingConnection();
    // The client has sent its CONNECT and waits for the answer.
    ASSERT_TRUE(WaitForEvent([&] { return accepted->bytesAvailable() > 0; }));

    time.Advance(PskReporterKeeper::ConnectTimeout - 1s);
    QTest::qWait(50); // several ticks
    EXPECT_EQ(Status().Now, Phase::Connecting);
    time.Advance(1s);
    ASSERT_TRUE(WaitForPhase(Phase::Waiting));
    EXPECT_EQ(Status().Reason, "no answer from the broker within 30 s");
    EXPECT_EQ(Status().Attempt, 1);
    EXPECT_EQ(failures, (std::vector<std::string>{"no answer from the broker within 30 s"}));
    // The attempt's connection is closed, not left hanging beside the next one.
    ASSERT_TRUE(WaitForEvent([&] { return accepted->state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(PskReporterKeeperTest, TheStatusCarriesTheReportsFiguresOnTheKeepersClock) {
    ASSERT_TRUE(keeper.Connect(Feed(broker.Port())));
    ASSERT_TRUE(WaitForPhase(Phase::Connected));
    EXPECT_EQ(Status().ReportsPerMinute, 0);
    EXPECT_FALSE(Status().LastReport);
    EXPECT_EQ(Status().At, time.Utc);

    ASSERT_TRUE(broker.Publish(Reports(1, 3)));
    ASSERT_TRUE(WaitForEvent([&] { return Status().ReportsPerMinute == 3; }));
    EXPECT_EQ(Status().LastReport, time.Utc);
    const auto arrival = time.Utc;

    // Each second brings a status of its own, so that the age can be told.
    for (int second = 1; second <= 3; ++second) {
        const std::size_t before = statuses.size();
        time.Advance(1s);
        ASSERT_TRUE(WaitForEvent([&] { return statuses.size() > before; }));
        EXPECT_EQ(Status().At - arrival, std::chrono::seconds{second});
        EXPECT_EQ(Status().LastReport, arrival);
    }
    // Within a second nothing changes, and nothing is told.
    const std::size_t settled = statuses.size();
    QTest::qWait(50);
    EXPECT_EQ(statuses.size(), settled);

    time.Advance(60s);
    ASSERT_TRUE(WaitForEvent([&] { return Status().ReportsPerMinute == 0; }));
    EXPECT_EQ(Status().LastReport, arrival);

    keeper.Stop();
    EXPECT_EQ(Status().Now, Phase::Closed);
    EXPECT_EQ(client.CurrentState(), PskReporterClient::State::Disconnected);
    const std::size_t stopped = statuses.size();
    time.Advance(10s);
    QTest::qWait(50);
    EXPECT_EQ(statuses.size(), stopped);
}

TEST_F(PskReporterKeeperTest, AFeedTheClientRefusesChangesNothing) {
    const PskReporterFeed refused[] = {
        {"", broker.Port(), {"6m"}},
        {"127.0.0.1", 0, {"6m"}},
        {"127.0.0.1", 65536, {"6m"}},
        {"127.0.0.1", broker.Port(), {}},
    };
    for (const PskReporterFeed& feed : refused)
        EXPECT_FALSE(keeper.Connect(feed)) << feed.Host << ":" << feed.Port;
    EXPECT_EQ(Status().Now, Phase::Closed);
    EXPECT_TRUE(statuses.empty());
    EXPECT_EQ(client.CurrentState(), PskReporterClient::State::Disconnected);
}

} // namespace
} // namespace velkaro
