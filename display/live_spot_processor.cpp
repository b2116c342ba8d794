#include "display/live_spot_processor.h"

#include <exception>

#include "display/spot_lines.h"

namespace velkaro {

LiveSpotProcessor::LiveSpotProcessor(SpotLog& log, SpotAnalyser& analyser) : log_(log), analyser_(analyser) {}

void LiveSpotProcessor::ProcessLiveSpot(std::string_view line, std::chrono::sys_seconds arrival) {
    pending_.push_back({std::string(line), arrival});
    if (handling_) return; // the call that is handling a line takes this one in turn
    struct Guard {
        bool& Flag;
        explicit Guard(bool& flag) : Flag(flag) { Flag = true; }
        ~Guard() { Flag = false; }
    } guard(handling_);
    while (!pending_.empty()) {
        const Pending next = std::move(pending_.front());
        pending_.pop_front();
        Handle(next);
    }
}

void LiveSpotProcessor::Handle(const Pending& pending) {
    ++spotCount_;
    try {
        const LogLine& line = log_.AddNewest(LiveSpotLine(analyser_, pending.Line, pending.Arrival));
        if (OnSpotShown) OnSpotShown(line);
    } catch (const std::exception&) {
        // One line that cannot be handled must not stop the ones after it.
        ++skippedCount_;
    }
    if (OnCountsChanged) OnCountsChanged();
}

} // namespace velkaro
