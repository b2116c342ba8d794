#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "analysis/geometry.h"
#include "propagation/path.h"

namespace velkaro {

// What is known of one cloud: the Es-candidate paths of the window whose midpoints link up.
struct CloudFigures {
    int Id = 0;
    LatLon Centre{};     // the weighted mean of the midpoints on the sphere, see below
    std::string Locator; // the centre's square, four characters
    double RadiusKm = 0; // within which RadiusShare of the midpoints lie
    double FoEsMHz = 0;  // foes_estimate.h
    double TrendMHzPerMinute = 0;
    int Paths = 0;
    int Spotters = 0;          // distinct
    std::vector<int> BandsMHz; // ascending
    std::chrono::sys_seconds FirstSeen{};
    std::chrono::sys_seconds LastSeen{};
};

// The centre weighs each midpoint by the square of its bound's share of the highest bound on
// its band: the paths that prove nearly the most a band can lie under the core, where the layer
// is densest, while weaker ones of the same band may come from the cloud's fringe. Comparing
// within a band keeps 28 MHz paths, which prove little anywhere, from counting for nothing.

// A stray midpoint must not make a cloud look larger than it is.
inline constexpr double RadiusShare = 0.8;

// The figures of a non-empty group of paths at now; the trend is left to the caller.
CloudFigures DescribeCloud(int id, const std::vector<const Path*>& paths, std::chrono::sys_seconds now);

// A cloud event "update" is due against what was last announced.
inline constexpr double UpdateFoEsMHz = 0.5;
inline constexpr double UpdateCentreKm = 50;
bool NeedsUpdate(const CloudFigures& announced, const CloudFigures& now);

} // namespace velkaro
