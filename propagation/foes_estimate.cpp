#include "propagation/foes_estimate.h"

#include <algorithm>

namespace velkaro {

namespace {

constexpr std::chrono::minutes MinTrendSpan{3};

double AgeMinutes(const Path& path, std::chrono::sys_seconds now) {
    return std::chrono::duration<double, std::ratio<60>>(now - path.LastSeen).count();
}

} // namespace

// Each path proves foEs ≥ f / sec φ(L) when it was heard, and the layer can only have fallen since
// at a limited rate, so an older bound may be taken to prove a little less (it fades by
// fadeMHzPerMinute) rather than counting fully until it leaves the window. A cloud's figure takes
// no fade: spots trail the layer and it mostly rises while it is spotted, so discounting them
// would only put the estimate further below it; the trend's samples fade (foes_estimate.h). Only
// paths near the skip distance come close to foEs: longer ones on the same band meet the layer at
// a flatter angle and prove less, so even the highest bound falls short, by about as much as the
// bounds below it are spaced. The estimate adds to the highest bound the mean gap between the
// SpacingBounds highest, and never goes beyond MaxPlausibleFoEsMHz. Before that, 2 m bounds above
// MaxPlausibleFoEsMHz are dropped, and 2 m bounds on top are dropped too, so that stray 2 m
// spots (meteor scatter, a wrong locator) cannot lift a cloud, until the top one's spotter said ES
// or the next bound is another 2 m path within TwoMetreAgreementMHz: two 2 m paths proving the
// same layer are no stray. A cloud of a single 2 m path keeps its bound.
double EstimateFoEsMHz(const std::vector<const Path*>& paths, std::chrono::sys_seconds now,
                       double fadeMHzPerMinute) {
    struct Bound {
        double MHz;
        bool Is2m;
        bool TaggedEs;
    };
    std::vector<Bound> bounds;
    for (const Path* path : paths) {
        const bool is2m = path->BandMHz == 144;
        if (is2m && path->FoEsBoundMHz > MaxPlausibleFoEsMHz) continue;
        bounds.push_back(
            {path->FoEsBoundMHz - fadeMHzPerMinute * AgeMinutes(*path, now), is2m, path->Mode == "ES"});
    }
    std::sort(bounds.begin(), bounds.end(), [](const Bound& a, const Bound& b) { return a.MHz > b.MHz; });
    const auto strayOnTop = [&] {
        const bool topAgreed =
            bounds.size() > 1 && bounds[1].Is2m && bounds[0].MHz - bounds[1].MHz <= TwoMetreAgreementMHz;
        return bounds.size() > 1 && bounds.front().Is2m && !bounds.front().TaggedEs && !topAgreed;
    };
    while (strayOnTop())
        bounds.erase(bounds.begin());
    if (bounds.empty()) return 0;
    const std::size_t k = std::min(bounds.size(), SpacingBounds);
    const double highest = bounds.front().MHz;
    const double gap = k < 2 ? 0 : (highest - bounds[k - 1].MHz) / static_cast<double>(k - 1);
    return std::clamp(highest + gap, 0.0, MaxPlausibleFoEsMHz);
}

double TrendMHzPerMinute(const std::deque<FoEsSample>& history, std::chrono::sys_seconds now) {
    double n = 0, sumT = 0, sumF = 0, sumTT = 0, sumTF = 0;
    std::chrono::sys_seconds first = now;
    for (const FoEsSample& sample : history) {
        if (sample.Time < now - TrendSpan) continue;
        first = std::min(first, sample.Time);
        const double t = std::chrono::duration<double, std::ratio<60>>(sample.Time - now).count();
        n += 1;
        sumT += t;
        sumF += sample.FoEsMHz;
        sumTT += t * t;
        sumTF += t * sample.FoEsMHz;
    }
    const double spread = n * sumTT - sumT * sumT;
    if (n < 3 || now - first < MinTrendSpan || spread <= 0) return 0;
    return std::clamp((n * sumTF - sumT * sumF) / spread, -MaxTrendMHzPerMinute, MaxTrendMHzPerMinute);
}

} // namespace velkaro
