/*
 * Drives a web refresh as a state machine over Step values. Run performs steps in a loop until one
 * asks to wait, yield or finish; Perform does the work, Following names the normal successor, and
 * Post brings the rest back through the event loop. Progress between slices lives in members such
 * as nextLine_ and currentSpotLine_, so only one refresh may run at a time. Each posted step
 * carries the generation it was made in and is dropped once that refresh has ended.
 */
#include "display/web_refresh.h"

#include <exception>

#include "analysis/text.h"
#include "display/line_preparation.h"
#include "display/render.h"

namespace velkaro {

WebRefreshCycle::WebRefreshCycle(TabPanes& panes, SpotAnalyser& analyser, LabelView& activityLabel,
                                 MessagePresenter& presenter, WebSpotSource& source, TickTimer& timer,
                                 EventLoop& eventLoop)
    : panes_(panes), analyser_(analyser), activityLabel_(activityLabel), presenter_(presenter), source_(source),
      timer_(timer), eventLoop_(eventLoop) {}

bool WebRefreshCycle::RefreshWebSpots() {
    if (running_)
        return false;
    running_ = true;
    ++generation_;
    skippedRedraw_ = false;
    nextLine_ = 0;
    Run(Step::EnableTimer);
    return true;
}

void WebRefreshCycle::Stop() {
    if (!running_)
        return;
    // Finishing comes first, so that a callback set off by the cancel finds the refresh ended and
    // posts nothing.
    Finish();
    source_.CancelExtraction();
}

void WebRefreshCycle::TimerTick() {
    ++refreshTickCount_;
    // At 59 the next tick makes 60, sets the count back to 0 and asks for a refresh. If one is
    // still running, the request is dropped and the next comes 60 ticks later.
    if (refreshTickCount_ >= RefreshTicks) {
        refreshTickCount_ = 0;
        RefreshWebSpots();
    }
}

void WebRefreshCycle::StatusLabelClicked(std::string& sourceMode, bool telnetConnected, SetupDialogOpener& setup) {
    if (AsciiUpper(sourceMode) == "WEBCLUSTER") {
        timer_.SetEnabled(true);
        RefreshWebSpots();
        return;
    }
    sourceMode = "TELNETCLUSTER";
    if (!telnetConnected)
        setup.OpenSetupDialog();
}

void WebRefreshCycle::Run(Step step) {
    const unsigned generation = generation_;
    for (;;) {
        const std::optional<Flow> flow = PerformAnswering(step);
        // Must come before Finish: if this refresh was stopped and another started while the box
        // was open, finishing here would end the new one.
        if (generation != generation_) // stopped while an error box was open
            return;
        if (!flow || flow->How == Flow::Finish) {
            Finish();
            return;
        }
        if (flow->How == Flow::Wait)
            return;
        if (flow->How == Flow::Yield) {
            Post(flow->Next);
            return;
        }
        step = flow->Next;
    }
}

std::optional<WebRefreshCycle::Flow> WebRefreshCycle::PerformAnswering(Step step) {
    // Goes round again only for Retry, which repeats the same step.
    for (;;) {
        std::string description;
        try {
            return Perform(step);
        } catch (const std::exception& failure) {
            description = failure.what();
        } catch (...) {
            description = "Unknown error";
        }
        const unsigned generation = generation_;
        const MessageAnswer answer =
            presenter_.ShowMessage({description, "Error", MessageIcon::Critical, MessageButtons::AbortRetryIgnore});
        if (generation != generation_)
            return std::nullopt;
        // Ignore goes on as if the step had succeeded, so a failed Extract still leads to
        // CheckNothingNew.
        if (answer == MessageAnswer::Ignore)
            return Following(step);
        if (answer != MessageAnswer::Retry)
            return std::nullopt;
    }
}

WebRefreshCycle::Flow WebRefreshCycle::Perform(Step step) {
    switch (step) {
    case Step::EnableTimer:
        timer_.SetEnabled(true);
        break;
    case Step::Extract:
        if (autoRefreshOff_)
            break;
        // The callback only posts, so the next step runs from the event loop and not inside the
        // source. alive is tested first, because once the cycle is gone its members must not be
        // read.
        source_.ExtractWebSpotLines([this, alive = std::weak_ptr<bool>(alive_), generation = generation_] {
            if (alive.expired() || generation != generation_ || !running_)
                return;
            Post(Step::CheckNothingNew);
        });
        return {Flow::Wait};
    case Step::CheckNothingNew:
        if (source_.WebNothingNew()) {
            skippedRedraw_ = true;
            return {Flow::Go, Step::FinalLabel};
        }
        break;
    case Step::ClearBack:
        ClearBackPanes(panes_);
        break;
    case Step::FontSize:
        SetPaneFontSize(panes_, WebFontSize);
        break;
    case Step::Calculating:
        activityLabel_.SetCaption("CALCULATING");
        activityLabel_.SetVisible(true);
        break;
    case Step::NextLine:
        if (nextLine_ >= source_.WebLines().size())
            return {Flow::Go, Step::NoSpots};
        // lineIndex_ holds on to this line after nextLine_ has moved ahead, so retrying DecodeLine
        // reads the same line again.
        lineIndex_ = nextLine_++;
        break;
    case Step::DecodeLine:
        currentSpotLine_ = DecodeWebLine(source_.WebLines()[lineIndex_]);
        break;
    case Step::AnalyseLine:
        analyser_.AnalyseSpotLine(currentSpotLine_);
        break;
    case Step::RebuildLine:
        // The result replaces the line only when RebuildWebLine has returned, so a retry after a
        // failure there starts from the decoded line again.
        currentSpotLine_ = RebuildWebLine(currentSpotLine_, analyser_.CurrentSpot(), analyser_.ActiveColumns());
        break;
    case Step::RenderLine:
        RenderSpot(currentSpotLine_, analyser_.CurrentSpot(), analyser_.OwnLocator(), BackPanes(panes_));
        break;
    case Step::NoSpots:
        // Every line writes at least its line end, so an untouched "All" tab means an empty page.
        if (panes_.Back(0).CaretAtStart()) {
            const TabSet route = TabRoute(analyser_.CurrentSpot());
            for (int tab = 0; tab < TabCount; ++tab)
                if (route[static_cast<std::size_t>(tab)])
                    panes_.Back(tab).AppendColouredText(NoSpotsNotice, NormalColour);
        }
        break;
    case Step::ResetCaret:
        ResetBackCaret(panes_, TabRoute(analyser_.CurrentSpot()));
        break;
    case Step::Publish:
        panes_.PublishPanes(PublishMode::Refresh);
        break;
    case Step::FinalLabel:
        if (autoRefreshOff_) {
            activityLabel_.SetCaption("Automatic refresh is off");
            activityLabel_.SetVisible(true);
        } else if (!skippedRedraw_) {
            activityLabel_.SetVisible(false); // after a skipped redraw the label keeps the extraction's state
        }
        break;
    }
    return Following(step);
}

// Gives the step after an ordinary finish; the branches, such as from NextLine to NoSpots when the
// lines run out, come from Perform.
WebRefreshCycle::Flow WebRefreshCycle::Following(Step step) {
    switch (step) {
    case Step::EnableTimer:
        return {Flow::Go, Step::Extract};
    case Step::Extract:
        return {Flow::Yield, Step::CheckNothingNew};
    case Step::CheckNothingNew:
        return {Flow::Go, Step::ClearBack};
    case Step::ClearBack:
        return {Flow::Go, Step::FontSize};
    case Step::FontSize:
        return {Flow::Go, Step::Calculating};
    case Step::Calculating:
        return {Flow::Yield, Step::NextLine};
    case Step::NextLine:
        return {Flow::Go, Step::DecodeLine};
    case Step::DecodeLine:
        return {Flow::Go, Step::AnalyseLine};
    case Step::AnalyseLine:
        return {Flow::Go, Step::RebuildLine};
    case Step::RebuildLine:
        return {Flow::Go, Step::RenderLine};
    case Step::RenderLine:
        // Yielding only here keeps one line's steps in one slice, so CurrentSpot() still belongs
        // to the line when it is rendered, unless an error box lets other work in between.
        return {Flow::Yield, Step::NextLine};
    case Step::NoSpots:
        return {Flow::Go, Step::ResetCaret};
    case Step::ResetCaret:
        return {Flow::Yield, Step::Publish};
    case Step::Publish:
        return {Flow::Go, Step::FinalLabel};
    case Step::FinalLabel:
        break;
    }
    return {Flow::Finish};
}

void WebRefreshCycle::Post(Step step) {
    eventLoop_.Post([this, alive = std::weak_ptr<bool>(alive_), generation = generation_, step] {
        if (alive.expired() || generation != generation_ || !running_)
            return;
        Run(step);
    });
}

// Clearing running_ alone would not do: it turns true again with the next refresh, and only the
// raised generation then tells old posted steps apart.
void WebRefreshCycle::Finish() {
    running_ = false;
    ++generation_;
}

} // namespace velkaro
