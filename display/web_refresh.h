#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/spot_analyser.h"
#include "display/spot_log.h"

namespace velkaro {

inline constexpr int RefreshTicks = 60; // one refresh a minute with the one-second tick
inline constexpr std::string_view NoSpotsNotice = "Sorry - no Es-spots found !";
inline constexpr std::string_view WebServerDownNotice = "The Webserver may be down !";

// What one fetch of the web cluster page brought.
struct WebPage {
    enum class Outcome {
        Failed,     // no answer: Failure says why
        ServerDown, // the server answered with one of its error pages
        Unchanged,  // the same page as the last one drawn
        New,        // Lines holds the page's lines, in page order
    };
    Outcome Result = Outcome::Failed;
    std::vector<std::string> Lines;
    std::string Failure;
};

// How a refresh goes, for the activity label and the status line.
enum class WebRefreshStage {
    Downloading,
    Calculating,
    Drawn,      // a new page is shown
    Unchanged,  // nothing new: the tabs keep what they show
    ServerDown, // the tabs show the server-down notice
    Failed,     // the page could not be fetched; the tabs keep what they show
};

// Responsible for the web source's display: about once a minute it fetches the page,
// analyses every line of it and replaces what the tabs show in one step. A refresh asked
// for while one runs is dropped: the running one already brings the page of the moment.
class WebRefreshCycle {
public:
    // Starts fetching; done is called once with what came, unless the fetch is cancelled.
    using FetchPage = std::function<void(std::function<void(WebPage)> done)>;
    using Clock = std::function<std::chrono::sys_seconds()>;

    WebRefreshCycle(SpotLog& log, SpotAnalyser& analyser, FetchPage fetch, std::function<void()> cancelFetch,
                    Clock now);
    WebRefreshCycle(const WebRefreshCycle&) = delete;
    WebRefreshCycle& operator=(const WebRefreshCycle&) = delete;

    // Starts a refresh; false when one is already running (this one is then dropped).
    bool RefreshWebSpots();
    bool Running() const { return running_; }
    // Abandons a running refresh (the source is being stopped or switched).
    void Stop();

    // One tick of the one-second timer: every 60th starts a refresh.
    void TimerTick();
    int RefreshTickCount() const { return refreshTickCount_; }
    void SetRefreshTickCount(int count) { refreshTickCount_ = count; }

    // Told at each stage; failure is the reason of a failed fetch, in the user's words.
    std::function<void(WebRefreshStage stage, const std::string& failure)> OnStage;

private:
    void PageFetched(const WebPage& page);
    void Tell(WebRefreshStage stage, const std::string& failure = {});

    SpotLog& log_;
    SpotAnalyser& analyser_;
    FetchPage fetch_;
    std::function<void()> cancelFetch_;
    Clock now_;
    int refreshTickCount_ = 0;
    bool running_ = false;
    unsigned generation_ = 0; // tells a running refresh's fetch from a stopped one's
};

} // namespace velkaro
