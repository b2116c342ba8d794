#pragma once

#include <array>
#include <cstdint>

namespace velkaro {

// Responsible for "reports per minute" in the status line: arrivals counted per whole second of
// a steady clock, over the last 60 seconds (the current one included). Times in milliseconds.
class ReportRate {
public:
    void Add(std::int64_t nowMs);
    int PerMinute(std::int64_t nowMs) const;

private:
    struct Second {
        std::int64_t Index = -1;
        int Count = 0;
    };
    std::array<Second, 60> seconds_;
};

} // namespace velkaro
