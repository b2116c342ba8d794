#include "sources/pskreporter_client.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include <QTimeZone>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/cluster_lines.h"
#include "tests/support/event_guard.h"
#include "tests/support/mosquitto_broker.h"

namespace velkaro {
namespace {

using testing::EventGuardMs;
using testing::FixtureReport;
using testing::MosquittoBroker;
using testing::ReportMessage;
using ::testing::StartsWith;
using testing::WaitForEvent;
using State = PskReporterClient::State;

// What one client emitted, in order.
struct Recorder {
    explicit Recorder(PskReporterClient& client) {
        QObject::connect(&client, &PskReporterClient::stateChanged, &client,
                         [this](State state, const QString& reason) { States.emplace_back(state, reason); });
        QObject::connect(&client, &PskReporterClient::reportReceived, &client,
                         [this](const PskReport& report, const QDateTime& utc) {
                             Sequences.push_back(report.Sequence);
                             Reports.push_back(report);
                             ReportTimes.push_back(utc);
                         });
        QObject::connect(&client, &PskReporterClient::spotLineReady, &client,
                         [this](const std::string& line, const QDateTime&) { Lines.push_back(line); });
        QObject::connect(&client, &PskReporterClient::malformedMessage, &client,
                         [this](const QString& reason, qint64 count) {
                             Malformed.push_back(reason.toStdString());
                             MalformedCount = count;
                         });
        QObject::connect(
            &client, &PskReporterClient::activity, &client,
            [this](int perMinute, const QDateTime& last) { Activity.emplace_back(perMinute, last); });
    }

    std::vector<std::pair<State, QString>> States;
    std::vector<long long> Sequences;
    std::vector<PskReport> Reports;
    std::vector<QDateTime> ReportTimes;
    std::vector<std::string> Lines;
    std::vector<std::string> Malformed;
    qint64 MalformedCount = 0;
    std::vector<std::pair<int, QDateTime>> Activity;
};

FixtureReport OnBand(long long sequence, const std::string& band, double frequencyHz) {
    FixtureReport report;
    report.Sequence = sequence;
    report.Band = band;
    report.FrequencyHz = frequencyHz;
    return report;
}

// Reports of distinct pairs with the sequence numbers first to last, a second apart.
std::vector<MosquittoBroker::Message> Reports(long long first, long long last) {
    std::vector<MosquittoBroker::Message> messages;
    for (long long n = first; n <= last; ++n) {
        FixtureReport report;
        report.Sequence = n;
        report.SenderCall = "QX" + std::to_string(n);
        report.UnixTime += n;
        messages.push_back(ReportMessage(report));
    }
    return messages;
}

std::vector<long long> Numbers(long long first, long long last) {
    std::vector<long long> numbers(static_cast<std::size_t>(last - first + 1));
    std::iota(numbers.begin(), numbers.end(), first);
    return numbers;
}

class PskReporterClientTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(broker.Running()); }

    PskReporterFeed Feed(std::vector<std::string> bands = {"6m"}) const {
        return {"127.0.0.1", broker.Port(), std::move(bands)};
    }

    // Connects and waits until the subscriptions are granted: what is published after that arrives.
    void ConnectAndWait(PskReporterClient& client, std::vector<std::string> bands = {"6m"}) {
        ASSERT_TRUE(client.Connect(Feed(std::move(bands))));
        ASSERT_TRUE(WaitForEvent([&] { return client.CurrentState() == State::Connected; }));
    }

    MosquittoBroker broker;
    PskReporterClient client;
    Recorder recorded{client};
};

TEST_F(PskReporterClientTest, ReadsTheChosenBandsAndNoOthers) {
    ConnectAndWait(client, {"6m", "2m"});
    EXPECT_EQ(client.Topics(), (std::vector<std::string>{"pskr/filter/v2/6m/#", "pskr/filter/v2/2m/#"}));
    const QString address = "127.0.0.1:" + QString::number(broker.Port());
    ASSERT_EQ(recorded.States.size(), 2U);
    EXPECT_EQ(recorded.States[0], std::make_pair(State::Connecting, "connecting to " + address));
    EXPECT_EQ(recorded.States[1], std::make_pair(State::Connected, "connected to " + address +
                                                                       ", subscribed to pskr/filter/v2/6m/#, "
                                                                       "pskr/filter/v2/2m/#"));

    // The broker keeps one publisher's order, so the last report shows the others have come.
    ASSERT_TRUE(
        broker.Publish({ReportMessage(OnBand(1, "10m", 28074000)), ReportMessage(OnBand(2, "6m", 50313000)),
                        ReportMessage(OnBand(3, "4m", 70154000)), ReportMessage(OnBand(4, "2m", 144174000)),
                        ReportMessage(OnBand(5, "6m", 50313000))}));
    ASSERT_TRUE(WaitForEvent([&] { return recorded.Sequences.size() >= 3; }));
    EXPECT_EQ(recorded.Sequences, (std::vector<long long>{2, 4, 5}));

    // Connecting anew changes the subscription.
    ASSERT_TRUE(client.Connect(Feed({"4m"})));
    ASSERT_TRUE(WaitForEvent([&] { return client.CurrentState() == State::Connected; }));
    EXPECT_EQ(client.Topics(), (std::vector<std::string>{"pskr/filter/v2/4m/#"}));
    ASSERT_TRUE(
        broker.Publish({ReportMessage(OnBand(6, "6m", 50313000)), ReportMessage(OnBand(7, "4m", 70154000))}));
    ASSERT_TRUE(WaitForEvent([&] { return recorded.Sequences.size() >= 4; }));
    EXPECT_EQ(recorded.Sequences, (std::vector<long long>{2, 4, 5, 7}));
}

TEST_F(PskReporterClientTest, RefusesAFeedItCannotSubscribeTo) {
    const PskReporterFeed feeds[] = {
        {"", broker.Port(), {"6m"}},
        {"127.0.0.1", 0, {"6m"}},
        {"127.0.0.1", 65536, {"6m"}},
        {"127.0.0.1", broker.Port(), {}},
        {"127.0.0.1", broker.Port(), {"6m", "#"}},
    };
    for (const PskReporterFeed& feed : feeds)
        EXPECT_FALSE(client.Connect(feed)) << feed.Host << ":" << feed.Port;
    EXPECT_EQ(client.CurrentState(), State::Disconnected);
    EXPECT_TRUE(recorded.States.empty());
}

TEST_F(PskReporterClientTest, HandsOnEachReportWithItsClusterLineAndTime) {
    ConnectAndWait(client);
    ASSERT_TRUE(broker.Publish({ReportMessage(FixtureReport{})}));
    ASSERT_TRUE(WaitForEvent([&] { return recorded.Lines.size() == 1; }));

    ASSERT_EQ(recorded.Reports.size(), 1U);
    const PskReport& report = recorded.Reports[0];
    EXPECT_EQ(report.SenderCall, "EA7ABC");
    EXPECT_EQ(report.ReceiverCall, "DL1ABC");
    EXPECT_EQ(report.SenderLocator, "IM78ab");
    EXPECT_EQ(report.FrequencyHz, 50313000);
    EXPECT_EQ(recorded.ReportTimes[0], QDateTime(QDate(2025, 12, 18), QTime(12, 46), QTimeZone::utc()));
    EXPECT_EQ(recorded.Lines[0],
              testing::ClusterSpot("DL1ABC", 50313.0, "EA7ABC", "JO40AA<ES>IM78AB FT8 -12dB", "1246Z"));

    // The figures of the status line follow within the second.
    EXPECT_EQ(client.ReportCount(), 1);
    EXPECT_GE(client.ReportsPerMinute(), 1);
    EXPECT_TRUE(client.LastReportArrival().isValid());
    ASSERT_TRUE(WaitForEvent(
        [&] { return !recorded.Activity.empty() && recorded.Activity.back().second.isValid(); }));
    EXPECT_GE(recorded.Activity.back().first, 1);
    EXPECT_EQ(recorded.Activity.back().second, client.LastReportArrival());
}

TEST_F(PskReporterClientTest, MergesRepeatsOfAPairIntoOneLineWithACount) {
    ConnectAndWait(client);
    std::vector<MosquittoBroker::Message> messages;
    FixtureReport repeat;
    for (int i = 0; i < 5; ++i) {
        repeat.Sequence = i + 1;
        repeat.UnixTime = 1766061960 + 15 * i;
        messages.push_back(ReportMessage(repeat));
    }
    FixtureReport other;
    other.Sequence = 6;
    other.ReceiverCall = "OK1XYZ";
    other.ReceiverLocator = "JO70aa";
    messages.push_back(ReportMessage(other));
    repeat.Sequence = 7;
    repeat.UnixTime = 1766061960 + 600;
    messages.push_back(ReportMessage(repeat));
    ASSERT_TRUE(broker.Publish(messages));
    ASSERT_TRUE(WaitForEvent([&] { return recorded.Sequences.size() == 7; }));

    // Every report is handed on; the tabs get three lines.
    EXPECT_EQ(
        recorded.Lines,
        (std::vector<std::string>{
            testing::ClusterSpot("DL1ABC", 50313.0, "EA7ABC", "JO40AA<ES>IM78AB FT8 -12dB", "1246Z"),
            testing::ClusterSpot("OK1XYZ", 50313.0, "EA7ABC", "JO70AA<ES>IM78AB FT8 -12dB", "1246Z"),
            testing::ClusterSpot("DL1ABC", 50313.0, "EA7ABC", "JO40AA<ES>IM78AB FT8 -12dB x5", "1256Z")}));
}

TEST_F(PskReporterClientTest, CountsAndSkipsMalformedMessages) {
    ConnectAndWait(client);
    ASSERT_TRUE(broker.Publish({{"pskr/filter/v2/6m/FT8/x", "no JSON at all"},
                                {"pskr/filter/v2/6m/FT8/x", R"({"sc":"EA7ABC","f":50313000,"t":1766061960})"},
                                {"pskr/filter/v2/6m/FT8/x", ""},
                                ReportMessage(FixtureReport{})}));
    ASSERT_TRUE(WaitForEvent([&] { return recorded.Sequences.size() == 1; }));
    ASSERT_EQ(recorded.Malformed.size(), 3U);
    EXPECT_THAT(recorded.Malformed[0], StartsWith("not JSON"));
    EXPECT_EQ(recorded.Malformed[1], "field 'rc' is missing");
    EXPECT_THAT(recorded.Malformed[2], StartsWith("not JSON"));
    EXPECT_EQ(recorded.MalformedCount, 3);
    EXPECT_EQ(client.MalformedCount(), 3);
    EXPECT_EQ(client.ReportCount(), 1);
    EXPECT_EQ(recorded.Lines.size(), 1U);
}

TEST_F(PskReporterClientTest, ReportsABrokerRestartAndReadsEverythingPublishedAfterConnectingAgain) {
    ConnectAndWait(client);
    ASSERT_TRUE(broker.Publish(Reports(1, 50)));
    ASSERT_TRUE(WaitForEvent([&] { return recorded.Sequences.size() == 50; }));

    broker.Stop();
    ASSERT_TRUE(WaitForEvent([&] { return client.CurrentState() == State::Lost; }));
    EXPECT_EQ(recorded.States.back(), std::make_pair(State::Lost, QString("closed by the broker")));

    ASSERT_TRUE(broker.Start());
    ConnectAndWait(client);
    ASSERT_TRUE(broker.Publish(Reports(51, 100)));
    ASSERT_TRUE(WaitForEvent([&] { return recorded.Sequences.size() >= 100; }));
    // Nothing the broker delivered is lost or doubled.
    EXPECT_EQ(recorded.Sequences, Numbers(1, 100));
    EXPECT_EQ(recorded.Lines.size(), 100U);
    std::vector<State> states;
    for (const auto& [state, reason] : recorded.States)
        states.push_back(state);
    EXPECT_EQ(states, (std::vector<State>{State::Connecting, State::Connected, State::Lost, State::Connecting,
                                          State::Connected}));
}

TEST_F(PskReporterClientTest, ReportsABrokerThatIsNotThere) {
    broker.Stop();
    ASSERT_TRUE(client.Connect(Feed()));
    ASSERT_TRUE(WaitForEvent([&] { return client.CurrentState() == State::Lost; }));
    ASSERT_EQ(recorded.States.size(), 2U);
    EXPECT_EQ(recorded.States[0].first, State::Connecting);
    EXPECT_EQ(recorded.States[1], std::make_pair(State::Lost, QString("Connection refused")));
}

TEST_F(PskReporterClientTest, ReportsABrokerThatRefusesTheConnection) {
    MosquittoBroker closed(MosquittoBroker::Access::CallersWithPasswordOnly);
    ASSERT_TRUE(closed.Running());
    ASSERT_TRUE(client.Connect({"127.0.0.1", closed.Port(), {"6m"}}));
    ASSERT_TRUE(WaitForEvent([&] { return client.CurrentState() == State::Lost; }));
    EXPECT_EQ(
        recorded.States.back(),
        std::make_pair(State::Lost, QString("the broker refused the connection (Connection Refused: not "
                                            "authorised.)")));
}

TEST_F(PskReporterClientTest, ReadsAFloodOfTwentyThousandReportsInSlices) {
    ConnectAndWait(client);
    constexpr int Flood = 20000;
    // Published while the client cannot read: all of it waits for the client at once.
    ASSERT_TRUE(broker.Publish(Reports(1, Flood)));

    // A zero timer runs once per turn of the event loop; between two of its runs the client reads
    // one slice at most (two, should the timer's turn fall between a slice and its notifier).
    std::size_t atLastTurn = 0;
    std::size_t largestTurn = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        largestTurn = std::max(largestTurn, recorded.Sequences.size() - atLastTurn);
        atLastTurn = recorded.Sequences.size();
    });
    turn.start();
    ASSERT_TRUE(WaitForEvent([&] { return recorded.Sequences.size() >= Flood; }));
    turn.stop();

    EXPECT_EQ(recorded.Sequences, Numbers(1, Flood));
    EXPECT_EQ(recorded.Lines.size(), static_cast<std::size_t>(Flood));
    EXPECT_LE(largestTurn, static_cast<std::size_t>(2 * PskReporterClient::MessagesPerSlice));
}

TEST_F(PskReporterClientTest, EmitsNothingAfterDisconnectEvenFromInsideItsOwnSignal) {
    PskReporterClient witness; // shows when the broker has delivered what was published
    Recorder witnessed(witness);
    ConnectAndWait(witness);
    ConnectAndWait(client);
    QObject::connect(&client, &PskReporterClient::reportReceived, &client, [&] {
        if (recorded.Sequences.size() == 3) client.Disconnect();
    });
    ASSERT_TRUE(broker.Publish(Reports(1, 10)));
    ASSERT_TRUE(WaitForEvent([&] { return witnessed.Sequences.size() == 10; }));
    ASSERT_TRUE(broker.Publish(Reports(11, 20)));
    ASSERT_TRUE(WaitForEvent([&] { return witnessed.Sequences.size() == 20; }));

    EXPECT_EQ(recorded.Sequences, Numbers(1, 3));
    EXPECT_EQ(client.CurrentState(), State::Disconnected);
    EXPECT_EQ(recorded.States.back(), std::make_pair(State::Disconnected, QString("disconnected")));
    // A second Disconnect says nothing more.
    const std::size_t states = recorded.States.size();
    client.Disconnect();
    EXPECT_EQ(recorded.States.size(), states);
}

TEST_F(PskReporterClientTest, CanBeDestroyedWhileAFloodArrives) {
    PskReporterClient witness;
    Recorder witnessed(witness);
    ConnectAndWait(witness);
    auto doomed = std::make_unique<PskReporterClient>();
    std::size_t received = 0;
    QObject::connect(doomed.get(), &PskReporterClient::reportReceived, [&] { ++received; });
    ConnectAndWait(*doomed);

    // Destroyed from the loop's next turn after its first slice, with the rest of the flood unread.
    std::size_t atDestruction = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        if (doomed && received > 0) {
            doomed.reset();
            atDestruction = received;
        }
    });
    turn.start();
    constexpr int Flood = 5000;
    ASSERT_TRUE(broker.Publish(Reports(1, Flood)));
    ASSERT_TRUE(WaitForEvent([&] { return witnessed.Sequences.size() == Flood; }));

    EXPECT_FALSE(doomed);
    EXPECT_GT(atDestruction, 0U);
    EXPECT_LT(atDestruction, static_cast<std::size_t>(Flood));
    EXPECT_EQ(received, atDestruction);
}

} // namespace
} // namespace velkaro
