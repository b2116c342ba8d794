#include "sources/numbered_log.h"

#include <algorithm>

namespace velkaro {

NumberedLog::NumberedLog(std::int64_t maxEntries)
    : maxEntries_(maxEntries), entries_(static_cast<std::size_t>(StartEntries)) {}

void NumberedLog::Append(std::string text) {
    ++count_;
    // Past the limit only the newest entries stay; until then entry 0 leads the log.
    const std::int64_t lowest = count_ > maxEntries_ ? count_ - maxEntries_ + 1 : 0;
    if (lowest > firstIndex_) {
        const auto drop = static_cast<std::size_t>(
            std::min<std::int64_t>(lowest - firstIndex_, static_cast<std::int64_t>(entries_.size())));
        entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(drop));
        firstIndex_ = lowest;
    }
    entries_.resize(static_cast<std::size_t>(count_ - firstIndex_ + 1));
    entries_.back() = std::move(text);
}

void NumberedLog::CutBack() {
    if (firstIndex_ > 0) {
        // The first entries are no longer held: start again with empty ones.
        entries_.clear();
        firstIndex_ = 0;
    }
    entries_.resize(static_cast<std::size_t>(StartEntries));
}

} // namespace velkaro
