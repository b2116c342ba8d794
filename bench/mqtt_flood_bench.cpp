// A flood of reception reports through a local mosquitto into the PSKreporter client: reports per
// second and the largest gap between two ticks of a 10 ms timer, once while a publisher on a
// thread of its own sends them (an opening as it comes in), once with all of them waiting at once
// (a burst after a stall). Each report is also analysed as the live path does with its line.
// Usage: mqtt_flood_bench [REPORTS]   (default 20000)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "analysis/spot_analyser.h"
#include "display/line_preparation.h"
#include "sources/pskreporter_client.h"
#include "tests/support/mosquitto_broker.h"
#include "tests/support/soak_probe.h"

namespace {

using namespace std::chrono_literals;
using namespace velkaro;
using namespace velkaro::testing;

// Far more than the busiest opening brings (the whole feed carries some hundreds a second).
constexpr double LowestReportsPerSecond = 2000;

std::vector<MosquittoBroker::Message> Flood(int first, int count) {
    std::vector<MosquittoBroker::Message> messages;
    for (int n = first; n < first + count; ++n) {
        FixtureReport report;
        report.Sequence = n;
        report.SenderCall = "QX" + std::to_string(n % 5000); // repeats of pairs, as in an opening
        report.UnixTime += n / 50;
        messages.push_back(ReportMessage(report));
    }
    return messages;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int reports = argc > 1 ? std::atoi(argv[1]) : 20000;
    MosquittoBroker broker;
    if (!broker.Running()) {
        std::fprintf(stderr, "mosquitto did not start\n");
        return 2;
    }
    PskReporterClient client;
    SpotAnalyser analyser(TelnetColumns, "JO62QM");
    long long received = 0;
    long long lines = 0;
    QObject::connect(&client, &PskReporterClient::reportReceived, [&] { ++received; });
    QObject::connect(&client, &PskReporterClient::spotLineReady,
                     [&](const std::string& line, const QDateTime&) {
                         analyser.AnalyseSpotLine(PrepareLiveLine(line));
                         ++lines;
                     });
    if (!client.Connect({"127.0.0.1", broker.Port(), {"6m"}}) ||
        !RunEventLoopUntil([&] { return client.CurrentState() == PskReporterClient::State::Connected; },
                           60s)) {
        std::fprintf(stderr, "the client did not connect\n");
        return 2;
    }

    bool withinLimits = true;
    std::printf("%-28s %9s %9s %12s %16s\n", "case", "reports", "lines", "reports/s", "largest gap ms");
    for (const bool burst : {false, true}) {
        const long long before = received;
        const long long linesBefore = lines;
        const std::vector<MosquittoBroker::Message> messages = Flood(static_cast<int>(before) + 1, reports);
        Heartbeat heartbeat;
        std::thread publisher;
        if (burst) {
            // Sent while the loop is held: everything waits for the client when it turns again.
            if (!broker.Publish(messages)) return 2;
            heartbeat.Restart();
        } else {
            publisher = std::thread([&] { broker.Publish(messages); });
        }
        QElapsedTimer clock;
        clock.start();
        const bool all = RunEventLoopUntil([&] { return received == before + reports; }, 600s);
        const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
        const qint64 gap = heartbeat.LargestGapMs();
        if (publisher.joinable()) publisher.join();
        if (!all) {
            std::fprintf(stderr, "reports lost: %lld of %d arrived\n", received - before, reports);
            return 1;
        }
        const double rate = reports / seconds;
        std::printf("%-28s %9d %9lld %12.0f %16lld\n",
                    burst ? "burst, all waiting at once" : "live, publisher running", reports,
                    lines - linesBefore, rate, static_cast<long long>(gap));
        withinLimits = withinLimits && rate >= LowestReportsPerSecond && gap <= LargestGapBoundMs;
    }
    std::printf("limits: at least %.0f reports/s, largest gap at most %lld ms: %s\n", LowestReportsPerSecond,
                static_cast<long long>(LargestGapBoundMs), withinLimits ? "met" : "NOT MET");
    return withinLimits ? 0 : 1;
}
