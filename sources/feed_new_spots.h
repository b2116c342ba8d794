#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "sources/feed_format.h"

namespace velkaro {

// Responsible for telling which spots of a feed's answer no earlier answer brought. A spot
// with an id is new when its id is above the highest seen. A spot without one (HamQTH, the
// old page) is new when its line has not been seen while it could still be listed: a line
// is forgotten once an answer lists only spots after its time.
class NewSpotFilter {
public:
    // The new spots of a spot list, in its order; they are seen from now on.
    std::vector<FeedSpot> TakeNew(const std::vector<FeedSpot>& spots);
    std::optional<std::int64_t> HighestId() const { return highestId_; }

private:
    std::optional<std::int64_t> highestId_;
    std::unordered_map<std::string, std::chrono::sys_seconds> seenLines_; // with the latest time seen
};

} // namespace velkaro
