#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "analysis/far_point.h"
#include "analysis/spot_analyser.h"
#include "cli/analyse_command.h"
#include "display/line_preparation.h"
#include "display/render.h"
#include "spot_generator.h"

namespace velkaro {
namespace {

const std::string OneLocatorLine =
    PrepareLiveLine("DX de SM5XYZ:   144370.0  OH1ABC       KP20 ms 26 pings               1251Z KP03\r\n");
const std::string TwoLocatorLine =
    PrepareLiveLine("DX de DL1ABC:    50313.0  EA7ABC       JN58KH<ES>IM78AB tnx fb sig    1246Z\r\n");

void AnalyseOneLocatorLine(benchmark::State& state) {
    SpotAnalyser analyser(TelnetColumns, "JO40AA");
    for (auto _ : state)
        benchmark::DoNotOptimize(analyser.AnalyseSpotLine(OneLocatorLine));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AnalyseOneLocatorLine);

void AnalyseTwoLocatorLine(benchmark::State& state) {
    SpotAnalyser analyser(TelnetColumns, "JO40AA");
    for (auto _ : state)
        benchmark::DoNotOptimize(analyser.AnalyseSpotLine(TwoLocatorLine));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AnalyseTwoLocatorLine)->Unit(benchmark::kMicrosecond);

void FarPointAlone(benchmark::State& state) {
    const LatLon own = LocatorToLatLon("JO40AA").Centre;
    for (auto _ : state)
        benchmark::DoNotOptimize(GridLocator(FarPoint(own, 868.617, 215.806)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FarPointAlone);

void RenderEsSpot(benchmark::State& state) {
    SpotAnalyser analyser(TelnetColumns, "JO40AA");
    analyser.AnalyseSpotLine(TwoLocatorLine);
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderSpotPieces(TwoLocatorLine, analyser.CurrentSpot(), "JO40AA"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RenderEsSpot);

// A chunk read after the socket was left alone for a while: thousands of spots, each with the
// bell pair of a node whose beep is on, and a run of bells. Its cost must grow with its size only.
void RemoveBellPairsFromABigChunk(benchmark::State& state) {
    std::string chunk;
    while (chunk.size() < static_cast<std::size_t>(state.range(0)))
        chunk += "DX de DL1ABC:    50313.0  EA7ABC       JN58KH<ES>IM78AB tnx fb sig    1246Z\a\a\r\n";
    // Added on top of the requested size. A line has 79 bytes, so an argument of 65536 gives 830
    // lines or 65570 bytes, and 165570 with the bells; 1048576 gives 1148646. Linear cost
    // therefore means about 7 times the time between the two runs, not 16 times.
    chunk += std::string(100000, '\a');
    for (auto _ : state)
        benchmark::DoNotOptimize(RemoveBellPairs(chunk));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(chunk.size()));
}
BENCHMARK(RemoveBellPairsFromABigChunk)->Arg(1 << 16)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// A web page line made of one entity after another, each moving up into the columns as the
// ones before it are decoded.
void DecodeWebLineOfEntities(benchmark::State& state) {
    std::string line;
    while (line.size() < static_cast<std::size_t>(state.range(0)))
        line += "\u00B0";
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeWebLine(line));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
// The sizes are 16 times apart, so linear cost shows as a nearly equal byte rate in both runs,
// while quadratic cost would cut the rate to about a sixteenth.
BENCHMARK(DecodeWebLineOfEntities)->Arg(1 << 16)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// velkaro-analyse over generated cluster traffic, output discarded.
void AnalyseCommandOverGeneratedLines(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::string text = GenerateClusterText(count, 1);
    std::size_t spots = 0;
    for (auto _ : state) {
        // Built anew in each pass, because a run reads the input to its end and the output would
        // otherwise pile up.
        std::istringstream in(text);
        std::ostringstream out, err;
        RunAnalyseCommand({"--locator", "JO40AA"}, in, out, err);
        // Counts the output's line ends, so the reported counter tells whether the command really
        // produced results.
        spots = static_cast<std::size_t>(std::count(out.view().begin(), out.view().end(), '\n'));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
    state.counters["spots"] = static_cast<double>(spots);
}
// One pass over 100000 generated lines is long enough to time, so the library is not left to
// choose a repeat count.
BENCHMARK(AnalyseCommandOverGeneratedLines)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velkaro

// Supplies main(), which runs the benchmarks registered by the BENCHMARK lines above.
BENCHMARK_MAIN();
