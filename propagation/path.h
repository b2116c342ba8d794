#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "analysis/geometry.h"
#include "propagation/engine_spot.h"

namespace velkaro {

// What the engine makes of a path (es_candidate.h).
enum class PathKind {
    EsCandidate,        // clustered into clouds
    NeedsCorroboration, // an untagged 2 m path: clustered only next to an Es candidate
    DoubleHop,          // longer than one hop: shown, not clustered
    NotEs,              // another mode, or a local path
};

// One two-locator spot on a band between 28 and 148 MHz, or several that name the same two
// calls on the same band within DuplicateMinutes (merged by PathWindow).
struct Path {
    int Id = 0;
    std::string Call1; // spotter and DX station of the first spot
    std::string Call2;
    int BandMHz = 0;
    double FrequencyMHz = 0; // the highest of the merged spots
    std::string Locator1;    // as used: a square given alone reads as its sub-square LL
    std::string Locator2;
    LatLon End1{};
    LatLon End2{};
    LatLon Midpoint{}; // longitude in -180..180
    double LengthKm = 0;
    double FoEsBoundMHz = 0; // FrequencyMHz / sec φ(LengthKm)
    std::string Mode;        // "ES" once any merged spot said so, else the first spot's
    PathKind Kind = PathKind::NotEs;
    std::vector<std::string> Spotters; // distinct, in the order they came
    std::chrono::sys_seconds FirstSeen{};
    std::chrono::sys_seconds LastSeen{}; // the latest of the merged spots
    int CloudId = 0;                     // 0 while in no cloud
};

// Nothing unless the spot names two locators and its frequency lies on a band (band.h).
// The kind is left for ClassifyPath.
std::optional<Path> MakePath(const EngineSpot& spot);

// Recomputes the obliquity bound after the frequency changed.
void SetFrequency(Path& path, double frequencyMHz);

// The same text for A–B and B–A on one band.
std::string DuplicateKey(const Path& path);

} // namespace velkaro
