#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/geometry.h"

// Synthetic sporadic-E openings with their ground truth, for measuring the Es engine.
namespace velkaro {

// One cloud: a patch of the layer whose foEs is nearly even across its middle and halves at
// RadiusKm (foEs / (1 + (r / RadiusKm)⁴) at r from the centre), rises from BaseFoEsMHz at Begin to
// PeakFoEsMHz at Peak and falls back by End along half cosines, wobbles by a few percent, and drifts at a
// steady speed.
struct SyntheticCloud {
    int Id = 0;
    LatLon Origin{}; // the centre at Begin
    double DriftAzimuth = 0;
    double DriftKmPerHour = 0;
    double RadiusKm = 0;
    double BaseFoEsMHz = 0;
    double PeakFoEsMHz = 0;
    std::chrono::sys_seconds Begin{};
    std::chrono::sys_seconds Peak{};
    std::chrono::sys_seconds End{};
    double WobbleMinutes = 10;
    double WobblePhase = 0;

    LatLon CentreAt(std::chrono::sys_seconds time) const;
    // At the centre; BaseFoEsMHz outside Begin..End.
    double FoEsAt(std::chrono::sys_seconds time) const;
    double LocalFoEsAt(LatLon point, std::chrono::sys_seconds time) const;
};

// The highest frequency the own station could work through the cloud at that moment: the best
// reflection point on the great circle from the own station through the cloud's centre, within
// one hop, whose hop comes down where stations live.
double TrueOwnMufMHz(const SyntheticCloud& cloud, LatLon own, std::chrono::sys_seconds time);

// A stretch of time in which the own station's MUF through one cloud reaches a band.
struct OwnOpening {
    int CloudId = 0;
    int BandMHz = 0;
    std::chrono::sys_seconds Start{};
    std::chrono::sys_seconds End{};
};

// A spot made by a contact through a cloud (not noise), as the ground truth knows it.
struct CloudSpot {
    std::chrono::sys_seconds Arrival{};
    int CloudId = 0;
    int BandMHz = 0;
};

struct OpeningScenario {
    std::string OwnLocator;
    LatLon Own{};
    std::chrono::sys_seconds Start{};
    std::chrono::sys_seconds End{};
    std::vector<SyntheticCloud> Clouds;
    std::vector<std::string> Lines;    // recorded lines, arrival time first, in arrival order, no line ends
    std::vector<CloudSpot> CloudSpots; // in arrival order
    std::vector<OwnOpening> Openings;  // 50, 70 and 144 MHz, by start
};

struct OpeningSettings {
    std::chrono::sys_seconds Start{};
    std::chrono::minutes Length{std::chrono::hours(4)};
    double CloudsPerHour = 1.0;
};

// Clouds over Europe around a random own station, the contacts they carry on 28, 50, 70 and
// 144 MHz as spotters report them (with both, one or no locators, tagged or not, some spotted
// twice or by both ends, some locators mistyped), and the noise of a cluster: tropo and meteor
// scatter on 2 m (many untagged), double hops, EME, HF spots, and lines that are no spots.
OpeningScenario GenerateOpenings(const OpeningSettings& settings, std::uint32_t seed);

} // namespace velkaro
