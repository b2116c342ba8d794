#include <sstream>

#include <QProcess>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/event_guard.h"
#include "tests/support/json_check.h"
#include "tests/support/mosquitto_broker.h"

// velkaro-analyse --mqtt through the built program, against a broker the test starts.
namespace velkaro {
namespace {

using ::testing::ElementsAre;
using testing::FixtureReport;
using ::testing::HasSubstr;
using testing::MosquittoBroker;
using testing::ReportMessage;
using testing::ReportOf;
using ::testing::StartsWith;
using testing::WaitForEvent;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The built program, its output read as it comes.
class Analyse {
public:
    explicit Analyse(const QStringList& arguments) {
        QObject::connect(&process_, &QProcess::readyReadStandardOutput,
                         [this] { Out += process_.readAllStandardOutput().toStdString(); });
        QObject::connect(&process_, &QProcess::readyReadStandardError,
                         [this] { Err += process_.readAllStandardError().toStdString(); });
        process_.start(QStringLiteral(VELKARO_ANALYSE_BINARY), arguments);
        EXPECT_TRUE(process_.waitForStarted());
    }
    ~Analyse() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    bool WaitForErr(const std::string& text) {
        return WaitForEvent([&] { return Err.find(text) != std::string::npos || !Running(); }) &&
               Err.find(text) != std::string::npos;
    }
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    // SIGTERM, then the exit code once it has ended by itself; -1 when it did not end normally.
    int Terminate() {
        process_.terminate();
        if (!WaitForEvent([&] { return !Running(); })) return -1;
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

    std::string Out;
    std::string Err;

private:
    QProcess process_;
};

QStringList Arguments(int port, const QStringList& more) {
    return QStringList{"--mqtt", "127.0.0.1:" + QString::number(port), "--locator", "JO40AA"} + more;
}

TEST(MqttMode, PrintsEachReportLineWithItsTimeAndTellsTheConnectionUntilTerminated) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.Running());
    const std::string address = "127.0.0.1:" + std::to_string(broker.Port());
    Analyse analyse(Arguments(broker.Port(), {"--bands", "2m,6m", "--format", "json"}));
    ASSERT_TRUE(analyse.WaitForErr("connected to"));

    FixtureReport es; // EA7ABC in IM78 heard by DL1ABC in JO40 on 50.313 MHz
    FixtureReport repeat = es;
    repeat.UnixTime += 60;
    FixtureReport tenMetres = es;
    tenMetres.Band = "10m";
    tenMetres.FrequencyHz = 28074000;
    FixtureReport shortPath = es;
    shortPath.SenderCall = "DK1QXB";
    shortPath.SenderLocator = "JO41ab";
    shortPath.FrequencyHz = 144174000;
    shortPath.Band = "2m";
    shortPath.UnixTime += 120;
    ASSERT_TRUE(broker.Publish({ReportMessage(es),
                                ReportMessage(repeat),
                                {"pskr/filter/v2/6m/FT8/x", "no JSON"},
                                ReportMessage(tenMetres),
                                ReportMessage(shortPath)}));
    ASSERT_TRUE(WaitForEvent([&] { return Lines(analyse.Out).size() >= 2 || !analyse.Running(); }));

    const std::vector<std::string> lines = Lines(analyse.Out);
    ASSERT_EQ(lines.size(), 2U) << analyse.Out;
    const struct {
        std::string Text;
        std::string Time;
    } expected[] = {
        {"DL1ABC:    50313.0  EA7ABC       JO40AA<ES>IM78AB FT8 -12dB     1246Z    MUF=",
         "2025-12-18T12:46:00Z"},
        {"DL1ABC:   144174.0  DK1QXB       JO40AA JO41AB FT8 -12dB        1248Z", "2025-12-18T12:48:00Z"},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string error;
        const auto record = testsupport::ParseJsonObject(lines[i], &error);
        ASSERT_TRUE(record) << error << ": " << lines[i];
        EXPECT_THAT(record->Strings.at("Text"), StartsWith(expected[i].Text));
        EXPECT_EQ(record->Strings.at("TimeUtc"), expected[i].Time);
    }

    broker.Stop();
    ASSERT_TRUE(analyse.WaitForErr("reconnecting in"));
    EXPECT_EQ(analyse.Terminate(), 0);
    const std::vector<std::string> told = Lines(analyse.Err);
    ASSERT_EQ(told.size(), 4U) << analyse.Err;
    EXPECT_EQ(told[0], "velkaro-analyse: connecting to " + address + " for 6m, 2m");
    EXPECT_EQ(told[1], "velkaro-analyse: connected to " + address +
                           ", subscribed to pskr/filter/v2/6m/#, pskr/filter/v2/2m/#");
    EXPECT_THAT(told[2], StartsWith("velkaro-analyse: skipped a message: not JSON"));
    EXPECT_THAT(told[2], HasSubstr("(1 so far)"));
    EXPECT_THAT(told[3],
                StartsWith("velkaro-analyse: lost " + address + " (closed by the broker); reconnecting in "));
    EXPECT_THAT(told[3], HasSubstr(" s (attempt 1)"));
}

// With --events the reports go into the Es engine at their own times, and only its events are
// printed; at the end the clouds go and every alert ends.
TEST(MqttMode, EventsComeFromTheReportsAtTheirOwnTimes) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.Running());
    Analyse analyse({"--mqtt", "127.0.0.1:" + QString::number(broker.Port()), "--locator", "JO62QM",
                     "--bands", "6m,4m", "--events"});
    ASSERT_TRUE(analyse.WaitForErr("connected to"));
    const auto report = [](const char* sender, const char* senderLocator, const char* receiver,
                           const char* receiverLocator, double hz, const char* band, int minutes) {
        FixtureReport r = ReportOf(sender, senderLocator, receiver, receiverLocator, hz, band);
        r.UnixTime = 1781440200 + 60LL * minutes; // 14 Jun 2026 12:30 UTC on
        return ReportMessage(r);
    };
    ASSERT_TRUE(broker.Publish({report("SP2NPX", "JO90wb", "F8KL", "JN23ne", 50137000, "6m", 0),
                                report("YO2FQZ", "KN24xp", "F0TU", "IN98aa", 50103000, "6m", 3),
                                report("9A2VWY", "JN83co", "DL3HK", "JO30aa", 70225000, "4m", 6)}));
    ASSERT_TRUE(WaitForEvent([&] {
        return analyse.Out.find("\"State\":\"confirmed\"") != std::string::npos || !analyse.Running();
    })) << analyse.Out;
    EXPECT_EQ(analyse.Terminate(), 0);
    const std::vector<std::string> events = Lines(analyse.Out);
    ASSERT_FALSE(events.empty());
    EXPECT_THAT(events.front(), HasSubstr("\"Event\":\"Cloud\""));
    EXPECT_THAT(events.front(), HasSubstr("\"State\":\"new\""));
    EXPECT_THAT(events.front(), HasSubstr("\"Time\":\"2026-06-14T12:3"));
    // The reports' day, not the clock's: at the end the clouds go as their spots age.
    for (const std::string& event : events)
        EXPECT_THAT(event, HasSubstr("\"Time\":\"2026-06-14T12:")) << event;
    EXPECT_THAT(analyse.Out, HasSubstr("\"State\":\"end\""));
    EXPECT_THAT(events.back(), HasSubstr("\"State\":\"gone\""));
}

TEST(MqttMode, ABrokerThatIsNotThereYetIsTriedAgainUntilItAnswers) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.Running());
    broker.Stop();
    const std::string address = "127.0.0.1:" + std::to_string(broker.Port());
    Analyse analyse(Arguments(broker.Port(), {}));
    ASSERT_TRUE(analyse.WaitForErr("(Connection refused)"));
    ASSERT_TRUE(broker.Start());
    // The first wait of the back-off, some seconds of the machine's clock.
    ASSERT_TRUE(analyse.WaitForErr("connected to"));
    ASSERT_TRUE(broker.Publish({ReportMessage(FixtureReport{})}));
    ASSERT_TRUE(WaitForEvent([&] { return !analyse.Out.empty() || !analyse.Running(); }));
    EXPECT_EQ(analyse.Terminate(), 0);

    EXPECT_THAT(Lines(analyse.Out),
                ElementsAre(StartsWith("DL1ABC:    50313.0  EA7ABC       JO40AA<ES>IM78AB")));
    const std::vector<std::string> told = Lines(analyse.Err);
    ASSERT_EQ(told.size(), 4U) << analyse.Err;
    EXPECT_EQ(told[0], "velkaro-analyse: connecting to " + address + " for 6m, 4m, 2m");
    EXPECT_THAT(told[1],
                StartsWith("velkaro-analyse: lost " + address + " (Connection refused); reconnecting in "));
    EXPECT_EQ(told[2], "velkaro-analyse: connecting to " + address + " for 6m, 4m, 2m (attempt 1)");
    EXPECT_THAT(told[3], StartsWith("velkaro-analyse: connected to " + address));
}

} // namespace
} // namespace velkaro
