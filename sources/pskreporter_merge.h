#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "sources/pskreporter_report.h"

namespace velkaro {

// Responsible for keeping an opening's flood of reports out of the tabs: the same sender and
// receiver on the same band get one line per ten minutes. A pair's first report is shown at
// once; its repeats are merged, and the first report ten minutes or more after the pair's last
// line is shown again with the count of reports since that line (" x40"). A pair quiet for ten
// minutes starts afresh. Times are the reports' own (t), so recorded reports merge as live ones.
class ReportMerger {
public:
    static constexpr std::int64_t WindowSeconds = 10 * 60;

    // For a report that gets a line: the reports the line stands for (the repeats merged since
    // the pair's last line, and this one). Nothing for a repeat that is merged.
    std::optional<int> Offer(const PskReport& report);
    std::size_t PairCount() const { return pairs_.size(); }

private:
    struct Pair {
        std::int64_t LineTime = 0;   // of the pair's last shown report
        std::int64_t LastReport = 0; // the newest report's time
        int Merged = 0;              // reports merged since the last line
    };

    // Forgets the pairs that went quiet; they would start afresh anyway.
    void Sweep(std::int64_t now);

    std::unordered_map<std::string, Pair> pairs_;
    std::size_t nextSweepSize_ = MinSweepSize;
    static constexpr std::size_t MinSweepSize = 1024;
};

} // namespace velkaro
