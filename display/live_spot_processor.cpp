#include "display/live_spot_processor.h"

#include <string>

#include "display/line_preparation.h"
#include "display/render.h"

namespace velkaro {

LiveSpotProcessor::LiveSpotProcessor(TabPanes& panes, SpotAnalyser& analyser, LabelView& activity)
    : panes_(panes), analyser_(analyser), activity_(activity) {}

void LiveSpotProcessor::ProcessLiveSpot(std::string_view currentTelnetLine) {
    activity_.SetCaption("CALCULATING");
    const std::string currentSpotLine = PrepareLiveLine(currentTelnetLine);
    analyser_.AnalyseSpotLine(currentSpotLine);
    Spot& spot = analyser_.CurrentSpot();
    RenderSpot(currentSpotLine, spot, analyser_.OwnLocator(), BackPanes(panes_));
    // The next spot goes in above this one in every tab this one reached.
    ResetBackCaret(panes_, TabRoute(spot));
    panes_.PublishPanes(PublishMode::Live);
    spot.FrequencyMHz = 0;
}

} // namespace velkaro
