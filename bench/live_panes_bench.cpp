// Replays generated cluster traffic through the chunk processing into the Qt panes, shown
// offscreen, and reports whether a spot's cost grows with what the panes already hold.
// Usage: live_panes_bench [LINES]   (default 100000)

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include <QApplication>
#include <QTabWidget>

#include "analysis/spot_analyser.h"
#include "display/live_spot_processor.h"
#include "display/memory_label.h"
#include "sources/memory_console.h"
#include "sources/telnet_chunk_processor.h"
#include "spot_generator.h"
#include "ui/qt_tab_panes.h"

namespace {

using Clock = std::chrono::steady_clock;

// ru_maxrss is in KiB on Linux and is a high-water mark: it can only rise, so the two readings in
// main show how far the peak grew, not how much memory is still held.
long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// count must be above zero and from + count must stay within times.
double MeanMicroseconds(const std::vector<double>& times, std::size_t from, std::size_t count) {
    return std::accumulate(times.begin() + static_cast<std::ptrdiff_t>(from),
                           times.begin() + static_cast<std::ptrdiff_t>(from + count), 0.0) /
           static_cast<double>(count);
}

// The Qt panes, with the time each publish takes.
class TimedPanes : public velkaro::QtTabPanes {
public:
    using QtTabPanes::QtTabPanes;
    // Times only the base class's publish, so its cost can be told apart from parsing and
    // analysis. Painting that Qt leaves to the event loop is not in it; main measures that after
    // each slice.
    void PublishPanes(velkaro::PublishMode mode) override {
        const auto t0 = Clock::now();
        QtTabPanes::PublishPanes(mode);
        Publishes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    std::vector<double> Publishes;
};

} // namespace

int main(int argc, char** argv) {
    // QApplication picks its platform plugin while it is constructed, so the variable has to be
    // set first; a value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::size_t lineCount = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    constexpr std::size_t LinesPerSlice = 200; // as the file replay feeds them
    constexpr std::size_t Window = 1000;

    using namespace velkaro;
    QTabWidget window;
    TimedPanes panes(&window);
    for (int tab = 0; tab < TabCount; ++tab)
        window.addTab(&panes.Shown(tab),
                      QString::fromUtf8(TabCaptions[static_cast<std::size_t>(tab)].data()));
    window.resize(1100, 700);
    // Qt does not paint hidden widgets, so without this the repaint times would leave out the
    // painting.
    window.show();
    MemoryLabel status;
    MemoryLabel activity;
    MemoryConsole console;
    SpotAnalyser analyser(TelnetColumns, "JO40AA");
    LiveSpotProcessor live(panes, analyser, activity);
    TelnetChunkProcessor processor(live, panes, status, activity, console);

    // Lines one by one, as separate chunks, split up front so only the processing is timed.
    std::vector<std::string> lines;
    SpotGenerator generator(20260618);
    for (std::size_t i = 0; i < lineCount; ++i)
        lines.push_back(generator.NextLine());
    // Gets the window's first layout and paint done now, so that they are not charged to the first
    // slice. The memory reading that follows already includes the window and the prepared lines.
    QApplication::processEvents();
    const long rssBefore = PeakRssKiB();

    // Per spot: its own processing plus its share of the repaint after its slice.
    std::vector<double> perSpot;
    // Filled together with perSpot, so an index means the same spot in both and one size check
    // covers both. It leaves out the banners and repaints that are added to perSpot.
    std::vector<double> processingOnly;
    const auto start = Clock::now();
    for (std::size_t first = 0; first < lines.size(); first += LinesPerSlice) {
        const std::size_t sliceStart = perSpot.size();
        for (std::size_t i = first; i < std::min(first + LinesPerSlice, lines.size()); ++i) {
            const auto before = processor.SpotHistory().Count();
            const auto t0 = Clock::now();
            processor.ProcessTelnetChunk(lines[i]);
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            // A line counts as a spot only if the history grew. The time of any other line goes to
            // the spot before it, and is dropped when there is none yet.
            if (processor.SpotHistory().Count() > before) {
                perSpot.push_back(us);
                processingOnly.push_back(us);
            } else if (!perSpot.empty()) {
                perSpot.back() += us; // a prompt's banner is charged to the spot before it
            }
        }
        const auto t0 = Clock::now();
        QApplication::processEvents(); // the return to the event loop: layout and repaint
        const double repaint = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        const std::size_t spots = perSpot.size() - sliceStart;
        // Shares the slice's repaint equally among its spots: with 160 spots in the slice and a
        // repaint of 8000 us, each gets 50 us more. A slice without spots skips the loop, so there
        // is no division by zero.
        for (std::size_t s = sliceStart; s < perSpot.size(); ++s)
            perSpot[s] += repaint / static_cast<double>(spots);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    // Below 2000 spots the first and last windows of 1000 would overlap and the ratio would
    // compare some spots with themselves.
    if (perSpot.size() < 2 * Window) {
        std::fprintf(stderr, "too few spots (%zu) for the comparison\n", perSpot.size());
        return 2;
    }
    const double early = MeanMicroseconds(perSpot, 0, Window);
    const double late = MeanMicroseconds(perSpot, perSpot.size() - Window, Window);
    // This ratio, repaints included, alone decides between exit status 0 and 1: 40 us early and 58
    // us late give 1.45 and pass, 62 us late gives 1.55 and fails.
    const double ratio = late / early;
    const double earlyProcessing = MeanMicroseconds(processingOnly, 0, Window);
    const double lateProcessing = MeanMicroseconds(processingOnly, processingOnly.size() - Window, Window);

    std::printf("lines replayed            %zu\n", lines.size());
    std::printf("spots                     %zu\n", perSpot.size());
    std::printf("total time                %.2f s (with repaints)\n", seconds);
    std::printf("spots per second          %.0f\n", static_cast<double>(perSpot.size()) / seconds);
    std::printf("first %zu spots, mean     %.1f us (processing %.1f us)\n", Window, early, earlyProcessing);
    std::printf("last %zu spots, mean      %.1f us (processing %.1f us)\n", Window, late, lateProcessing);
    std::printf("late / early              %.2f (processing alone %.2f), must be <= 1.5\n", ratio,
                lateProcessing / earlyProcessing);
    const std::vector<double>& publishes = panes.Publishes;
    std::printf("publish alone, first/last %.1f us / %.1f us\n", MeanMicroseconds(publishes, 0, Window),
                MeanMicroseconds(publishes, publishes.size() - Window, Window));
    // Even an empty text document has one block, hence the count less one.
    for (int tab = 0; tab < TabCount; ++tab)
        std::printf("lines in tab %-12s %d\n", TabCaptions[static_cast<std::size_t>(tab)].data(),
                    panes.Shown(tab).document()->blockCount() - 1);
    std::printf("peak RSS                  %.1f MiB (%.1f MiB before the replay)\n", PeakRssKiB() / 1024.0,
                rssBefore / 1024.0);
    return ratio <= 1.5 ? 0 : 1;
}
