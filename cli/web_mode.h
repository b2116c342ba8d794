#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/live_printer.h"
#include "cli/output_format.h"
#include "sources/feed_format.h"
#include "sources/feed_new_spots.h"
#include "sources/page_fetcher.h"
#include "sources/web_cluster_page.h"

// velkaro-analyse --web: a web spot feed followed without a window.
namespace velkaro {

struct WebModeOptions {
    std::string Url;
    bool Once = false;      // one answer, then the end
    std::string OwnLocator; // upper case
    OutputFormat Format = OutputFormat::Text;
    std::optional<EsEngineSettings> Events{}; // --events: the Es engine's events instead of the spots
};

// The wait before the feed is asked again: the pace its format allows at the default
// interval (the old page's when no list has come yet), longer when the server asked so.
std::chrono::seconds NextPollDelay(std::optional<FeedFormat> format,
                                   std::optional<std::chrono::seconds> retryAfter);

// Responsible for following one feed: each answer is read in its format and the spots that
// no earlier answer brought are printed, oldest first, each with the time it was spotted.
// The line a feed asks to be shown with its data goes to the error stream once.
class WebFeedFollower {
public:
    using Clock = std::function<std::chrono::sys_seconds()>;

    WebFeedFollower(std::string url, LivePrinter& printer, Clock now);

    // Asks the feed once; done is called from the event loop with what the answer came to,
    // after its new spots have been printed.
    void Poll(std::function<void(const FeedFetch& fetch)> done);
    // The format of the last spot list.
    std::optional<FeedFormat> Format() const { return format_; }

private:
    void PrintNewSpots(const FeedFetch& fetch);

    std::string url_;
    LivePrinter& printer_;
    Clock now_;
    PageFetcher fetcher_;
    NewSpotFilter newSpots_;
    std::optional<FeedFormat> format_;
    bool creditTold_ = false;
};

// What went wrong with an answer that brought no spot list, as one line.
std::string FeedTrouble(const FeedFetch& fetch, const std::string& url);

// Asks the feed once (Once) or every NextPollDelay until the process is asked to end. Returns
// 0; 2 when the one answer of Once brought no spot list; 1 when the output cannot be written.
int RunWebMode(const WebModeOptions& options, std::ostream& out, std::ostream& err);

} // namespace velkaro
