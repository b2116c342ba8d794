#include "display/web_refresh.h"

#include "display/spot_lines.h"

namespace velkaro {

namespace {

constexpr TabSet AllTabs{true, true, true, true};

} // namespace

WebRefreshCycle::WebRefreshCycle(SpotLog& log, SpotAnalyser& analyser, FetchPage fetch,
                                 std::function<void()> cancelFetch, Clock now)
    : log_(log), analyser_(analyser), fetch_(std::move(fetch)), cancelFetch_(std::move(cancelFetch)),
      now_(std::move(now)) {}

bool WebRefreshCycle::RefreshWebSpots() {
    if (running_) return false;
    running_ = true;
    const unsigned generation = ++generation_;
    Tell(WebRefreshStage::Downloading);
    fetch_([this, generation](WebPage page) {
        if (generation == generation_ && running_) PageFetched(page);
    });
    return true;
}

void WebRefreshCycle::Stop() {
    if (!running_) return;
    running_ = false;
    ++generation_;
    if (cancelFetch_) cancelFetch_();
}

void WebRefreshCycle::TimerTick() {
    ++refreshTickCount_;
    if (refreshTickCount_ >= RefreshTicks) {
        refreshTickCount_ = 0;
        RefreshWebSpots();
    }
}

void WebRefreshCycle::PageFetched(const WebPage& page) {
    running_ = false;
    switch (page.Result) {
    case WebPage::Outcome::Failed:
        Tell(WebRefreshStage::Failed, page.Failure);
        return;
    case WebPage::Outcome::ServerDown:
        log_.Replace({NoticeLine(WebServerDownNotice, AllTabs)});
        Tell(WebRefreshStage::ServerDown);
        return;
    case WebPage::Outcome::Unchanged:
        Tell(WebRefreshStage::Unchanged);
        return;
    case WebPage::Outcome::New:
        break;
    }
    Tell(WebRefreshStage::Calculating);
    const std::chrono::sys_seconds arrival = now_();
    std::vector<LogLine> lines;
    lines.reserve(page.Lines.size());
    for (const std::string& pageLine : page.Lines)
        lines.push_back(WebSpotLine(analyser_, pageLine, arrival));
    // An empty page says so, on the tabs the last spot analysed before was routed to.
    if (lines.empty()) lines.push_back(NoticeLine(NoSpotsNotice, TabRoute(analyser_.CurrentSpot())));
    log_.Replace(std::move(lines));
    Tell(WebRefreshStage::Drawn);
}

void WebRefreshCycle::Tell(WebRefreshStage stage, const std::string& failure) {
    if (OnStage) OnStage(stage, failure);
}

} // namespace velkaro
