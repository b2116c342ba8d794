// far_point_bench [CASES]: the far-point shortcut against the full scan.
//  - CASES random searches (default 1,000,000) over the whole globe, and the two-locator spots of
//    100,000 generated cluster lines: every chosen longitude compared bit for bit, and the share of
//    searches where the shortcut could not be shown to hold and the scan ran;
//  - AnalyseSpotLine on a two-locator line with either search, timed in alternating rounds: medians.
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "analysis/es_path.h"
#include "analysis/far_point.h"
#include "analysis/spot_analyser.h"
#include "display/line_preparation.h"
#include "spot_generator.h"
#include "tests/support/far_point_cases.h"

namespace velkaro {
namespace {

constexpr const char* OwnLocator = "JO40AA";

using Case = FarPointCase;

// Searches over the whole globe: spots, midpoints at any distance, free inputs.
class CaseGenerator : public FarPointCases {
public:
    explicit CaseGenerator(std::uint64_t seed) : FarPointCases(seed) {}

    Case Next() {
        const LatLon own = Locator();
        switch (Pick(4)) {
        case 0: // a spot anywhere, seen from anywhere
            return Seen(own, GreatCircleMidpoint(Locator(), Locator()));
        case 1: // a midpoint at any distance up to 20,000 km
            return Seen(own, Destination(own, Uniform(0, 20000), Uniform(0, 360)));
        case 2: // an Es midpoint
            return Seen(own, Destination(own, Uniform(0, 3000), Uniform(0, 360)));
        default: // free inputs, now and then on the meridian
            return {own, Uniform(-360, 360), Uniform(0, 20000), Pick(20) == 0 ? 180.0 * Pick(2) : Uniform(0, 360)};
        }
    }
};

struct Tally {
    std::atomic<long> Mismatches{0};
    std::atomic<long> Scans{0};
};

void Compare(const Case& c, Tally& tally, std::mutex& printing) {
    const FarPointChoice fast = FarPointLongitude(c.Own, c.MidLongitude, c.OwnMidDistance, c.Azimuth);
    const double literal = FarPointLongitudeLiteral(c.Own, c.MidLongitude, c.OwnMidDistance, c.Azimuth);
    if (fast.ScannedAll)
        ++tally.Scans;
    const bool sameLocator =
        FarPointLocator(c.Own, c.Azimuth, fast.Longitude) == FarPointLocator(c.Own, c.Azimuth, literal);
    if (std::bit_cast<std::uint64_t>(fast.Longitude) != std::bit_cast<std::uint64_t>(literal) || !sameLocator) {
        if (++tally.Mismatches <= 10) {
            const std::lock_guard lock(printing);
            std::printf("  MISMATCH own %a %a, mid longitude %a, distance %a, azimuth %a: shortcut %a, scan %a\n",
                        c.Own.Latitude, c.Own.Longitude, c.MidLongitude, c.OwnMidDistance, c.Azimuth,
                        fast.Longitude, literal);
        }
    }
}

// Compares all cases on every core (the scan is slow); returns the number of mismatches.
long CompareAll(const char* title, const std::vector<Case>& cases) {
    Tally tally;
    std::mutex printing;
    std::atomic<std::size_t> next{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (unsigned i = 0, n = std::max(1u, std::thread::hardware_concurrency()); i < n; ++i)
        workers.emplace_back([&] {
            for (std::size_t k; (k = next.fetch_add(1)) < cases.size();)
                Compare(cases[k], tally, printing);
        });
    for (std::thread& worker : workers)
        worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %zu searches, %ld mismatches, %ld fell back to the scan (%.4f %%), %.1f s on %zu threads\n",
                title, cases.size(), tally.Mismatches.load(), tally.Scans.load(),
                100.0 * static_cast<double>(tally.Scans.load()) / static_cast<double>(std::max<std::size_t>(1, cases.size())),
                seconds, workers.size());
    return tally.Mismatches.load();
}

// The far-point inputs of every two-locator spot in generated cluster traffic, as the analysis
// computes them; also checks that the pipeline stored the shortcut's locator.
std::vector<Case> GeneratedSpotCases(std::size_t lines, long& locatorMismatches) {
    SpotAnalyser analyser(TelnetColumns, OwnLocator);
    const LatLon own = LocatorToLatLon(OwnLocator).Centre;
    SpotGenerator generator(1);
    std::vector<Case> cases;
    for (std::size_t i = 0; i < lines; ++i) {
        std::string line = generator.NextLine();
        line.resize(line.size() - 2); // CR LF
        const std::string chunk = RemoveBellPairs(line);
        if (!IsTelnetSpotLine(chunk) || !analyser.AnalyseSpotLine(PrepareLiveLine(chunk)))
            continue;
        const Spot& spot = analyser.CurrentSpot();
        const auto path = ComputeEsPath(spot.Locator1, spot.Locator2, spot.FrequencyMHz, OwnLocator);
        const Case c{own, path->Midpoint.Longitude, path->OwnMidDistance, path->Azimuth};
        if (spot.FarLocator != FindFarPoint(c.Own, c.MidLongitude, c.OwnMidDistance, c.Azimuth))
            ++locatorMismatches;
        cases.push_back(c);
    }
    return cases;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Microseconds per AnalyseSpotLine call over a batch.
double TimeAnalysis(SpotAnalyser& analyser, const std::string& line, int calls) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        if (!analyser.AnalyseSpotLine(line))
            std::abort();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::micro>(elapsed).count() / calls;
}

void TimeTwoLocatorLine() {
    const std::string line =
        PrepareLiveLine("DX de DL1ABC:    50313.0  EA7ABC       JN58KH<ES>IM78AB tnx fb sig    1246Z");
    SpotAnalyser analyser(TelnetColumns, OwnLocator);
    std::vector<double> fast, literal;
    for (int round = 0; round < 41; ++round) {
        UseLiteralFarPointSearch(false);
        fast.push_back(TimeAnalysis(analyser, line, 2000));
        if (analyser.CurrentSpot().FarLocator != "IM86IQ")
            std::abort();
        UseLiteralFarPointSearch(true);
        literal.push_back(TimeAnalysis(analyser, line, 20));
        if (analyser.CurrentSpot().FarLocator != "IM86IQ")
            std::abort();
    }
    UseLiteralFarPointSearch(false);
    const double fastMedian = Median(fast);
    const double literalMedian = Median(literal);
    std::printf("AnalyseSpotLine, two locators (JN58KH<ES>IM78AB from %s), median of %zu alternating rounds:\n"
                "  with the scan %.2f us, with the shortcut %.3f us: %.0f times faster\n",
                OwnLocator, fast.size(), literalMedian, fastMedian, literalMedian / fastMedian);
}

} // namespace
} // namespace velkaro

int main(int argc, char** argv) {
    using namespace velkaro;
    const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
    if (count <= 0) {
        std::fprintf(stderr, "far_point_bench: CASES must be a positive number\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    TimeTwoLocatorLine();

    long locatorMismatches = 0;
    const std::vector<Case> spots = GeneratedSpotCases(100000, locatorMismatches);
    std::printf("Generated traffic, 100000 lines: %ld stored far locators differ from the shortcut's\n",
                locatorMismatches);
    long mismatches = locatorMismatches + CompareAll("  two-locator spots", spots);

    CaseGenerator generator(20260518);
    std::vector<Case> cases;
    cases.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i)
        cases.push_back(generator.Next());
    mismatches += CompareAll("Random searches", cases);
    return mismatches == 0 ? 0 : 1;
}
