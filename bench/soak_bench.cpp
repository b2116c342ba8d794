// The whole program against a local node that floods it from a thread of its own, for longer
// than the CI soak tests run: spots per second, the largest gap between two ticks of a 10 ms
// timer, and the resident size, per 100,000 spots; then a line of many megabytes without an
// end. The resident size must level off.
// Usage: soak_bench [SPOTS] [MEGABYTES]   (default 1000000 and 100)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <QApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include "app/start.h"
#include "tests/support/cluster_lines.h"
#include "tests/support/fake_cluster_node.h"
#include "tests/support/scripted_presenter.h"
#include "tests/support/soak_probe.h"
#include "tests/support/soak_spots.h"
#include "tests/support/threaded_feeder.h"

namespace {

using namespace std::chrono_literals;
using namespace velkaro;
using namespace velkaro::testing;

// The lambda keeps its place in next between calls and hands out up to 64 spots a time. Spots(1,
// 100000) gives 1562 full pieces, then one of 32 spots, and after that empty strings.
ThreadedFeeder::Source Spots(int first, int last) {
    return [next = first, last]() mutable {
        std::string piece;
        for (int i = 0; i < 64 && next <= last; ++i)
            piece += SoakSpot(next++);
        return piece;
    };
}

// Gives blocks of 64 KiB without CR or LF, so the receiver never sees a complete line. 100
// megabytes make 1600 blocks; once left is 0 the pieces are empty.
ThreadedFeeder::Source EndlessLine(long long bytes) {
    return [left = bytes]() mutable {
        const std::string block(static_cast<std::size_t>(std::min(left, 64LL * 1024)), 'x');
        left -= static_cast<long long>(block.size());
        return block;
    };
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int total = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const long long megabytes = argc > 2 ? std::atoll(argv[2]) : 100;
    constexpr int Step = 100000;

    QTemporaryDir dir;
    FakeClusterNode node;
    {
        std::FILE* settings = std::fopen(dir.filePath("velkaro.ini").toLocal8Bit().constData(), "wb");
        std::fprintf(
            settings,
            "[Version]\r\nVersion=1.30\r\n[Call]\r\nOwnCall=DL1ABC\r\n[Locator]\r\nOwnLocator=JO62QM\r\n"
            "[Telnet]\r\nTelnet_Call=DA0BCC\r\nTelnet_Host=127.0.0.1\r\nTelnet_Port=%s\r\n"
            "[AutoUpdateCheck]\r\nUpdateCheck=off\r\n",
            node.PortText().c_str());
        std::fclose(settings);
    }
    ProgramEnvironment environment;
    environment.Defaults = {"1.30", "DA0BCC", "127.0.0.1", node.PortText(), "JN58KH", "", ""};
    environment.Presets = {"127.0.0.1", "127.0.0.1"};
    environment.DefaultFeedUrl = "http://127.0.0.1:1/DxSpots.aspx";
    ScriptedPresenter presenter;
    ProgramHooks hooks;
    hooks.Presenter = &presenter;
    hooks.NotificationBus = QDBusConnection(QStringLiteral("no bus"));
    hooks.PlayAlertSound = [] {};
    hooks.EndProgram = [] {};
    std::ostringstream out;
    auto program =
        StartVelkaro({"--home", dir.path().toStdString()}, environment, FolderPlaces{}, hooks, out, out)
            .Started;
    if (!program || !RunEventLoopUntil(
                        [&] { return node.Call() == "DL1ABC" && node.ReceivedLines().size() == 1; }, 10s)) {
        std::fprintf(stderr, "the program did not log in\n");
        return 2;
    }
    RunEventLoopFor(200ms);
    const auto spotCount = [&] { return program->Console().SpotCountField().text().toLongLong(); };
    const std::int64_t startBytes = ResidentBytes();

    std::printf("%10s %12s %16s %14s\n", "spots", "spots/s", "largest gap ms", "resident MiB");
    QElapsedTimer all;
    all.start();
    qint64 largestGap = 0;
    for (int first = 1; first <= total; first += Step) {
        const int last = std::min(total, first + Step - 1);
        Heartbeat heartbeat;
        QElapsedTimer clock;
        clock.start();
        ThreadedFeeder feeder(static_cast<int>(node.NewestConnection()->socketDescriptor()),
                              Spots(first, last));
        if (!RunEventLoopUntil([&] { return spotCount() == last; }, 600s)) {
            std::fprintf(stderr, "spots lost: %lld of %d\n", spotCount(), last);
            return 1;
        }
        const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
        largestGap = std::max(largestGap, heartbeat.LargestGapMs());
        std::printf("%10d %12.0f %16lld %14.1f\n", last, (last - first + 1) / seconds,
                    static_cast<long long>(heartbeat.LargestGapMs()), Mebibytes(ResidentBytes()));
        std::fflush(stdout);
    }
    const double seconds = static_cast<double>(all.elapsed()) / 1000.0;
    std::printf("all %d spots: %.0f spots/s, largest gap %lld ms, resident %.1f -> %.1f MiB\n", total,
                total / seconds, static_cast<long long>(largestGap), Mebibytes(startBytes),
                Mebibytes(ResidentBytes()));

    // A line without an end, then one more spot.
    const std::int64_t beforeLine = ResidentBytes();
    Heartbeat heartbeat;
    QElapsedTimer clock;
    clock.start();
    {
        ThreadedFeeder feeder(static_cast<int>(node.NewestConnection()->socketDescriptor()),
                              EndlessLine(megabytes * 1024 * 1024));
        RunEventLoopUntil([&] { return feeder.Done(); }, 600s);
    }
    node.Send("\r\n" + SoakSpot(total + 1));
    if (!RunEventLoopUntil([&] { return spotCount() == total + 1; }, 600s)) {
        std::fprintf(stderr, "the spot after the endless line was lost\n");
        return 1;
    }
    std::printf("%lld MB without a line end: %.1f s, largest gap %lld ms, resident %.1f -> %.1f MiB\n",
                megabytes, static_cast<double>(clock.elapsed()) / 1000.0,
                static_cast<long long>(heartbeat.LargestGapMs()), Mebibytes(beforeLine),
                Mebibytes(ResidentBytes()));
    return 0;
}
