#pragma once

#include <string_view>

#include "analysis/spot_analyser.h"
#include "display/label_view.h"
#include "display/tab_panes.h"

namespace velkaro {

// Responsible for showing one live spot (telnet or replayed): it is analysed, rendered on
// top of what the panes already hold, in every tab it is routed to, and published at once,
// so the newest spot always stands first. Nothing is cleared before a spot.
class LiveSpotProcessor {
public:
    LiveSpotProcessor(TabPanes& panes, SpotAnalyser& analyser, LabelView& activity);

    // The line as the cluster sent it, with or without its "DX de " prefix and CR LF.
    // Not re-entrant: callers hand on one line at a time (see TelnetChunkProcessor).
    void ProcessLiveSpot(std::string_view currentTelnetLine);

private:
    TabPanes& panes_;
    SpotAnalyser& analyser_;
    LabelView& activity_;
};

} // namespace velkaro
