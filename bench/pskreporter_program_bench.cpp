// The whole program in its PSKreporter mode, flooded through a local mosquitto: reports per
// second into the tabs (merged, analysed, rendered, on the log) and the largest gap between two
// ticks of a 10 ms timer beside the main window, once while a publisher on a thread of its own
// sends them, once with all of them waiting at once; the status line's text at the end.
// Usage: pskreporter_program_bench [REPORTS]   (default 20000)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "app/start.h"
#include "tests/support/mosquitto_broker.h"
#include "tests/support/scripted_presenter.h"
#include "tests/support/soak_probe.h"

namespace {

using namespace std::chrono_literals;
using namespace velkaro;
using namespace velkaro::testing;

// Far more than the busiest opening brings (the whole feed carries some hundreds a second).
constexpr double LowestReportsPerSecond = 2000;

// An opening: 5,000 pairs heard again and again, a report every 20 ms of the feed's time, on
// Es paths (to the Es tab, with MUF and FOT) and short ones.
std::vector<MosquittoBroker::Message> Opening(int first, int count) {
    std::vector<MosquittoBroker::Message> messages;
    for (int n = first; n < first + count; ++n) {
        FixtureReport report;
        report.Sequence = n;
        report.SenderCall = "QX" + std::to_string(n % 5000);
        if (n % 3 == 0) report.SenderLocator = "JO41ab";
        report.UnixTime += n / 50;
        messages.push_back(ReportMessage(report));
    }
    return messages;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int reports = argc > 1 ? std::atoi(argv[1]) : 20000;
    MosquittoBroker broker;
    if (!broker.Running()) {
        std::fprintf(stderr, "mosquitto did not start\n");
        return 2;
    }

    QTemporaryDir dir;
    {
        std::FILE* settings = std::fopen(dir.filePath("velkaro.ini").toLocal8Bit().constData(), "wb");
        std::fprintf(
            settings,
            "[Version]\r\nVersion=1.30\r\n[Call]\r\nOwnCall=DL1ABC\r\n[Locator]\r\nOwnLocator=JO62QM\r\n"
            "[Telnet]\r\nTelnet_Call=DA0BCC\r\nTelnet_Host=127.0.0.1\r\nTelnet_Port=1\r\n"
            "[AutoUpdateCheck]\r\nUpdateCheck=off\r\n"
            "[PSKreporter]\r\nUse=on\r\nHost=127.0.0.1\r\nPort=%d\r\nBands=6m\r\n",
            broker.Port());
        std::fclose(settings);
    }
    ProgramEnvironment environment;
    environment.Defaults = {"1.30", "DA0BCC", "127.0.0.1", "1", "JN58KH", "", ""};
    environment.Presets = {"127.0.0.1", "127.0.0.1"};
    environment.DefaultFeedUrl = "http://127.0.0.1:1/DxSpots.aspx";
    ScriptedPresenter presenter;
    ProgramHooks hooks;
    hooks.Presenter = &presenter;
    hooks.EndProgram = [] {};
    std::ostringstream out;
    auto program =
        StartVelkaro({"--home", dir.path().toStdString()}, environment, FolderPlaces{}, hooks, out, out)
            .Started;
    if (!program || !RunEventLoopUntil(
                        [&] {
                            return program->PskReporterConnection().Status().Now ==
                                   PskReporterStatus::Phase::Connected;
                        },
                        60s)) {
        std::fprintf(stderr, "the program did not connect to the broker\n");
        return 2;
    }

    const PskReporterClient& client = program->PskReporter();
    bool withinLimits = true;
    std::printf("%-28s %9s %9s %12s %16s\n", "case", "reports", "lines", "reports/s", "largest gap ms");
    for (const bool burst : {false, true}) {
        const qint64 before = client.ReportCount();
        const std::int64_t spotsBefore = program->LiveSpots().SpotCount();
        const std::vector<MosquittoBroker::Message> messages = Opening(static_cast<int>(before) + 1, reports);
        Heartbeat heartbeat;
        std::thread publisher;
        if (burst) {
            // Sent while the loop is held: everything waits for the program when it turns again.
            if (!broker.Publish(messages)) return 2;
            heartbeat.Restart();
        } else {
            publisher = std::thread([&] { broker.Publish(messages); });
        }
        QElapsedTimer clock;
        clock.start();
        const bool all = RunEventLoopUntil([&] { return client.ReportCount() == before + reports; }, 600s);
        const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
        const qint64 gap = heartbeat.LargestGapMs();
        if (publisher.joinable()) publisher.join();
        if (!all) {
            std::fprintf(stderr, "reports lost: %lld of %d arrived\n",
                         static_cast<long long>(client.ReportCount() - before), reports);
            return 1;
        }
        const double rate = reports / seconds;
        std::printf("%-28s %9d %9lld %12.0f %16lld   (tab All holds %zu lines)\n",
                    burst ? "burst, all waiting at once" : "live, publisher running", reports,
                    static_cast<long long>(program->LiveSpots().SpotCount() - spotsBefore), rate,
                    static_cast<long long>(gap), program->Log().LineCount(0));
        withinLimits = withinLimits && rate >= LowestReportsPerSecond && gap <= LargestGapBoundMs;
    }
    RunEventLoopFor(1500ms);
    std::printf("status line: %s\n", program->Window().StatusWidget().text().toStdString().c_str());
    std::printf("limits: at least %.0f reports/s, largest gap at most %lld ms: %s\n", LowestReportsPerSecond,
                static_cast<long long>(LargestGapBoundMs), withinLimits ? "met" : "NOT MET");
    program.reset();
    return withinLimits ? 0 : 1;
}
