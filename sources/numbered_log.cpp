#include "sources/numbered_log.h"

#include <algorithm>

namespace velkaro {

NumberedLog::NumberedLog(std::int64_t maxEntries, std::size_t maxBytes)
    : maxEntries_(maxEntries), maxBytes_(maxBytes), entries_(static_cast<std::size_t>(StartEntries)) {}

void NumberedLog::DropFirst() {
    bytes_ -= entries_.front().size();
    entries_.pop_front();
    ++firstIndex_;
}

void NumberedLog::Append(std::string text) {
    ++count_;
    // Past the limit only the newest entries stay; until then entry 0 leads the log.
    const std::int64_t lowest = count_ > maxEntries_ ? count_ - maxEntries_ + 1 : 0;
    while (firstIndex_ < lowest && !entries_.empty())
        DropFirst();
    firstIndex_ = std::max(firstIndex_, lowest);
    entries_.resize(static_cast<std::size_t>(count_ - firstIndex_ + 1));
    bytes_ += text.size();
    entries_.back() = std::move(text);
    while (bytes_ > maxBytes_ && entries_.size() > 1)
        DropFirst();
}

void NumberedLog::CutBack() {
    if (firstIndex_ > 0) {
        // The first entries are no longer held: start again with empty ones.
        entries_.clear();
        firstIndex_ = 0;
    }
    entries_.resize(static_cast<std::size_t>(StartEntries));
    bytes_ = 0;
    for (const std::string& entry : entries_)
        bytes_ += entry.size();
}

} // namespace velkaro
