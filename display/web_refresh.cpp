#include "display/web_refresh.h"

#include <algorithm>
#include <limits>

#include "display/spot_lines.h"

namespace velkaro {

namespace {

constexpr TabSet AllTabs{true, true, true, true};

int Ticks(std::chrono::seconds duration) {
    return static_cast<int>(
        std::clamp<std::chrono::seconds::rep>(duration.count(), 0, std::numeric_limits<int>::max()));
}

} // namespace

WebRefreshCycle::WebRefreshCycle(SpotLog& log, SpotAnalyser& analyser, FetchPage fetch,
                                 std::function<void()> cancelFetch)
    : log_(log), analyser_(analyser), fetch_(std::move(fetch)), cancelFetch_(std::move(cancelFetch)) {}

bool WebRefreshCycle::RefreshWebSpots() {
    if (running_ || waitTicks_ > 0) return false;
    if (ticksSinceFetch_ < minimumGapTicks_) {
        refreshAsked_ = true;
        return false;
    }
    refreshAsked_ = false;
    ticksSinceFetch_ = 0;
    running_ = true;
    const unsigned generation = ++generation_;
    Tell(WebRefreshStage::Downloading);
    fetch_([this, generation](WebPage page) {
        if (generation == generation_ && running_) PageFetched(page);
    });
    return true;
}

void WebRefreshCycle::Stop() {
    waitTicks_ = 0;
    refreshAsked_ = false;
    if (!running_) return;
    running_ = false;
    ++generation_;
    if (cancelFetch_) cancelFetch_();
}

void WebRefreshCycle::TimerTick() {
    ++refreshTickCount_;
    if (waitTicks_ > 0) --waitTicks_;
    if (ticksSinceFetch_ < std::numeric_limits<int>::max()) ++ticksSinceFetch_;
    // A refresh due during the server's wait comes at its end.
    const bool askedAndAllowed = refreshAsked_ && ticksSinceFetch_ >= minimumGapTicks_;
    if ((refreshTickCount_ >= intervalTicks_ || askedAndAllowed) && waitTicks_ == 0) {
        refreshTickCount_ = 0;
        RefreshWebSpots();
    }
}

void WebRefreshCycle::SetRefreshInterval(std::chrono::seconds interval) {
    intervalTicks_ = std::max(Ticks(interval), 1);
}

void WebRefreshCycle::SetMinimumGap(std::chrono::seconds gap) {
    minimumGapTicks_ = Ticks(gap);
}

std::chrono::seconds WebRefreshCycle::NextRefreshIn() const {
    return std::chrono::seconds(std::max({intervalTicks_ - refreshTickCount_, waitTicks_, 0}));
}

void WebRefreshCycle::PageFetched(const WebPage& page) {
    running_ = false;
    if (page.RetryAfter) waitTicks_ = Ticks(*page.RetryAfter);
    switch (page.Result) {
    case WebPage::Outcome::Failed:
        Tell(WebRefreshStage::Failed, page.Failure);
        return;
    case WebPage::Outcome::HttpError:
        Tell(WebRefreshStage::HttpError, page.Failure);
        return;
    case WebPage::Outcome::NotASpotList:
        Tell(WebRefreshStage::NotASpotList, page.Failure);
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
    std::vector<LogLine> lines;
    std::vector<LogLine> fresh;
    lines.reserve(page.Lines.size());
    for (const WebPageLine& pageLine : page.Lines) {
        lines.push_back(WebSpotLine(analyser_, pageLine.Text, pageLine.TimeUtc));
        if (pageLine.New && OnNewSpot) fresh.push_back(lines.back());
    }
    // An empty page says so, on the tabs the last spot analysed before was routed to.
    if (lines.empty()) lines.push_back(NoticeLine(NoSpotsNotice, TabRoute(analyser_.CurrentSpot())));
    log_.Replace(std::move(lines));
    Tell(WebRefreshStage::Drawn);
    // The page lists the newest first.
    for (auto line = fresh.rbegin(); line != fresh.rend(); ++line)
        OnNewSpot(*line);
}

void WebRefreshCycle::Tell(WebRefreshStage stage, const std::string& failure) {
    if (OnStage) OnStage(stage, failure);
}

} // namespace velkaro
