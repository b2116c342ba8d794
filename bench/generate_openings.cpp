#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "analysis/arrival_time.h"
#include "opening_generator.h"

// velkaro-openings [HOURS [SEED]]: writes synthetic sporadic-E openings (default 4 hours) as
// recorded cluster lines to standard output, for velkaro-analyse --events, and their ground
// truth to standard error: the own station, each cloud, and the own station's openings per band.
int main(int argc, char** argv) {
    const long hours = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 4;
    const long seed = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 1;
    if (hours <= 0) {
        std::cerr << "velkaro-openings: HOURS must be a positive number\n";
        return 2;
    }
    using namespace std::chrono;
    velkaro::OpeningSettings settings;
    settings.Start = sys_days(year(2026) / 6 / 14) + std::chrono::hours(8);
    settings.Length = std::chrono::hours(hours);
    const velkaro::OpeningScenario scenario =
        velkaro::GenerateOpenings(settings, static_cast<std::uint32_t>(seed));

    std::ios::sync_with_stdio(false);
    for (const std::string& line : scenario.Lines)
        std::cout << line << "\r\n";
    std::fprintf(stderr, "own station %s\n", scenario.OwnLocator.c_str());
    for (const velkaro::SyntheticCloud& cloud : scenario.Clouds)
        std::fprintf(
            stderr,
            "cloud %d: %.1f N %.1f E, radius %.0f km, drift %.0f km/h to %.0f deg, foEs %.1f MHz at %s, from "
            "%s to %s\n",
            cloud.Id, cloud.Origin.Latitude, cloud.Origin.Longitude, cloud.RadiusKm, cloud.DriftKmPerHour,
            cloud.DriftAzimuth, cloud.PeakFoEsMHz, velkaro::FormatArrivalTime(cloud.Peak).c_str(),
            velkaro::FormatArrivalTime(cloud.Begin).c_str(), velkaro::FormatArrivalTime(cloud.End).c_str());
    for (const velkaro::OwnOpening& opening : scenario.Openings)
        std::fprintf(stderr, "opening %d MHz through cloud %d from %s to %s\n", opening.BandMHz,
                     opening.CloudId, velkaro::FormatArrivalTime(opening.Start).c_str(),
                     velkaro::FormatArrivalTime(opening.End).c_str());
    return std::cout ? 0 : 1;
}
