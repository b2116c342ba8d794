#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/spot_analyser.h"
#include "display/event_loop.h"
#include "display/label_view.h"
#include "display/message_presenter.h"
#include "display/setup_dialog_opener.h"
#include "display/tab_panes.h"
#include "display/tick_timer.h"
#include "display/web_spot_source.h"

namespace velkaro {

inline constexpr int RefreshTicks = 60; // one refresh a minute with the one-second tick
inline constexpr int WebFontSize = 8;
inline constexpr std::string_view NoSpotsNotice = "Sorry - no Es-spots found !";

// Responsible for the web source's display: about once a minute it fetches the page,
// analyses every line of it and redraws all four tabs at once. The work runs in steps
// from the event loop (the fetch, then one spot per slice), so the window stays
// responsive. A refresh asked for while one runs is dropped: the running one already
// brings the page of the moment.
class WebRefreshCycle {
public:
    WebRefreshCycle(TabPanes& panes, SpotAnalyser& analyser, LabelView& activityLabel, MessagePresenter& presenter,
                    WebSpotSource& source, TickTimer& timer, EventLoop& eventLoop);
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

    // Set once a file replay has prepared the window: refreshes then redraw the last
    // page instead of fetching one.
    bool AutoRefreshOff() const { return autoRefreshOff_; }
    void SetAutoRefreshOff() { autoRefreshOff_ = true; }

    // The status line was clicked: in web mode an immediate refresh; otherwise the
    // telnet source, and the setup dialog while no cluster is connected.
    void StatusLabelClicked(std::string& sourceMode, bool telnetConnected, SetupDialogOpener& setup);

private:
    enum class Step {
        EnableTimer,
        Extract,
        CheckNothingNew,
        ClearBack,
        FontSize,
        Calculating,
        NextLine,
        DecodeLine,
        AnalyseLine,
        RebuildLine,
        RenderLine,
        NoSpots,
        ResetCaret,
        Publish,
        FinalLabel,
    };
    // How the refresh goes on after a step.
    struct Flow {
        enum Kind { Go, Yield, Wait, Finish } How;
        Step Next = Step::FinalLabel;
    };

    void Run(Step step);
    // The step's flow, or nothing when the user aborted after a failure.
    std::optional<Flow> PerformAnswering(Step step);
    Flow Perform(Step step);
    static Flow Following(Step step);
    void Post(Step step);
    void Finish();

    TabPanes& panes_;
    SpotAnalyser& analyser_;
    LabelView& activityLabel_;
    MessagePresenter& presenter_;
    WebSpotSource& source_;
    TickTimer& timer_;
    EventLoop& eventLoop_;

    int refreshTickCount_ = 0;
    bool autoRefreshOff_ = false;
    bool running_ = false;
    bool skippedRedraw_ = false;
    unsigned generation_ = 0; // tells a running refresh's posted steps from a stopped one's
    std::size_t nextLine_ = 0;
    std::size_t lineIndex_ = 0;
    std::string currentSpotLine_;
    // Posted steps check it, so none runs after the cycle is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace velkaro
