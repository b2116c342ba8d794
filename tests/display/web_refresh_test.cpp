/*
 * A refresh takes page lines from a source, clears the back panes, draws one spot per event-loop
 * step and publishes all tabs together at the end, so the old page stays visible meanwhile. The
 * fakes let a test hold back the end of an extraction, make an extraction or a pane write fail,
 * and answer the error box. Drawing waits in the queued loop until the test runs it. The
 * analyser's last spot, the source's last lines and the tick count carry over from one refresh to
 * the next, and several tests build on that.
 */
#include "display/web_refresh.h"

#include <utility>
#include <stdexcept>

#include <gtest/gtest.h>

#include "tests/support/columns.h"

#include "display/memory_label.h"
#include "display/memory_tab_panes.h"
#include "display/memory_tick_timer.h"
#include "tests/support/queued_event_loop.h"
#include "tests/support/scripted_presenter.h"

namespace velkaro {
namespace {

// Positions count from 1, so the text at 37 starts at offset 36.
const std::string EsLine = Columns({{1, "QX1AA"}, {13, "50313.0"}, {24, "QZ2BB"}, {37, "JN58KH<ES>IM78AB tnx fb"},
                                    {72, "1246"}, {77, "ab"}, {80, "cdefg"}});
// A shown line is made of the first 69 characters, two blanks, the time, and one blank before each
// of the last two fields.
const std::string EsShown = EsLine.substr(0, 69) + "  1246 ab cdefg";
const std::string EsColumns = "    MUF= 52MHz@JN03  FOT= 50MHz -> IM86 AZ=216 EL=  3";
const std::string OwnSquareLine =
    Columns({{1, "QX3CC"}, {13, "144300.0"}, {24, "QZ4DD"}, {37, "JO40XY KP20 ms 26 pings"}, {72, "1247"}});
const std::string HfLine = Columns({{1, "QX5EE"}, {13, "14025.0"}, {24, "QZ6FF"}, {37, "cq test"}, {72, "1248"}});

// Lines as the page carries them: entities within the columns shift them.
std::string Encoded(std::string line) {
    // Each replacement removes the character searched for, so searching from the start again comes
    // to an end. An entity makes the line three characters longer, which is why the page line must
    // be decoded before it is cut into columns.
    for (auto p = line.find('<'); p != std::string::npos; p = line.find('<'))
        line.replace(p, 1, "&lt;");
    for (auto p = line.find('>'); p != std::string::npos; p = line.find('>'))
        line.replace(p, 1, "&gt;");
    return line;
}

// Tests set the "next" values, and a successful extraction copies them to the "web" values that
// the cycle reads. Without an extraction the web values stay as they were.
class FakeWebSource : public WebSpotSource {
public:
    void ExtractWebSpotLines(std::function<void()> done) override {
        // Counted before the failure, so a retried extraction counts twice. A failing one leaves
        // the web values alone and does not call done.
        ++extractions;
        if (failuresLeft > 0) {
            --failuresLeft;
            throw std::runtime_error("page source failed");
        }
        webLines = nextLines;
        webNothingNew = nextNothingNew;
        if (holdDone)
            heldDone = std::move(done);
        else
            done();
    }
    void CancelExtraction() override {
        ++cancels;
        heldDone = nullptr;
    }
    bool WebNothingNew() const override { return webNothingNew; }
    const std::vector<std::string>& WebLines() const override { return webLines; }

    std::vector<std::string> nextLines;
    bool nextNothingNew = false;
    bool holdDone = false;
    std::function<void()> heldDone;
    int failuresLeft = 0;
    int extractions = 0;
    int cancels = 0;
    std::vector<std::string> webLines;
    bool webNothingNew = true;
};

class FakeSetup : public SetupDialogOpener {
public:
    void OpenSetupDialog() override { ++opened; }
    int opened = 0;
};

// A back pane that fails once when asked to write a given text.
class FailingPane : public MemoryPane {
public:
    void AppendColouredText(std::string_view text, Colour colour) override {
        // An empty failOn has to be ruled out, since any text starts with the empty string. The
        // throw comes before the write, so the failed piece leaves nothing in this pane.
        if (!failOn.empty() && text.starts_with(failOn) && failuresLeft > 0) {
            --failuresLeft;
            throw std::runtime_error("pane is out of memory");
        }
        MemoryPane::AppendColouredText(text, colour);
    }
    std::string failOn;
    int failuresLeft = 0;
};

class FailingTabPanes : public TabPanes {
public:
    MemoryPane& Shown(int tab) override { return shown[static_cast<std::size_t>(tab)]; }
    FailingPane& Back(int tab) override { return back[static_cast<std::size_t>(tab)]; }
    // The mode makes no difference here: every tab is copied whole, and the count tells how often
    // a page became visible.
    void PublishPanes(PublishMode) override {
        for (int tab = 0; tab < TabCount; ++tab)
            Shown(tab).CopyContentFrom(Back(tab));
        ++publishCount;
    }
    std::array<MemoryPane, TabCount> shown;
    std::array<FailingPane, TabCount> back;
    int publishCount = 0;
};

struct Cycle {
    Cycle() { analyser.SelectColumnTable("WEBCLUSTER"); }
    // Runs a refresh to its end.
    void Refresh() {
        ASSERT_TRUE(cycle.RefreshWebSpots());
        loop.RunAll();
        ASSERT_FALSE(cycle.Running());
    }

    FailingTabPanes panes;
    SpotAnalyser analyser{WebColumns, "JO40AA"};
    MemoryLabel label;
    ScriptedPresenter presenter;
    FakeWebSource source;
    MemoryTickTimer timer;
    QueuedEventLoop loop;
    // Declared last because it is handed the members above, which also means that it is destroyed
    // before them.
    WebRefreshCycle cycle{panes, analyser, label, presenter, source, timer, loop};
};

TEST(WebRefresh, DrawsEveryPageLineInPageOrderWithItsColoursIntoTheRoutedTabs) {
    Cycle c;
    c.panes.shown[0].AppendColouredText("old page\r\n", NormalColour);
    c.panes.back[0].AppendColouredText("old page\r\n", NormalColour);
    c.source.nextLines = {"  " + Encoded(EsLine) + "  ", OwnSquareLine, HfLine, ""};

    ASSERT_TRUE(c.cycle.RefreshWebSpots());
    EXPECT_TRUE(c.timer.Enabled());
    // Composed in slices from the event loop, one spot each; the shown panes keep the old
    // page until all of the new one is written.
    ASSERT_TRUE(c.loop.RunOne());
    EXPECT_EQ(c.panes.back[0].Text(), "");
    EXPECT_EQ(c.label.Caption(), "CALCULATING");
    EXPECT_TRUE(c.label.Visible());
    ASSERT_TRUE(c.loop.RunOne());
    EXPECT_EQ(c.panes.back[0].Text(), EsShown + EsColumns + "\r\n");
    EXPECT_EQ(c.panes.shown[0].Text(), "old page\r\n");
    c.loop.RunAll();
    EXPECT_FALSE(c.cycle.Running());

    const std::string ownSquareShown = OwnSquareLine.substr(0, 69) + "  1247  ";
    const std::string hfShown = HfLine.substr(0, 69) + "  1248  ";
    // Lines keep the page's order from top to bottom, unlike live spots. The blank line shrinks to
    // its separators, 2 + 1 + 1 blanks, and reaches the first tab alone.
    EXPECT_EQ(c.panes.shown[0].Text(), EsShown + EsColumns + "\r\n" + ownSquareShown + "\r\n" + hfShown + "\r\n" +
                                           "    \r\n"); // a blank page line is shown like a spot
    EXPECT_EQ(c.panes.shown[1].Text(), EsShown + EsColumns + "\r\n" + ownSquareShown + "\r\n");
    EXPECT_EQ(c.panes.shown[2].Text(), ownSquareShown + "\r\n");
    EXPECT_EQ(c.panes.shown[3].Text(), EsShown + EsColumns + "\r\n");
    // JO40 is the own square. With it highlighted, ms keeps its blanks and is not bracketed, and
    // the line end joins the last run because both have the normal colour.
    EXPECT_EQ(c.panes.shown[2].Runs(), (std::vector<Piece>{{ownSquareShown.substr(0, 36), NormalColour},
                                                          {"JO40", HighlightColour},
                                                          {ownSquareShown.substr(40) + "\r\n", NormalColour}}));
    EXPECT_EQ(c.panes.publishCount, 1);
    for (int tab = 0; tab < TabCount; ++tab) {
        EXPECT_EQ(c.panes.shown[static_cast<std::size_t>(tab)].FontSize(), WebFontSize);
        EXPECT_EQ(c.panes.back[static_cast<std::size_t>(tab)].FontSize(), WebFontSize);
    }
    EXPECT_FALSE(c.label.Visible());
    EXPECT_TRUE(c.presenter.Shown.empty());
}

TEST(WebRefresh, NothingNewLeavesEveryPaneAndTheLabelAsTheExtractionLeftThem) {
    Cycle c;
    c.source.nextLines = {EsLine};
    c.Refresh();
    const std::string shown = c.panes.shown[0].Text();

    c.source.nextNothingNew = true;
    // Plays the part of a caption set by the extraction; a refresh with nothing new must not
    // replace it with CALCULATING.
    c.label.SetCaption("OFFLINE !");
    c.label.SetVisible(true);
    c.Refresh();
    EXPECT_EQ(c.panes.publishCount, 1);
    EXPECT_EQ(c.panes.shown[0].Text(), shown);
    EXPECT_EQ(c.panes.back[0].Text(), shown);
    EXPECT_EQ(c.label.Captions().back(), "OFFLINE !");
    EXPECT_TRUE(c.label.Visible());
}

TEST(WebRefresh, AnEmptyPageShowsTheNoticeInTheTabsOfTheLastAnalysedSpot) {
    const struct {
        std::string LastLine;
        TabSet Tabs;
    } cases[] = {
        {OwnSquareLine, {true, true, true, false}},
        {EsLine, {true, true, false, true}},
        {HfLine, {true, false, false, false}},
    };
    for (const auto& test : cases) {
        Cycle c;
        // This refresh leaves its last spot in the analyser, and the empty page that follows is
        // routed by it: 144.3 MHz selects tabs 0, 1 and 2, 14.025 MHz tab 0 alone. The other tabs
        // come out empty and do not keep their old lines.
        c.source.nextLines = {test.LastLine};
        c.Refresh();
        c.source.nextLines = {};
        c.Refresh();
        for (int tab = 0; tab < TabCount; ++tab) {
            const auto t = static_cast<std::size_t>(tab);
            EXPECT_EQ(c.panes.shown[t].Text(), test.Tabs[t] ? std::string(NoSpotsNotice) : "")
                << test.LastLine << " tab " << tab;
        }
        EXPECT_EQ(c.panes.publishCount, 2);
    }
}

TEST(WebRefresh, WithAutomaticRefreshOffTheLastPageIsRedrawnWithoutFetching) {
    Cycle c;
    c.source.nextLines = {EsLine};
    c.Refresh();
    c.cycle.SetAutoRefreshOff();
    // Emptied so that the text checked below has to come from the redraw.
    c.panes.shown[0].Clear();

    c.Refresh();
    EXPECT_EQ(c.source.extractions, 1);
    EXPECT_EQ(c.panes.shown[0].Text(), EsShown + EsColumns + "\r\n");
    EXPECT_EQ(c.label.Caption(), "Automatic refresh is off");
    EXPECT_TRUE(c.label.Visible());

    // With nothing new the panes stay as they are, and the notice still shows.
    c.source.webNothingNew = true;
    c.panes.shown[0].Clear();
    c.label.SetVisible(false);
    c.Refresh();
    EXPECT_EQ(c.source.extractions, 1);
    EXPECT_EQ(c.panes.shown[0].Text(), "");
    EXPECT_EQ(c.label.Caption(), "Automatic refresh is off");
    EXPECT_TRUE(c.label.Visible());
}

TEST(WebRefresh, EverySixtiethTickRefreshes) {
    Cycle c;
    for (int tick = 1; tick < 60; ++tick)
        c.cycle.TimerTick();
    EXPECT_EQ(c.cycle.RefreshTickCount(), 59);
    EXPECT_EQ(c.source.extractions, 0);
    c.cycle.TimerTick();
    EXPECT_EQ(c.cycle.RefreshTickCount(), 0);
    EXPECT_EQ(c.source.extractions, 1);
    // The first refresh has to finish here, or the next one would be dropped.
    c.loop.RunAll();

    // Saving the setup sets the count so that the next tick refreshes.
    c.cycle.SetRefreshTickCount(60);
    // The count stands at 60 before this tick, one more than ordinary ticking reaches, and the
    // tick must still refresh.
    c.cycle.TimerTick();
    EXPECT_EQ(c.source.extractions, 2);
}

TEST(WebRefresh, ARefreshAskedForWhileOneRunsIsDropped) {
    Cycle c;
    // Holding the callback back keeps the refresh running, so the requests below meet it halfway.
    c.source.holdDone = true;
    c.source.nextLines = {EsLine};
    ASSERT_TRUE(c.cycle.RefreshWebSpots());
    EXPECT_FALSE(c.cycle.RefreshWebSpots());
    c.cycle.SetRefreshTickCount(59);
    c.cycle.TimerTick(); // the timed one too, and the count still starts over
    EXPECT_EQ(c.cycle.RefreshTickCount(), 0);
    EXPECT_EQ(c.source.extractions, 1);

    std::exchange(c.source.heldDone, nullptr)();
    c.loop.RunAll();
    EXPECT_FALSE(c.cycle.Running());
    EXPECT_EQ(c.panes.shown[0].Text(), EsShown + EsColumns + "\r\n"); // written once
    EXPECT_EQ(c.panes.publishCount, 1);

    c.source.holdDone = false;
    c.Refresh();
    EXPECT_EQ(c.source.extractions, 2);
}

TEST(WebRefresh, StoppingAbandonsTheRunningRefresh) {
    Cycle c;
    c.source.nextLines = {EsLine, HfLine};
    ASSERT_TRUE(c.cycle.RefreshWebSpots());
    // Two steps clear the panes and draw the Es spot; the HF spot is still to come.
    c.loop.RunOne();
    c.loop.RunOne();
    c.cycle.Stop();
    EXPECT_FALSE(c.cycle.Running());
    EXPECT_EQ(c.source.cancels, 1);
    // Steps left in the queue may still be run, but they must draw and publish nothing.
    c.loop.RunAll();
    EXPECT_EQ(c.panes.back[0].Text(), EsShown + EsColumns + "\r\n");
    EXPECT_EQ(c.panes.publishCount, 0);
    c.Refresh();
    EXPECT_EQ(c.panes.publishCount, 1);
}

TEST(WebRefresh, TheStatusLineRefreshesInWebModeAndOtherwiseLeadsToTheSetup) {
    {
        Cycle c;
        FakeSetup setup;
        std::string mode = "webcluster";
        // A click refreshes at once without disturbing the count of the timed refresh. The mode is
        // recognised in either case and keeps its spelling.
        c.cycle.SetRefreshTickCount(12);
        c.cycle.StatusLabelClicked(mode, false, setup);
        EXPECT_TRUE(c.timer.Enabled());
        EXPECT_EQ(c.source.extractions, 1);
        EXPECT_EQ(c.cycle.RefreshTickCount(), 12);
        EXPECT_EQ(setup.opened, 0);
        EXPECT_EQ(mode, "webcluster");
    }
    {
        // Clicked during a refresh: the timer goes on, the refresh is not started again.
        Cycle c;
        FakeSetup setup;
        std::string mode = "WEBCLUSTER";
        c.source.holdDone = true;
        c.cycle.RefreshWebSpots();
        c.timer.SetEnabled(false);
        c.cycle.StatusLabelClicked(mode, false, setup);
        EXPECT_TRUE(c.timer.Enabled());
        EXPECT_EQ(c.source.extractions, 1);
    }
    // Both modes end up as TELNETCLUSTER. The setup opens when there is no connection, and neither
    // the source nor the timer is started.
    const struct {
        std::string Mode;
        bool Connected;
        int SetupOpened;
    } cases[] = {{"TELNETCLUSTER", false, 1}, {"TELNETCLUSTER", true, 0}, {"FILE", false, 1}, {"FILE", true, 0}};
    for (const auto& test : cases) {
        Cycle c;
        FakeSetup setup;
        std::string mode = test.Mode;
        c.cycle.StatusLabelClicked(mode, test.Connected, setup);
        EXPECT_EQ(mode, "TELNETCLUSTER");
        EXPECT_EQ(setup.opened, test.SetupOpened) << test.Mode << test.Connected;
        EXPECT_EQ(c.source.extractions, 0);
        EXPECT_FALSE(c.timer.Enabled());
    }
}

TEST(WebRefresh, AFailureAsksAbortRetryIgnoreAndRetryRepeatsOnlyTheFailingStep) {
    Cycle c;
    c.source.nextLines = {EsLine, HfLine};
    // The HF line goes to tab 0 alone and fails before anything of it is written. After Retry the
    // Es line drawn earlier must still appear once, and the source must have been asked once.
    c.panes.back[0].failOn = HfLine.substr(0, 10);
    c.panes.back[0].failuresLeft = 1;
    c.presenter.Answer(MessageAnswer::Retry);
    c.Refresh();

    ASSERT_EQ(c.presenter.Shown.size(), 1U);
    const Message& box = c.presenter.Shown[0];
    EXPECT_EQ(box.Text, "pane is out of memory");
    EXPECT_EQ(box.Title, "Error");
    EXPECT_EQ(box.Icon, MessageIcon::Critical);
    EXPECT_EQ(box.Buttons, MessageButtons::AbortRetryIgnore);
    EXPECT_EQ(c.source.extractions, 1);
    EXPECT_EQ(c.panes.shown[0].Text(), EsShown + EsColumns + "\r\n" + HfLine.substr(0, 69) + "  1248  \r\n");
    EXPECT_EQ(c.panes.publishCount, 1);
}

TEST(WebRefresh, IgnoreGoesOnAfterTheFailingStepAndAbortEndsTheRefreshThere) {
    {
        Cycle c;
        c.source.nextLines = {EsLine, HfLine};
        // Tab 0 is written before the others, so a failure there also keeps the line out of tabs 1
        // and 3.
        c.panes.back[0].failOn = EsLine.substr(0, 10);
        c.panes.back[0].failuresLeft = 1;
        c.presenter.Answer(MessageAnswer::Ignore);
        c.Refresh();
        // The failed spot's line is left out in every tab; the next spot follows.
        EXPECT_EQ(c.panes.shown[0].Text(), HfLine.substr(0, 69) + "  1248  \r\n");
        EXPECT_EQ(c.panes.shown[1].Text(), "");
        EXPECT_EQ(c.panes.shown[3].Text(), "");
        EXPECT_EQ(c.panes.publishCount, 1);
        EXPECT_FALSE(c.label.Visible());
    }
    {
        Cycle c;
        c.panes.shown[0].AppendColouredText("old page\r\n", NormalColour);
        c.source.nextLines = {EsLine, HfLine};
        c.panes.back[0].failOn = EsLine.substr(0, 10);
        c.panes.back[0].failuresLeft = 1;
        c.presenter.Answer(MessageAnswer::Abort);
        c.Refresh();
        // Abort ends the refresh before publishing, so the old page stays shown, and the label
        // keeps the caption set at the start.
        EXPECT_EQ(c.panes.shown[0].Text(), "old page\r\n");
        EXPECT_EQ(c.panes.publishCount, 0);
        EXPECT_EQ(c.panes.back[0].Text(), "");
        EXPECT_EQ(c.label.Caption(), "CALCULATING");
    }
}

TEST(WebRefresh, AFailingExtractionIsRetriedOrIgnored) {
    {
        Cycle c;
        c.source.failuresLeft = 1;
        c.source.nextLines = {EsLine};
        c.presenter.Answer(MessageAnswer::Retry);
        c.Refresh();
        EXPECT_EQ(c.source.extractions, 2);
        EXPECT_EQ(c.panes.shown[0].Text(), EsShown + EsColumns + "\r\n");
    }
    {
        // Ignored: the refresh goes on with what the source held before.
        Cycle c;
        // This refresh fills the web values. The failing extraction later leaves them untouched,
        // so the same page is drawn and published a second time.
        c.source.nextLines = {EsLine};
        c.Refresh();
        c.source.failuresLeft = 1;
        c.presenter.Answer(MessageAnswer::Ignore);
        c.panes.shown[0].Clear();
        c.Refresh();
        EXPECT_EQ(c.source.extractions, 2);
        EXPECT_EQ(c.panes.shown[0].Text(), EsShown + EsColumns + "\r\n");
        EXPECT_EQ(c.panes.publishCount, 2);
    }
}

TEST(WebRefresh, StoppedWhileItsErrorBoxIsOpenTheRefreshDoesNothingMore) {
    Cycle c;
    c.source.nextLines = {EsLine};
    c.panes.back[0].failOn = EsLine.substr(0, 10);
    c.panes.back[0].failuresLeft = 1;
    c.presenter.Answer(MessageAnswer::Ignore);
    bool firstBox = true;
    c.presenter.WhileShown = [&](const Message&) {
        // Limits the interruption to the first box. The new refresh is already under way when
        // Ignore is returned to the stopped one, which must not carry on: a single HF line and a
        // single publish prove that it did not.
        if (!std::exchange(firstBox, false))
            return;
        c.cycle.Stop();
        c.source.nextLines = {HfLine};
        c.cycle.RefreshWebSpots(); // a new refresh starts from the box's own event loop
    };
    ASSERT_TRUE(c.cycle.RefreshWebSpots());
    c.loop.RunAll();
    EXPECT_EQ(c.panes.shown[0].Text(), HfLine.substr(0, 69) + "  1248  \r\n");
    EXPECT_EQ(c.panes.publishCount, 1);
}

TEST(WebRefresh, PendingStepsOfADestroyedCycleDoNotRun) {
    Cycle c;
    c.source.nextLines = {EsLine};
    // A loop of its own that outlives the cycle, so the queued step is still there once the cycle
    // is gone.
    QueuedEventLoop loop;
    {
        WebRefreshCycle gone(c.panes, c.analyser, c.label, c.presenter, c.source, c.timer, loop);
        ASSERT_TRUE(gone.RefreshWebSpots());
        ASSERT_TRUE(loop.Pending());
    }
    // The count shows that the step was taken from the queue and run; it has to notice that its
    // cycle no longer exists and leave the panes alone.
    EXPECT_GT(loop.RunAll(), 0);
    EXPECT_EQ(c.panes.back[0].Text(), "");
    EXPECT_EQ(c.panes.publishCount, 0);
}

} // namespace
} // namespace velkaro
