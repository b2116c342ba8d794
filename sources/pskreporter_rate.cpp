#include "sources/pskreporter_rate.h"

namespace velkaro {

namespace {

std::int64_t SecondOf(std::int64_t ms) {
    return ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
}

} // namespace

void ReportRate::Add(std::int64_t nowMs) {
    const std::int64_t index = SecondOf(nowMs);
    Second& second = seconds_[static_cast<std::size_t>(((index % 60) + 60) % 60)];
    if (second.Index != index) second = {index, 0};
    ++second.Count;
}

int ReportRate::PerMinute(std::int64_t nowMs) const {
    const std::int64_t index = SecondOf(nowMs);
    int count = 0;
    for (const Second& second : seconds_)
        if (second.Index <= index && second.Index > index - 60) count += second.Count;
    return count;
}

} // namespace velkaro
