#include "sources/pskreporter_merge.h"

#include <algorithm>
#include <cmath>

namespace velkaro {

namespace {

// Sender, receiver and the whole MHz of the frequency: a pair heard on 6 m and then on 2 m is news.
std::string PairKey(const PskReport& report) {
    return report.SenderCall + '\x1f' + report.ReceiverCall + '\x1f' +
           std::to_string(static_cast<long long>(std::floor(report.FrequencyHz / 1e6)));
}

} // namespace

std::optional<int> ReportMerger::Offer(const PskReport& report) {
    const std::int64_t now = report.UnixTime;
    // Sweeping when the map has doubled keeps the cost per report constant.
    if (pairs_.size() >= nextSweepSize_) {
        Sweep(now);
        nextSweepSize_ = std::max(MinSweepSize, 2 * pairs_.size());
    }
    auto [entry, added] = pairs_.try_emplace(PairKey(report));
    Pair& pair = entry->second;
    const bool quiet = !added && now - pair.LastReport >= WindowSeconds;
    if (added || quiet) {
        pair = {now, now, 0};
        return 1;
    }
    pair.LastReport = std::max(pair.LastReport, now);
    if (now - pair.LineTime >= WindowSeconds) {
        const int count = pair.Merged + 1;
        pair.LineTime = now;
        pair.Merged = 0;
        return count;
    }
    ++pair.Merged;
    return std::nullopt;
}

void ReportMerger::Sweep(std::int64_t now) {
    std::erase_if(pairs_,
                  [now](const auto& entry) { return now - entry.second.LastReport >= WindowSeconds; });
}

} // namespace velkaro
