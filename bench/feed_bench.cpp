#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <benchmark/benchmark.h>

#include "analysis/spot_analyser.h"
#include "analysis/text.h"
#include "display/line_preparation.h"
#include "display/render.h"
#include "feed_answers.h"
#include "sources/feed_format.h"
#include "sources/web_page.h"
#include "tests/support/http_test_server.h"

// One refresh of a 200-spot answer from a local server, DX Summit's JSON beside the old
// page of the same spots: fetch, reading the answer into page lines, analysis, rendering.
namespace velkaro {
namespace {

using namespace std::chrono;

constexpr std::size_t AnswerSpots = 200;
constexpr char OwnLocator[] = "JO40AA";

enum class Answer { Json, Page };

QByteArray Body(Answer answer) {
    return answer == Answer::Json ? DxSummitJsonAnswer(AnswerSpots) : OldPageAnswer(AnswerSpots);
}

const FetchContext Fetch{"http://127.0.0.1", FeedAnswersFetchedAt};

FeedAnswer Read(const std::string& body) {
    return ReadFeedAnswer(body, DetectFeedFormat(body), Fetch);
}

std::string Fetched(QNetworkAccessManager& manager, const QUrl& url) {
    QNetworkReply* reply = manager.get(QNetworkRequest(url));
    while (!reply->isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::string body = reply->readAll().toStdString();
    reply->deleteLater();
    return body;
}

void FetchAnswer(benchmark::State& state, Answer answer) {
    HttpTestServer server;
    server.Serve("/spots", HttpResponse::Page(Body(answer)));
    QNetworkAccessManager manager;
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = Fetched(manager, server.Url("/spots")).size();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(FetchAnswer, json, Answer::Json)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FetchAnswer, page, Answer::Page)->Unit(benchmark::kMillisecond);

// The answer into page lines with their times: the JSON's records, or the page's extraction.
void ReadAnswer(benchmark::State& state, Answer answer) {
    const QByteArray bytes = Body(answer);
    const std::string body = bytes.toStdString();
    std::size_t lines = 0;
    for (auto _ : state) {
        const FeedAnswer read = Read(body);
        lines = read.Spots.size();
        benchmark::DoNotOptimize(read.Spots.data());
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK_CAPTURE(ReadAnswer, json, Answer::Json)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadAnswer, page, Answer::Page)->Unit(benchmark::kMicrosecond);

// Today's extraction of the page alone, without dating its lines.
void ExtractPage(benchmark::State& state) {
    const std::string page = OldPageAnswer(AnswerSpots).toStdString();
    for (auto _ : state) {
        const std::vector<std::string> lines = PageSpotLines(page, Fetch.HomeUrl);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(ExtractPage)->Unit(benchmark::kMicrosecond);

std::vector<std::string> Lines(Answer answer) {
    std::vector<std::string> lines;
    for (FeedSpot& spot : Read(Body(answer).toStdString()).Spots)
        lines.push_back(std::move(spot.WebLine));
    return lines;
}

// Decoding, analysing and rebuilding every line, as the refresh does before drawing.
void Analyse(benchmark::State& state, Answer answer) {
    const std::vector<std::string> lines = Lines(answer);
    SpotAnalyser analyser(WebColumns, OwnLocator);
    for (auto _ : state)
        for (const std::string& line : lines) {
            const std::string decoded = DecodeWebLine(TrimSpaces(line));
            analyser.AnalyseSpotLine(decoded);
            benchmark::DoNotOptimize(
                RebuildWebLine(decoded, analyser.CurrentSpot(), analyser.ActiveColumns()));
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK_CAPTURE(Analyse, json, Answer::Json)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Analyse, page, Answer::Page)->Unit(benchmark::kMicrosecond);

struct Analysed {
    std::string Line;
    Spot Result;
};

std::vector<Analysed> AnalysedSpots(Answer answer) {
    SpotAnalyser analyser(WebColumns, OwnLocator);
    std::vector<Analysed> spots;
    for (const std::string& line : Lines(answer)) {
        const std::string decoded = DecodeWebLine(TrimSpaces(line));
        analyser.AnalyseSpotLine(decoded);
        spots.push_back(
            {RebuildWebLine(decoded, analyser.CurrentSpot(), WebColumns), analyser.CurrentSpot()});
    }
    return spots;
}

// Every spot into its coloured pieces, as drawing takes them.
void Render(benchmark::State& state, Answer answer) {
    const std::vector<Analysed> spots = AnalysedSpots(answer);
    std::size_t pieces = 0;
    for (auto _ : state)
        for (const Analysed& spot : spots) {
            const std::vector<Piece> rendered = RenderSpotPieces(spot.Line, spot.Result, OwnLocator);
            pieces = rendered.size();
            benchmark::DoNotOptimize(rendered.data());
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * spots.size()));
    state.counters["last_pieces"] = static_cast<double>(pieces);
}
BENCHMARK_CAPTURE(Render, json, Answer::Json)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Render, page, Answer::Page)->Unit(benchmark::kMicrosecond);

// Fetch, read, analyse and render one answer, one after the other.
void WholeRefresh(benchmark::State& state, Answer answer) {
    HttpTestServer server;
    server.Serve("/spots", HttpResponse::Page(Body(answer)));
    QNetworkAccessManager manager;
    SpotAnalyser analyser(WebColumns, OwnLocator);
    std::size_t drawn = 0;
    for (auto _ : state) {
        drawn = 0;
        for (const FeedSpot& spot : Read(Fetched(manager, server.Url("/spots"))).Spots) {
            const std::string decoded = DecodeWebLine(TrimSpaces(spot.WebLine));
            analyser.AnalyseSpotLine(decoded);
            const std::string shown = RebuildWebLine(decoded, analyser.CurrentSpot(), WebColumns);
            benchmark::DoNotOptimize(RenderSpotPieces(shown, analyser.CurrentSpot(), OwnLocator).data());
            ++drawn;
        }
    }
    if (drawn < AnswerSpots) state.SkipWithError("the answer did not bring its spots");
    state.counters["lines"] = static_cast<double>(drawn);
}
BENCHMARK_CAPTURE(WholeRefresh, json, Answer::Json)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeRefresh, page, Answer::Page)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velkaro

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
