#include "display/live_spot_processor.h"

#include <exception>

#include "display/spot_lines.h"

namespace velkaro {

LiveSpotProcessor::LiveSpotProcessor(SpotLog& log, SpotAnalyser& analyser) : log_(log), analyser_(analyser) {}

void LiveSpotProcessor::ProcessLiveSpot(std::string_view line, std::chrono::sys_seconds arrival) {
    if (handling_) { // the call that is handling a line takes this one in turn
        pending_.push_back({std::string(line), arrival});
        return;
    }
    struct Guard {
        bool& Flag;
        explicit Guard(bool& flag) : Flag(flag) { Flag = true; }
        ~Guard() { Flag = false; }
    } guard(handling_);
    // Only a line that has to wait is copied.
    Handle(line, arrival);
    while (!pending_.empty()) {
        const Pending next = std::move(pending_.front());
        pending_.pop_front();
        Handle(next.Line, next.Arrival);
    }
}

void LiveSpotProcessor::Handle(std::string_view received, std::chrono::sys_seconds arrival) {
    ++spotCount_;
    try {
        const LogLine& line = log_.AddNewest(LiveSpotLine(analyser_, received, arrival));
        if (OnSpotShown) OnSpotShown(line);
    } catch (const std::exception&) {
        // One line that cannot be handled must not stop the ones after it.
        ++skippedCount_;
    }
    if (OnCountsChanged) OnCountsChanged();
}

} // namespace velkaro
