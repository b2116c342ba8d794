#include "map/map_style.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velkaro {

namespace {

struct Stop {
    double MHz;
    int Red, Green, Blue;
};

constexpr std::array<Stop, 6> MufStops{{
    {28, 52, 88, 200},
    {50, 0, 160, 205},
    {70, 44, 170, 72},
    {100, 236, 196, 20},
    {144, 236, 96, 16},
    {200, 196, 16, 80},
}};

} // namespace

double MufScalePosition(double mufMHz) {
    const double clamped = std::clamp(mufMHz, MufScaleLowMHz, MufScaleHighMHz);
    return std::log(clamped / MufScaleLowMHz) / std::log(MufScaleHighMHz / MufScaleLowMHz);
}

QColor MufColour(double mufMHz) {
    const double mhz =
        std::clamp(std::isfinite(mufMHz) ? mufMHz : MufScaleLowMHz, MufScaleLowMHz, MufScaleHighMHz);
    std::size_t upper = 1;
    while (upper + 1 < MufStops.size() && mhz > MufStops[upper].MHz)
        ++upper;
    const Stop& a = MufStops[upper - 1];
    const Stop& b = MufStops[upper];
    const double t = std::log(mhz / a.MHz) / std::log(b.MHz / a.MHz);
    auto mix = [t](int from, int to) { return static_cast<int>(std::lround(from + (to - from) * t)); };
    return QColor(mix(a.Red, b.Red), mix(a.Green, b.Green), mix(a.Blue, b.Blue));
}

QColor BandColour(std::optional<int> bandMHz) {
    switch (bandMHz.value_or(0)) {
    case 28:
        return QColor(156, 102, 40);
    case 40:
        return QColor(224, 128, 0);
    case 50:
        return QColor(28, 96, 204);
    case 70:
        return QColor(18, 146, 78);
    case 144:
        return QColor(204, 0, 170); // the program's magenta for 2 m
    default:
        return QColor(112, 112, 112);
    }
}

} // namespace velkaro
