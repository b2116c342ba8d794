#include "sources/feed_new_spots.h"

#include <algorithm>

namespace velkaro {

std::vector<FeedSpot> NewSpotFilter::TakeNew(const std::vector<FeedSpot>& spots) {
    std::vector<FeedSpot> fresh;
    const std::optional<std::int64_t> highestBefore = highestId_;
    std::optional<std::chrono::sys_seconds> oldestUnnumbered;
    for (const FeedSpot& spot : spots) {
        if (spot.Id) {
            if (!highestBefore || *spot.Id > *highestBefore) fresh.push_back(spot);
            highestId_ = std::max(highestId_.value_or(*spot.Id), *spot.Id);
            continue;
        }
        oldestUnnumbered = std::min(oldestUnnumbered.value_or(spot.TimeUtc), spot.TimeUtc);
        const auto [seen, added] = seenLines_.try_emplace(spot.WebLine, spot.TimeUtc);
        if (added)
            fresh.push_back(spot);
        else
            seen->second = std::max(seen->second, spot.TimeUtc);
    }
    // An empty answer tells nothing about what may come back.
    if (oldestUnnumbered)
        std::erase_if(seenLines_, [&](const auto& entry) { return entry.second < *oldestUnnumbered; });
    return fresh;
}

} // namespace velkaro
