#include "sources/gap_fill.h"

#include <algorithm>
#include <cmath>

#include "analysis/numeric_value.h"
#include "analysis/text.h"
#include "display/line_preparation.h"

namespace velkaro {

namespace {

constexpr double SameFrequencyKHz = 1.0;

std::string_view Trimmed(std::string_view afterPrefix, ColumnRange range) {
    return TrimSpaces(CutField(afterPrefix, range));
}

} // namespace

bool SameSpot(const SpotIdentity& a, const SpotIdentity& b) {
    return a.TimeUtc == b.TimeUtc && a.DXCall == b.DXCall && a.Spotter == b.Spotter &&
           std::fabs(a.FrequencyKHz - b.FrequencyKHz) <= SameFrequencyKHz;
}

std::optional<SpotIdentity> IdentifySpotLine(std::string_view line, std::chrono::sys_seconds near) {
    using namespace std::chrono;
    if (!line.starts_with(SpotPrefix)) return std::nullopt;
    line.remove_prefix(SpotPrefix.size());
    const std::string_view time = Trimmed(line, NodeColumns::Time);
    if (time.size() < 4 || time.substr(0, 4).find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const int hours = (time[0] - '0') * 10 + (time[1] - '0');
    const int minutes = (time[2] - '0') * 10 + (time[3] - '0');
    if (hours > 23 || minutes > 59) return std::nullopt;

    const sys_seconds sameDay = floor<days>(near) + std::chrono::hours{hours} + std::chrono::minutes{minutes};
    sys_seconds nearest = sameDay;
    for (const sys_seconds other : {sameDay - days{1}, sameDay + days{1}})
        if (abs(other - near) < abs(nearest - near)) nearest = other;

    std::string spotter(Trimmed(line, NodeColumns::Spotter));
    if (spotter.ends_with(':')) spotter.pop_back();
    return SpotIdentity{AsciiUpper(spotter), AsciiUpper(Trimmed(line, NodeColumns::DXCall)),
                        NumericValue(Trimmed(line, NodeColumns::Frequency)), nearest};
}

std::vector<HistorySpot> SpotsMissed(const std::vector<HistorySpot>& answer,
                                     const std::vector<SpotIdentity>& shown,
                                     std::chrono::sys_seconds notBefore) {
    const auto firstMinute = std::chrono::floor<std::chrono::minutes>(notBefore);
    std::vector<HistorySpot> missed;
    std::vector<SpotIdentity> taken;
    auto alreadyThere = [&](const SpotIdentity& spot) {
        auto same = [&](const SpotIdentity& other) { return SameSpot(spot, other); };
        return std::any_of(shown.begin(), shown.end(), same) || std::any_of(taken.begin(), taken.end(), same);
    };
    // Oldest first; spots of one minute keep the node's order, reversed.
    for (auto spot = answer.rbegin(); spot != answer.rend(); ++spot) {
        if (spot->TimeUtc < firstMinute) continue;
        const std::optional<SpotIdentity> identity = IdentifySpotLine(spot->SpotLine, spot->TimeUtc);
        if (!identity || alreadyThere(*identity)) continue;
        taken.push_back(*identity);
        missed.push_back(*spot);
    }
    std::stable_sort(missed.begin(), missed.end(),
                     [](const HistorySpot& a, const HistorySpot& b) { return a.TimeUtc < b.TimeUtc; });
    return missed;
}

} // namespace velkaro
