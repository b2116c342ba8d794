#pragma once

#include <chrono>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/spot_analyser.h"
#include "display/spot_log.h"

namespace velkaro {

inline constexpr int RefreshTicks = 60; // one refresh a minute with the one-second tick
inline constexpr std::string_view NoSpotsNotice = "Sorry - no Es-spots found !";
inline constexpr std::string_view WebServerDownNotice = "The Webserver may be down !";

// One line of the web source in the web cluster page's layout.
struct WebPageLine {
    std::string Text;                   // as the page had it, for DecodeWebLine and the web columns
    std::chrono::sys_seconds TimeUtc{}; // when it was spotted
    bool New = false;                   // no earlier answer of this source brought it
};

// What one fetch of the web source brought.
struct WebPage {
    enum class Outcome {
        Failed,       // no answer: Failure says why
        HttpError,    // the server refused with an HTTP error: Failure names it
        NotASpotList, // an answer that is no spot list: Failure says what was wrong with it
        ServerDown,   // the server answered with one of its error pages
        Unchanged,    // nothing new since the last one drawn
        New,          // Lines holds the lines to show, in their order (newest first)
    };
    Outcome Result = Outcome::Failed;
    std::vector<WebPageLine> Lines;
    std::string Failure;
    std::optional<std::chrono::seconds> RetryAfter{}; // the server asked not to be asked again before
};

// How a refresh goes, for the activity label and the status line.
enum class WebRefreshStage {
    Downloading,
    Calculating,
    Drawn,        // a new page is shown
    Unchanged,    // nothing new: the tabs keep what they show
    ServerDown,   // the tabs show the server-down notice
    Failed,       // the page could not be fetched; the tabs keep what they show
    HttpError,    // the server refused; the tabs keep what they show
    NotASpotList, // the answer was no spot list; the tabs keep what they show
};

// Responsible for the web source's display: every refresh interval it fetches the page,
// analyses every line of it and replaces what the tabs show in one step. A refresh asked
// for while one runs is dropped: the running one already brings the page of the moment. So
// is one asked for while the server's wait (Retry-After) lasts. One asked for sooner after
// the last fetch than the feed allows comes once it allows.
class WebRefreshCycle {
public:
    // Starts fetching; done is called once with what came, unless the fetch is cancelled.
    using FetchPage = std::function<void(std::function<void(WebPage)> done)>;

    WebRefreshCycle(SpotLog& log, SpotAnalyser& analyser, FetchPage fetch, std::function<void()> cancelFetch);
    WebRefreshCycle(const WebRefreshCycle&) = delete;
    WebRefreshCycle& operator=(const WebRefreshCycle&) = delete;

    // Starts a refresh; false when one is already running or the server asked to wait (this
    // one is then dropped), or when the last fetch was too recent (this one then comes later).
    bool RefreshWebSpots();
    bool Running() const { return running_; }
    // Abandons a running refresh and the server's wait (the source is being stopped or switched).
    void Stop();

    // One tick of the one-second timer: a refresh once the interval has passed, and the
    // server's wait too.
    void TimerTick();
    int RefreshTickCount() const { return refreshTickCount_; }
    void SetRefreshTickCount(int count) { refreshTickCount_ = count; }
    // Ticks between timed refreshes; RefreshTicks unless set.
    void SetRefreshInterval(std::chrono::seconds interval);
    std::chrono::seconds RefreshInterval() const { return std::chrono::seconds(intervalTicks_); }
    // The least time between the starts of two fetches, however refreshes are asked for.
    void SetMinimumGap(std::chrono::seconds gap);
    // When the timer starts the next refresh, as the ticks count.
    std::chrono::seconds NextRefreshIn() const;

    // Told at each stage; failure is what went wrong, in the user's words.
    std::function<void(WebRefreshStage stage, const std::string& failure)> OnStage;
    // Told of each spot of a page drawn that no earlier page brought, oldest first, once the
    // page is on the log: every spot the source receives is told once.
    std::function<void(const LogLine&)> OnNewSpot;

private:
    void PageFetched(const WebPage& page);
    void Tell(WebRefreshStage stage, const std::string& failure = {});

    SpotLog& log_;
    SpotAnalyser& analyser_;
    FetchPage fetch_;
    std::function<void()> cancelFetch_;
    int refreshTickCount_ = 0;
    int intervalTicks_ = RefreshTicks;
    int waitTicks_ = 0; // left of the server's wait
    int minimumGapTicks_ = 0;
    int ticksSinceFetch_ = std::numeric_limits<int>::max();
    bool refreshAsked_ = false; // too soon after the last fetch: started once the gap has passed
    bool running_ = false;
    unsigned generation_ = 0; // tells a running refresh's fetch from a stopped one's
};

} // namespace velkaro
