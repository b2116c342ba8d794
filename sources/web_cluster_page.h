#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QUrl>

#include "display/web_refresh.h"
#include "sources/feed_format.h"
#include "sources/feed_new_spots.h"
#include "sources/page_fetcher.h"

namespace velkaro {

// What one answer of the web source comes to, whichever of the feeds' formats it came in.
struct FeedFetch {
    enum class Outcome {
        Failed,          // no answer: Problem says why
        HttpError,       // the server refused: Problem names the status ("HTTP 404 Not Found")
        NotASpotList,    // malformed, cut short, too large or of the wrong shape: Problem says which
        ServerErrorPage, // the old page's server reported an error of its own
        SpotList,        // Spots holds what it listed (possibly nothing)
    };
    Outcome Result = Outcome::Failed;
    FeedFormat Format = FeedFormat::WebPage; // of the answer, when there was one
    std::vector<FeedSpot> Spots;             // newest first
    std::string Problem;
    std::optional<std::chrono::seconds> RetryAfter; // a 429 or 503 asked for this wait
};

// Reads a fetched answer of the feed at url, fetched at now. The old page keeps its way with
// a body cut short (the lines that came whole are the page); a feed's cut answer is no list.
FeedFetch ReadFeedFetch(const FetchResult& fetched, std::string_view url, std::chrono::sys_seconds now);

// An address the web source can ask: http or https, with a host.
bool IsWebFeedUrl(std::string_view text);

// Responsible for the web source: fetches the feed's answer, reads it in its format,
// recognises the server's error pages and an answer that brings nothing new, and hands the
// spots on as lines of the web cluster page with their times. The old page is new when its
// text has changed; a feed's answer when it lists a spot not listed before.
class WebClusterPage {
public:
    using Clock = std::function<std::chrono::sys_seconds()>;

    WebClusterPage(PageFetcher& fetcher, QUrl url, Clock now);

    // Starts fetching; done is called once, from the event loop, unless Cancel comes first.
    void FetchSpotLines(std::function<void(WebPage)> done);
    void Cancel() { fetcher_.Cancel(); }

    // Another feed: what was seen of the last one is forgotten.
    void SetUrl(QUrl url);
    const QUrl& Url() const { return url_; }
    // Lets the next answer through even when it brings nothing new.
    void ForgetLastWebPage();
    // The format of the last spot list drawn: the tabs show its data, so its credit and its
    // pace hold. None before the first one.
    std::optional<FeedFormat> ShownFormat() const { return shownFormat_; }

private:
    WebPage ReadPage(const FetchResult& result);
    bool BringsSomethingNew(const FeedFetch& fetch, const std::string& body);

    PageFetcher& fetcher_;
    QUrl url_;
    Clock now_;
    std::string lastWebPage_; // the raw text of the last old page drawn
    NewSpotFilter newSpots_;
    // What this source has received at all: unlike newSpots_ it outlasts the forgetting, so a
    // spot drawn again after a server error is not received twice.
    NewSpotFilter received_;
    bool feedDrawn_ = false; // a feed's list has been drawn since the last forgetting
    std::optional<FeedFormat> shownFormat_;
};

} // namespace velkaro
