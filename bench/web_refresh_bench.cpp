#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "analysis/spot_analyser.h"
#include "analysis/text.h"
#include "display/line_preparation.h"
#include "display/render.h"
#include "display/spot_lines.h"
#include "display/web_refresh.h"
#include "feed_answers.h"
#include "sources/page_fetcher.h"
#include "sources/web_cluster_page.h"
#include "sources/web_page.h"
#include "spot_generator.h"
#include "tests/support/http_test_server.h"
#include "ui/spot_log_view.h"

// One web refresh of a page of 200 spots fetched from a local server, and each of its
// steps on its own: fetch, extraction, analysis, rendering, drawing. Then the refresh of a
// 200-spot answer of DX Summit's JSON beside the old page of the same spots, through the
// program's own fetcher, source, refresh cycle and tabs, timed step by step.
namespace velkaro {
namespace {

constexpr std::size_t PageSpots = 200;
const QString PagePath = "/DxSpots.aspx";

// The four tabs every benchmark here draws into: the program's own views, offscreen.
struct ShownTabs {
    ShownTabs() {
        for (int tab = 0; tab < TabCount; ++tab) {
            views.push_back(std::make_unique<SpotLogView>(log, tab));
            views.back()->resize(1100, 600);
            views.back()->show();
        }
    }
    SpotLog log;
    std::vector<std::unique_ptr<SpotLogView>> views;
};

// Puts text at column start, counted from 1. The resize pads a short line with spaces and cuts a
// long one: Placed("ABC", 13, "X") gives ABC, nine spaces and X. start must be at least 1.
std::string Placed(std::string line, std::size_t start, std::string_view text) {
    line.resize(start - 1, ' ');
    return line + std::string(text);
}

// Comments contain tags such as <ES>, which would stand in the page as markup if they were not
// encoded. Going character by character keeps the ampersands added here from being encoded again.
std::string HtmlEncoded(std::string_view text) {
    std::string encoded;
    for (char c : text) {
        switch (c) {
        case '<':
            encoded += "&lt;";
            break;
        case '>':
            encoded += "&gt;";
            break;
        case '&':
            encoded += "&amp;";
            break;
        default:
            encoded += c;
        }
    }
    return encoded;
}

// The generator's cluster spots laid out in the web page's columns, inside markup.
QByteArray WebPageOfSpots(std::size_t count) {
    SpotGenerator generator(7);
    std::string page = "<html><body><pre>";
    Spot spot;
    for (std::size_t spots = 0; spots < count;) {
        const std::string line = generator.NextLine();
        if (!IsTelnetSpotLine(line)) continue;
        ExtractFields(PrepareLiveLine(line), TelnetColumns, spot);
        std::string web = Placed("", 1, TrimSpaces(spot.Spotter));
        web = Placed(web, 13, TrimSpaces(CutField(PrepareLiveLine(line), {10, 11})));
        web = Placed(web, 24, spot.DXCall);
        web = Placed(web, 37, CharLeft(spot.Comment, 30));
        web = Placed(web, 72, spot.SpotTime.substr(0, 4));
        web = Placed(web, 77, "EU");
        page += HtmlEncoded(web) + "<br>\n";
        ++spots;
    }
    return QByteArray::fromStdString(page + "</pre></body></html>");
}

std::string Text(const QByteArray& bytes) {
    return DecodeBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Sleeps until events arrive and checks done after each batch. Whatever makes done true must
// therefore come through this thread's event loop; there is no time limit.
void SpinUntil(const std::function<bool()>& done) {
    while (!done())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void Fetch(benchmark::State& state) {
    HttpTestServer server;
    server.Serve(PagePath, HttpResponse::Page(WebPageOfSpots(PageSpots)));
    PageFetcher fetcher;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bool done = false;
        fetcher.FetchPage(server.Url(PagePath), [&](const FetchResult& result) {
            bytes = result.Body.size();
            done = true;
        });
        SpinUntil([&] { return done; });
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(Fetch)->Unit(benchmark::kMillisecond);

void Extraction(benchmark::State& state) {
    const std::string page = Text(WebPageOfSpots(PageSpots));
    std::size_t lines = 0;
    for (auto _ : state) {
        const std::vector<std::string> webLines =
            SplitWebLines(RemoveRedirectStatement(StripTags(page), "http://127.0.0.1"));
        lines = webLines.size();
        // Makes the compiler treat the result as used, so it cannot drop the work being timed.
        benchmark::DoNotOptimize(webLines.data());
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(Extraction)->Unit(benchmark::kMicrosecond);

std::vector<std::string> PageLines() {
    return SplitWebLines(StripTags(Text(WebPageOfSpots(PageSpots))));
}

// Decoding, analysing and rebuilding every line, as the refresh does before rendering.
void Analysis(benchmark::State& state) {
    const std::vector<std::string> lines = PageLines();
    SpotAnalyser analyser(WebColumns, "JO40AA");
    std::chrono::steady_clock::duration slowest{};
    for (auto _ : state) {
        for (const std::string& line : lines) {
            const auto start = std::chrono::steady_clock::now();
            const std::string decoded = DecodeWebLine(line);
            analyser.AnalyseSpotLine(decoded);
            benchmark::DoNotOptimize(
                RebuildWebLine(decoded, analyser.CurrentSpot(), analyser.ActiveColumns()));
            slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
    state.counters["slowest_line_ms"] = std::chrono::duration<double, std::milli>(slowest).count();
}
BENCHMARK(Analysis)->Unit(benchmark::kMicrosecond);

struct PreparedSpot {
    std::string Line;
    Spot Analysed;
};

std::vector<PreparedSpot> PreparedSpots() {
    SpotAnalyser analyser(WebColumns, "JO40AA");
    std::vector<PreparedSpot> spots;
    for (const std::string& line : PageLines()) {
        const std::string decoded = DecodeWebLine(line);
        analyser.AnalyseSpotLine(decoded);
        spots.push_back(
            {RebuildWebLine(decoded, analyser.CurrentSpot(), WebColumns), analyser.CurrentSpot()});
    }
    return spots;
}

void Rendering(benchmark::State& state) {
    const std::vector<PreparedSpot> spots = PreparedSpots();
    for (auto _ : state)
        for (const PreparedSpot& spot : spots)
            benchmark::DoNotOptimize(RenderSpotPieces(spot.Line, spot.Analysed, "JO40AA"));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * spots.size()));
}
BENCHMARK(Rendering)->Unit(benchmark::kMicrosecond);

// A whole page replacing what the tabs hold, then the repaint of the tabs.
void Drawing(benchmark::State& state) {
    SpotAnalyser analyser(WebColumns, "JO40AA");
    std::vector<LogLine> page;
    for (const std::string& line : PageLines())
        page.push_back(WebSpotLine(analyser, line, {}));
    ShownTabs tabs;
    for (auto _ : state) {
        tabs.log.Replace(page);
        QApplication::processEvents();
    }
}
BENCHMARK(Drawing)->Unit(benchmark::kMicrosecond);

// The whole refresh from the event loop; "longest_stall_ms" is the longest time the loop
// was kept from other events during it.
void WholeRefresh(benchmark::State& state) {
    HttpTestServer server;
    server.Serve(PagePath, HttpResponse::Page(WebPageOfSpots(PageSpots)));
    ShownTabs tabs;
    SpotAnalyser analyser(WebColumns, "JO40AA");
    PageFetcher fetcher;
    WebClusterPage page(fetcher, server.Url(PagePath), [] { return std::chrono::sys_seconds{}; });
    WebRefreshCycle cycle(
        tabs.log, analyser, [&](std::function<void(WebPage)> done) { page.FetchSpotLines(std::move(done)); },
        [&] { page.Cancel(); });
    bool drawn = true;
    cycle.OnStage = [&](WebRefreshStage stage, const std::string&) {
        if (stage == WebRefreshStage::Failed || stage == WebRefreshStage::ServerDown) drawn = false;
    };

    QElapsedTimer sinceBeat;
    qint64 longestStallNs = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        longestStallNs = std::max(longestStallNs, sinceBeat.nsecsElapsed());
        sinceBeat.restart();
    });
    heartbeat.start(0);
    for (auto _ : state) {
        page.ForgetLastWebPage();
        sinceBeat.start();
        cycle.RefreshWebSpots();
        SpinUntil([&] { return !cycle.Running(); });
        QApplication::processEvents();
    }
    heartbeat.stop();
    if (!drawn || tabs.log.LineCount(0) != PageSpots + 1)
        state.SkipWithError("the refresh did not draw the page");
    state.counters["longest_stall_ms"] = static_cast<double>(longestStallNs) / 1e6;
}
BENCHMARK(WholeRefresh)->Unit(benchmark::kMillisecond);

enum class Answer { Json, Page };

// One refresh of the answer as the window runs it, its steps timed as they are told: the fetch
// until the body is in, the reading of the answer (format, lines, the new-spot rule), the
// analysis and rendering of every line into the log, and the drawing of the tabs. Each
// counter is milliseconds per refresh.
void FeedRefresh(benchmark::State& state, Answer answer) {
    HttpTestServer server;
    server.Serve(PagePath, HttpResponse::Page(answer == Answer::Json ? DxSummitJsonAnswer(PageSpots)
                                                                     : OldPageAnswer(PageSpots)));
    ShownTabs tabs;
    SpotAnalyser analyser(WebColumns, "JO40AA");
    PageFetcher fetcher;
    WebClusterPage page(fetcher, server.Url(PagePath), [] { return FeedAnswersFetchedAt; });
    WebRefreshCycle cycle(
        tabs.log, analyser, [&](std::function<void(WebPage)> done) { page.FetchSpotLines(std::move(done)); },
        [&] { page.Cancel(); });
    using Clock = std::chrono::steady_clock;
    Clock::time_point started, fetched, read, analysed;
    Clock::duration fetching{}, reading{}, analysing{}, drawing{};
    bool drawn = true;
    QObject::connect(&fetcher, &PageFetcher::stageChanged, [&](FetchStage stage) {
        if (stage == FetchStage::Done) fetched = Clock::now();
    });
    cycle.OnStage = [&](WebRefreshStage stage, const std::string&) {
        if (stage == WebRefreshStage::Calculating) read = Clock::now();
        if (stage == WebRefreshStage::Drawn) analysed = Clock::now();
        if (stage != WebRefreshStage::Downloading && stage != WebRefreshStage::Calculating &&
            stage != WebRefreshStage::Drawn)
            drawn = false;
    };
    for (auto _ : state) {
        page.ForgetLastWebPage();
        started = Clock::now();
        cycle.RefreshWebSpots();
        SpinUntil([&] { return !cycle.Running(); });
        QApplication::processEvents();
        const Clock::time_point painted = Clock::now();
        fetching += fetched - started;
        reading += read - fetched;
        analysing += analysed - read;
        drawing += painted - analysed;
    }
    if (!drawn || tabs.log.LineCount(0) != PageSpots + (answer == Answer::Page ? 1 : 0))
        state.SkipWithError("the refresh did not draw the answer");
    const auto perRefresh = [&](Clock::duration total) {
        return std::chrono::duration<double, std::milli>(total).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["fetch_ms"] = perRefresh(fetching);
    state.counters["read_ms"] = perRefresh(reading);
    state.counters["analysis_ms"] = perRefresh(analysing);
    state.counters["drawing_ms"] = perRefresh(drawing);
}
BENCHMARK_CAPTURE(FeedRefresh, json, Answer::Json)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FeedRefresh, page, Answer::Page)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velkaro

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
