#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "analysis/spot_analyser.h"
#include "display/spot_log.h"

namespace velkaro {

// Responsible for the live spots (telnet, a replayed file): each line is analysed and put
// on top of the log once, in the order of arrival. A line that arrives while one is being
// handled (a message box runs the event loop) waits its turn and is handled before the
// outer call returns. A line that cannot be handled is skipped and counted.
class LiveSpotProcessor {
public:
    LiveSpotProcessor(SpotLog& log, SpotAnalyser& analyser);

    // The line as the source delivered it, with or without its "DX de " prefix and line end.
    void ProcessLiveSpot(std::string_view line, std::chrono::sys_seconds arrival);

    // The spot lines handed on and the ones skipped, for the whole run.
    std::int64_t SpotCount() const { return spotCount_; }
    std::int64_t SkippedCount() const { return skippedCount_; }

    // Told after each spot has been put on the log (or skipped).
    std::function<void(const LogLine&)> OnSpotShown;
    std::function<void()> OnCountsChanged;

private:
    struct Pending {
        std::string Line;
        std::chrono::sys_seconds Arrival;
    };
    void Handle(std::string_view received, std::chrono::sys_seconds arrival);

    SpotLog& log_;
    SpotAnalyser& analyser_;
    std::deque<Pending> pending_;
    bool handling_ = false;
    std::int64_t spotCount_ = 0;
    std::int64_t skippedCount_ = 0;
};

} // namespace velkaro
