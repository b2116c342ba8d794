// Replays generated cluster traffic through the chunk processing and the live spot path into
// the four tabs, shown offscreen, with a repaint after every slice as the event loop gives
// it, and reports whether a spot's cost grows with what the tabs already hold. The tabs are
// either the program's own views over the spot log ("log", the default) or, for comparison,
// a read-only QPlainTextEdit per tab fed from the log in one edit block ("plaintext").
// Usage: live_panes_bench [LINES] [log|plaintext]   (default 100000 log)

#include <malloc.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>

#include "analysis/spot_analyser.h"
#include "display/line_preparation.h"
#include "display/live_spot_processor.h"
#include "display/spot_lines.h"
#include "sources/telnet_chunk_processor.h"
#include "spot_generator.h"
#include "ui/spot_log_view.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace velkaro;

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

// The other way to show the tabs: a text document per tab, the new lines inserted at the top
// in one edit block, the oldest trimmed at the bottom in batches.
class PlainTextTabs {
public:
    PlainTextTabs(SpotLog& log, QTabWidget& tabs) : log_(log) {
        for (int tab = 0; tab < TabCount; ++tab) {
            auto* edit = new QPlainTextEdit;
            edit->setReadOnly(true);
            edit->setUndoRedoEnabled(false);
            edit->setLineWrapMode(QPlainTextEdit::NoWrap);
            edits_[static_cast<std::size_t>(tab)] = edit;
            tabs.addTab(edit, QString::fromUtf8(TabCaptions[static_cast<std::size_t>(tab)].data()));
        }
        log.AddListener([this](const SpotLog::Change& change) { Show(change); });
    }
    int Lines(int tab) const { return edits_[static_cast<std::size_t>(tab)]->document()->blockCount(); }

private:
    void Show(const SpotLog::Change& change) {
        for (int tab = 0; tab < TabCount; ++tab) {
            const std::size_t added = change.Added[static_cast<std::size_t>(tab)];
            if (added == 0) continue;
            QTextDocument* document = edits_[static_cast<std::size_t>(tab)]->document();
            QTextCursor cursor(document);
            cursor.beginEditBlock();
            for (std::size_t row = added; row-- > 0;) {
                cursor.movePosition(QTextCursor::Start);
                for (const Piece& piece : ShownPieces(log_.Line(tab, row))) {
                    QTextCharFormat format;
                    format.setForeground(QColor(piece.Colour.Red, piece.Colour.Green, piece.Colour.Blue));
                    cursor.insertText(QString::fromStdString(piece.Text), format);
                }
                cursor.insertText(QStringLiteral("\n"));
            }
            cursor.endEditBlock();
            if (document->blockCount() > static_cast<int>(SpotLog::DefaultKeptLinesPerTab) + 500) {
                QTextCursor trim(document);
                trim.setPosition(document->findBlockByNumber(SpotLog::DefaultKeptLinesPerTab).position());
                trim.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
                trim.removeSelectedText();
            }
        }
    }

    SpotLog& log_;
    std::array<QPlainTextEdit*, TabCount> edits_{};
};

// Counts the paint events of the views, so that a frame's cost is shared by the spots it shows.
class FrameCounter : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++Count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::size_t lineCount = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const bool plainText = argc > 2 && std::strcmp(argv[2], "plaintext") == 0;
    constexpr std::size_t LinesPerSlice = 200; // as a slice of socket data brings them
    constexpr std::size_t Window = 5000;       // spots: enough frames for the repaints to even out

    // The lines of a slice are made before it is timed; only the processing counts, and no
    // more of them are held than a slice.
    SpotGenerator generator(20260618);
    auto nextSlice = [&generator](std::size_t count) {
        std::vector<std::string> slice;
        for (std::size_t i = 0; i < count; ++i)
            slice.push_back(generator.NextLine() + "\r\n");
        return slice;
    };

    // The analysis alone, on the same traffic.
    double analysisPerSecond = 0;
    {
        SpotGenerator same(20260618);
        SpotAnalyser analyser(TelnetColumns, "JO40AA");
        std::size_t analysed = 0;
        double seconds = 0;
        for (std::size_t first = 0; first < lineCount; first += LinesPerSlice) {
            std::vector<std::string> slice;
            for (std::size_t i = first; i < std::min(first + LinesPerSlice, lineCount); ++i)
                slice.push_back(same.NextLine() + "\r\n");
            const auto t0 = Clock::now();
            for (const std::string& line : slice) {
                const std::string text = RemoveBellPairs(line);
                if (!IsTelnetSpotLine(text)) continue;
                analyser.AnalyseSpotLine(PrepareLiveLine(text));
                ++analysed;
            }
            seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        }
        analysisPerSecond = static_cast<double>(analysed) / seconds;
        std::printf("analysis spots per second %.0f\n", analysisPerSecond);
    }

    QTabWidget window;
    SpotLog log;
    std::unique_ptr<PlainTextTabs> plain;
    std::vector<SpotLogView*> views;
    if (plainText) {
        plain = std::make_unique<PlainTextTabs>(log, window);
    } else {
        for (int tab = 0; tab < TabCount; ++tab) {
            views.push_back(new SpotLogView(log, tab));
            window.addTab(views.back(), QString::fromUtf8(TabCaptions[static_cast<std::size_t>(tab)].data()));
        }
    }
    window.resize(1100, 700);
    window.show();
    SpotAnalyser analyser(TelnetColumns, "JO40AA");
    LiveSpotProcessor live(log, analyser);
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    TelnetChunkProcessor processor(
        {{}, [&](const std::string& line) { live.ProcessLiveSpot(line, now); }, {}, {}});
    QApplication::processEvents();
    const long rssBefore = PeakRssKiB();

    // Per spot: its own processing plus its share of the returns to the event loop up to the
    // frame that first shows it. The views paint at most every 40 ms, some 18,000 spots at this
    // pace, so a frame charged to the slice it came after would make whichever window holds one
    // look slow.
    FrameCounter frames;
    for (QAbstractScrollArea* view : window.findChildren<QAbstractScrollArea*>())
        view->viewport()->installEventFilter(&frames);
    std::vector<double> perSpot;
    double seconds = 0;
    double repaintSeconds = 0;
    double unshared = 0;        // event loop time since the last frame, microseconds
    std::size_t frameStart = 0; // the first spot no frame has shown yet
    int framesSeen = frames.Count;
    const auto shareOut = [&] {
        for (std::size_t s = frameStart; s < perSpot.size(); ++s)
            perSpot[s] += unshared / static_cast<double>(perSpot.size() - frameStart);
        frameStart = perSpot.size();
        unshared = 0;
    };
    for (std::size_t first = 0; first < lineCount; first += LinesPerSlice) {
        const std::vector<std::string> slice = nextSlice(std::min(LinesPerSlice, lineCount - first));
        const auto sliceBegin = Clock::now();
        for (const std::string& line : slice) {
            const auto before = live.SpotCount();
            const auto t0 = Clock::now();
            processor.ProcessTelnetChunk(line);
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            if (live.SpotCount() > before) perSpot.push_back(us);
        }
        const auto t0 = Clock::now();
        QApplication::processEvents(); // the return to the event loop: layout and repaint
        const double repaint = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        seconds += std::chrono::duration<double>(Clock::now() - sliceBegin).count();
        repaintSeconds += repaint / 1e6;
        unshared += repaint;
        if (frames.Count != framesSeen && perSpot.size() > frameStart) {
            framesSeen = frames.Count;
            shareOut();
        }
    }
    if (perSpot.size() > frameStart) shareOut();

    if (perSpot.size() < 2 * Window) {
        std::fprintf(stderr, "too few spots (%zu) for the comparison\n", perSpot.size());
        return 2;
    }
    const double early = MeanMicroseconds(perSpot, 0, Window);
    const double late = MeanMicroseconds(perSpot, perSpot.size() - Window, Window);
    const double ratio = late / early;
    const double spotsPerSecond = static_cast<double>(perSpot.size()) / seconds;

    std::printf("view                      %s\n", plainText ? "QPlainTextEdit per tab" : "spot log views");
    std::printf("lines replayed            %zu\n", lineCount);
    std::printf("spots                     %zu\n", perSpot.size());
    std::printf("total time                %.2f s (with repaints)\n", seconds);
    std::printf("spots per second          %.0f\n", spotsPerSecond);
    std::printf("per spot                  %.1f us, of which repaint %.1f us\n", 1e6 / spotsPerSecond,
                1e6 * repaintSeconds / static_cast<double>(perSpot.size()));
    const double slower = analysisPerSecond / spotsPerSecond;
    std::printf("whole path / analysis     %.2f times as long, must be <= 2\n", slower);
    std::printf("first %zu spots, mean     %.1f us\n", Window, early);
    std::printf("last %zu spots, mean      %.1f us\n", Window, late);
    std::printf("late / early              %.2f, must be <= 1.5\n", ratio);
    for (int tab = 0; tab < TabCount; ++tab)
        std::printf("lines in tab %-12s %zu\n", TabCaptions[static_cast<std::size_t>(tab)].data(),
                    plainText ? static_cast<std::size_t>(plain->Lines(tab) - 1) : log.LineCount(tab));
    std::set<const LogLine*> held;
    for (int tab = 0; tab < TabCount; ++tab)
        for (std::size_t row = 0; row < log.LineCount(tab); ++row)
            held.insert(&log.Line(tab, row));
    std::printf("lines held                %zu (each once, whatever tabs show it)\n", held.size());
    std::printf("heap in use               %.1f MiB\n",
                static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0));
    const double peakMiB = PeakRssKiB() / 1024.0;
    std::printf("peak RSS                  %.1f MiB (%.1f MiB before the replay), must be <= 64 MiB\n",
                peakMiB, rssBefore / 1024.0);
    return ratio <= 1.5 && peakMiB <= 64 && slower <= 2 ? 0 : 1;
}
