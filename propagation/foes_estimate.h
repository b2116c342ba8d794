#pragma once

#include <chrono>
#include <deque>
#include <vector>

#include "propagation/path.h"

namespace velkaro {

// A 2 m path can only prove foEs above this on paths shorter than about 1,000 km, where
// meteor scatter, tropo and wrong locators are far likelier than a cloud that strong.
inline constexpr double MaxPlausibleFoEsMHz = 36;

// How fast a cloud's foEs can fall, and so how fast an old bound loses what it proves, for the
// estimates the trend is fitted to.
inline constexpr double FoEsFadeMHzPerMinute = 0.1;
// The highest bounds whose spacing tells how far the highest falls short.
inline constexpr std::size_t SpacingBounds = 4;
// Two 2 m paths whose bounds lie this close prove the same layer: a stray spot rarely has a twin.
inline constexpr double TwoMetreAgreementMHz = 1.0;

// The best estimate of a cloud's foEs at now from the lower bounds of its Es-candidate paths,
// each bound less fadeMHzPerMinute for every minute since its path was last heard.
double EstimateFoEsMHz(const std::vector<const Path*>& paths, std::chrono::sys_seconds now,
                       double fadeMHzPerMinute);

struct FoEsSample {
    std::chrono::sys_seconds Time;
    double FoEsMHz;
};

// The estimates of the last TrendSpan fitted by least squares, in MHz per minute; 0 until the
// samples span a few minutes. The samples are estimates with fading bounds: with bounds counting
// in full the estimate could only rise while they are in the window, so its slope would not show
// a layer that stops proving itself. A new path can lift the estimate more in a minute than a layer
// rises, so the trend is kept within MaxTrendMHzPerMinute.
inline constexpr std::chrono::minutes TrendSpan{10};
inline constexpr double MaxTrendMHzPerMinute = 1.5;
double TrendMHzPerMinute(const std::deque<FoEsSample>& history, std::chrono::sys_seconds now);

} // namespace velkaro
