#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <vector>

#include "cli/events_mode.h"
#include "opening_generator.h"
#include "propagation/es_engine.h"

// events_bench [LINES [FILE]]: writes at least LINES (default 100,000) recorded lines of synthetic
// openings to FILE and runs velkaro-analyse --events over them as a process of its own (lines per
// second, peak memory). Then it feeds one day of those spots to the engine in this process ten
// times over, a day later each time, and compares the cost per spot of the first and the last
// replay: it must not grow with the spots seen (last/first at most 1.5).
extern char** environ;

namespace velkaro {
namespace {

using namespace std::chrono;

constexpr const char* OwnLocator = "JO40AA";
constexpr double MaxLateEarly = 1.5;

std::vector<std::string> GenerateLines(std::size_t atLeast) {
    std::vector<std::string> lines;
    OpeningSettings settings;
    settings.Start = sys_days(year(2026) / 6 / 1);
    settings.Length = hours(24);
    settings.CloudsPerHour = 1.0;
    for (std::uint32_t seed = 1; lines.size() < atLeast; ++seed) {
        OpeningScenario scenario = GenerateOpenings(settings, seed);
        lines.insert(lines.end(), std::make_move_iterator(scenario.Lines.begin()),
                     std::make_move_iterator(scenario.Lines.end()));
        settings.Start += settings.Length;
    }
    return lines;
}

struct ProcessRun {
    double Seconds;
    long PeakKiB;
    int Status;
};

ProcessRun RunAnalyse(const std::string& file) {
    std::vector<std::string> args = {VELKARO_ANALYSE_BINARY, "--events", "--locator", OwnLocator, file};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return {0, 0, -1};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    posix_spawn_file_actions_destroy(&actions);
    return {duration<double>(steady_clock::now() - start).count(), usage.ru_maxrss,
            WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// Mean microseconds per spot of the engine over each replay of the same day of spots, shifted by
// a day each time: the same work, after more and more spots seen.
std::vector<double> EngineCostByReplay(const std::vector<std::string>& lines, int replays) {
    RecordedSpotReader reader(OwnLocator, false, sys_days(year(2026) / 6 / 1));
    std::vector<EngineSpot> day;
    for (const std::string& line : lines) {
        auto read = reader.Read(line);
        if (!read.Spot) continue;
        if (read.Spot->ArrivalTime >= sys_days(year(2026) / 6 / 2)) break;
        day.push_back(std::move(*read.Spot));
    }
    EsEngine engine({OwnLocator, minutes(15), {50, 70, 144}});
    std::vector<double> costs;
    for (int replay = 0; replay < replays; ++replay) {
        duration<double, std::micro> spent{};
        for (EngineSpot spot : day) {
            spot.ArrivalTime += days(replay);
            const auto start = steady_clock::now();
            engine.Feed(spot);
            spent += steady_clock::now() - start;
        }
        costs.push_back(spent.count() / double(day.size()));
    }
    std::printf("  engine per spot    one day of %zu spots, replayed %d times\n", day.size(), replays);
    return costs;
}

int Run(std::size_t atLeast, const std::string& file) {
    const std::vector<std::string> lines = GenerateLines(atLeast);
    {
        std::ofstream out(file, std::ios::binary);
        for (const std::string& line : lines)
            out << line << "\r\n";
        if (!out) {
            std::fprintf(stderr, "events_bench: cannot write %s\n", file.c_str());
            return 2;
        }
    }
    const ProcessRun run = RunAnalyse(file);
    if (run.Status != 0) {
        std::fprintf(stderr, "events_bench: velkaro-analyse failed (%d)\n", run.Status);
        return 1;
    }
    std::printf("velkaro-analyse --events over %zu recorded lines (%s)\n", lines.size(), file.c_str());
    std::printf("  lines per second   %.0f (%.2f s)\n", double(lines.size()) / run.Seconds, run.Seconds);
    std::printf("  peak memory        %.1f MiB\n", double(run.PeakKiB) / 1024);

    const std::vector<double> costs = EngineCostByReplay(lines, 10);
    std::printf("                     ");
    for (const double us : costs)
        std::printf("%.1f ", us);
    const double ratio = costs.back() / costs.front();
    std::printf("us; last/first %.2f (at most %.1f: %s)\n", ratio, MaxLateEarly,
                ratio <= MaxLateEarly ? "met" : "MISSED");
    return ratio <= MaxLateEarly ? 0 : 1;
}

} // namespace
} // namespace velkaro

int main(int argc, char** argv) {
    const long lines = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
    const std::string file = argc > 2 ? argv[2] : "/tmp/velkaro_events_bench.txt";
    if (lines <= 0) {
        std::fprintf(stderr, "events_bench: LINES must be a positive number\n");
        return 2;
    }
    return velkaro::Run(static_cast<std::size_t>(lines), file);
}
