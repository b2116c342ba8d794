#include "display/web_refresh.h"

#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "display/spot_lines.h"
#include "tests/support/columns.h"
#include "tests/support/spot_log_text.h"

namespace velkaro {
namespace {

using testing::Runs;

const std::string EsLine = Columns({{1, "QX1AA"},
                                    {13, "50313.0"},
                                    {24, "QZ2BB"},
                                    {37, "JN58KH<ES>IM78AB tnx fb"},
                                    {72, "1246"},
                                    {77, "ab"},
                                    {80, "cdefg"}});
const std::string EsShown = EsLine.substr(0, 69) + "  1246 ab cdefg";
const std::string EsColumns = "    MUF= 52MHz@JN03  FOT= 50MHz -> IM86 AZ=216 EL=  3";
const std::string OwnSquareLine =
    Columns({{1, "QX3CC"}, {13, "144300.0"}, {24, "QZ4DD"}, {37, "JO40XY KP20 ms 26 pings"}, {72, "1247"}});
const std::string HfLine =
    Columns({{1, "QX5EE"}, {13, "14025.0"}, {24, "QZ6FF"}, {37, "cq test"}, {72, "1248"}});
constexpr std::chrono::sys_seconds Arrival{std::chrono::seconds(1781440000)};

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

// The page source of a test: answers each fetch with the next page, at once or when told.
struct Cycle {
    Cycle() {
        cycle.OnStage = [this](WebRefreshStage stage, const std::string& failure) {
            stages.push_back(stage);
            lastFailure = failure;
        };
    }
    // Runs a refresh that brings this page.
    void Refresh(WebPage page) {
        next = std::move(page);
        ASSERT_TRUE(cycle.RefreshWebSpots());
        ASSERT_FALSE(cycle.Running());
    }
    void Refresh(const std::vector<std::string>& lines) { Refresh(NewPage(lines)); }
    // Newest first, a minute apart.
    static WebPage NewPage(const std::vector<std::string>& lines) {
        WebPage page{WebPage::Outcome::New, {}, {}, {}};
        for (const std::string& line : lines)
            page.Lines.push_back({line, Arrival - std::chrono::minutes(page.Lines.size())});
        return page;
    }

    SpotLog log;
    SpotAnalyser analyser{WebColumns, "JO40AA"};
    WebPage next;
    bool hold = false;
    std::function<void(WebPage)> held;
    int fetches = 0;
    int cancels = 0;
    std::vector<WebRefreshStage> stages;
    std::string lastFailure;
    WebRefreshCycle cycle{log, analyser,
                          [this](std::function<void(WebPage)> done) {
                              ++fetches;
                              if (hold)
                                  held = std::move(done);
                              else
                                  done(next);
                          },
                          [this] {
                              ++cancels;
                              held = nullptr;
                          }};
};

TEST(WebRefresh, DrawsEveryPageLineInPageOrderWithItsColoursIntoTheRoutedTabs) {
    Cycle c;
    c.log.AddNewest(NoticeLine("old page", {true, true, true, true}));
    c.Refresh({"  " + Encoded(EsLine) + "  ", OwnSquareLine, HfLine, ""});

    const std::string ownSquareShown = OwnSquareLine.substr(0, 69) + "  1247  ";
    const std::string hfShown = HfLine.substr(0, 69) + "  1248  ";
    // A blank page line is shown like a spot.
    EXPECT_EQ(TabText(c.log, 0),
              EsShown + EsColumns + "\n" + ownSquareShown + "\n" + hfShown + "\n" + "    \n");
    EXPECT_EQ(TabText(c.log, 1), EsShown + EsColumns + "\n" + ownSquareShown + "\n");
    EXPECT_EQ(TabText(c.log, 2), ownSquareShown + "\n");
    EXPECT_EQ(TabText(c.log, 3), EsShown + EsColumns + "\n");
    EXPECT_EQ(Runs(c.log.Line(2, 0)), (std::vector<Piece>{{ownSquareShown.substr(0, 36), NormalColour},
                                                          {"JO40", HighlightColour},
                                                          {ownSquareShown.substr(40), NormalColour}}));
    // Each line keeps the time it was spotted.
    EXPECT_EQ(c.log.Line(0, 0).ArrivalUtc, Arrival);
    EXPECT_EQ(c.log.Line(0, 2).ArrivalUtc, Arrival - std::chrono::minutes(2));
    EXPECT_EQ(c.log.Line(0, 0).Record().Spotter, "QX1AA");
    EXPECT_EQ(c.stages, (std::vector<WebRefreshStage>{WebRefreshStage::Downloading,
                                                      WebRefreshStage::Calculating, WebRefreshStage::Drawn}));
}

TEST(WebRefresh, APageThatBringsNothingNewLeavesTheTabsAsTheyAre) {
    const struct {
        WebPage Page;
        WebRefreshStage Stage;
        std::string Failure;
    } cases[] = {
        {{WebPage::Outcome::Unchanged, {}, {}, {}}, WebRefreshStage::Unchanged, ""},
        {{WebPage::Outcome::Failed, {}, "the node refused", {}}, WebRefreshStage::Failed, "the node refused"},
        {{WebPage::Outcome::HttpError, {}, "HTTP 404 Not Found", {}},
         WebRefreshStage::HttpError,
         "HTTP 404 Not Found"},
        {{WebPage::Outcome::NotASpotList, {}, "no JSON", {}}, WebRefreshStage::NotASpotList, "no JSON"},
    };
    for (const auto& test : cases) {
        Cycle c;
        c.Refresh({EsLine});
        const std::string shown = TabText(c.log, 0);
        c.Refresh(test.Page);
        EXPECT_EQ(TabText(c.log, 0), shown);
        EXPECT_EQ(c.stages.back(), test.Stage);
        EXPECT_EQ(c.lastFailure, test.Failure);
    }
}

TEST(WebRefresh, AServerErrorPageReplacesTheTabsWithTheNotice) {
    Cycle c;
    c.Refresh({EsLine});
    c.Refresh(WebPage{WebPage::Outcome::ServerDown, {}, {}, {}});
    for (int tab = 0; tab < TabCount; ++tab)
        EXPECT_EQ(TabText(c.log, tab), std::string(WebServerDownNotice) + "\n") << tab;
    EXPECT_EQ(c.stages.back(), WebRefreshStage::ServerDown);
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
        c.Refresh({test.LastLine});
        c.Refresh(std::vector<std::string>{});
        for (int tab = 0; tab < TabCount; ++tab) {
            const auto t = static_cast<std::size_t>(tab);
            EXPECT_EQ(TabText(c.log, tab), test.Tabs[t] ? std::string(NoSpotsNotice) + "\n" : "")
                << test.LastLine << " tab " << tab;
        }
    }
}

TEST(WebRefresh, EverySixtiethTickRefreshes) {
    Cycle c;
    for (int tick = 1; tick < 60; ++tick)
        c.cycle.TimerTick();
    EXPECT_EQ(c.cycle.RefreshTickCount(), 59);
    EXPECT_EQ(c.fetches, 0);
    c.cycle.TimerTick();
    EXPECT_EQ(c.cycle.RefreshTickCount(), 0);
    EXPECT_EQ(c.fetches, 1);

    // A count set to 60 refreshes at the next tick.
    c.cycle.SetRefreshTickCount(60);
    c.cycle.TimerTick();
    EXPECT_EQ(c.fetches, 2);
}

TEST(WebRefresh, TheIntervalSetsThePaceOfTimedRefreshes) {
    Cycle c;
    c.cycle.SetRefreshInterval(std::chrono::seconds(10));
    for (int tick = 1; tick < 10; ++tick)
        c.cycle.TimerTick();
    EXPECT_EQ(c.fetches, 0);
    EXPECT_EQ(c.cycle.NextRefreshIn(), std::chrono::seconds(1));
    c.cycle.TimerTick();
    EXPECT_EQ(c.fetches, 1);
    EXPECT_EQ(c.cycle.NextRefreshIn(), std::chrono::seconds(10));
}

// A server that answers 429 or 503 with Retry-After is left alone for that long: the timed
// refresh waits for the end of it, and a click meanwhile starts nothing. A wait shorter than
// the interval changes nothing.
TEST(WebRefresh, TheServersWaitHoldsBackEveryRefreshUntilItHasPassed) {
    const struct {
        std::chrono::seconds Wait;
        int TicksToNextFetch;
    } cases[] = {
        {std::chrono::seconds(150), 150}, {std::chrono::seconds(5), 60}, {std::chrono::seconds(0), 60}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Wait.count());
        Cycle c;
        c.Refresh(WebPage{WebPage::Outcome::HttpError, {}, "HTTP 429 Too Many Requests", test.Wait});
        EXPECT_EQ(c.stages.back(), WebRefreshStage::HttpError);
        EXPECT_EQ(c.cycle.NextRefreshIn(), std::chrono::seconds(test.TicksToNextFetch));
        EXPECT_EQ(c.cycle.RefreshWebSpots(), test.Wait < std::chrono::seconds(1));
        const int fetches = c.fetches;
        for (int tick = 1; tick < test.TicksToNextFetch; ++tick)
            c.cycle.TimerTick();
        EXPECT_EQ(c.fetches, fetches);
        c.cycle.TimerTick();
        EXPECT_EQ(c.fetches, fetches + 1);
    }

    // Stopping the source ends the wait: the next start asks at once.
    Cycle c;
    c.Refresh(
        WebPage{WebPage::Outcome::HttpError, {}, "HTTP 503 Service Unavailable", std::chrono::seconds(600)});
    EXPECT_FALSE(c.cycle.RefreshWebSpots());
    c.cycle.Stop();
    EXPECT_TRUE(c.cycle.RefreshWebSpots());
}

// A feed that asks for 10 s between requests gets them however often the user clicks: a click
// too soon after a fetch comes when the 10 s have passed, once however many clicks there were.
TEST(WebRefresh, AClickTooSoonAfterAFetchComesWhenTheFeedsGapHasPassed) {
    Cycle c;
    c.cycle.SetMinimumGap(std::chrono::seconds(10));
    c.Refresh({HfLine});
    for (int tick = 1; tick <= 4; ++tick)
        c.cycle.TimerTick();
    EXPECT_FALSE(c.cycle.RefreshWebSpots());
    EXPECT_FALSE(c.cycle.RefreshWebSpots());
    for (int tick = 5; tick < 10; ++tick)
        c.cycle.TimerTick();
    EXPECT_EQ(c.fetches, 1);
    c.cycle.TimerTick();
    EXPECT_EQ(c.fetches, 2);
    EXPECT_EQ(c.cycle.RefreshTickCount(), 0); // the timed refresh counts from this one
    for (int tick = 1; tick <= 30; ++tick)
        c.cycle.TimerTick();
    EXPECT_EQ(c.fetches, 2);

    // Once the gap has passed a click asks at once; stopping the source forgets a waiting click.
    EXPECT_TRUE(c.cycle.RefreshWebSpots());
    EXPECT_FALSE(c.cycle.RefreshWebSpots());
    c.cycle.Stop();
    for (int tick = 1; tick <= 20; ++tick) // still short of the timed refresh
        c.cycle.TimerTick();
    EXPECT_EQ(c.fetches, 3);
}

TEST(WebRefresh, ARefreshAskedForWhileOneRunsIsDropped) {
    Cycle c;
    c.hold = true;
    c.next = Cycle::NewPage({EsLine});
    ASSERT_TRUE(c.cycle.RefreshWebSpots());
    EXPECT_FALSE(c.cycle.RefreshWebSpots());
    c.cycle.SetRefreshTickCount(59);
    c.cycle.TimerTick(); // the timed one too, and the count still starts over
    EXPECT_EQ(c.cycle.RefreshTickCount(), 0);
    EXPECT_EQ(c.fetches, 1);

    std::exchange(c.held, nullptr)(c.next);
    EXPECT_FALSE(c.cycle.Running());
    EXPECT_EQ(TabText(c.log, 0), EsShown + EsColumns + "\n"); // drawn once
    c.hold = false;
    c.Refresh({HfLine});
    EXPECT_EQ(c.fetches, 2);
}

TEST(WebRefresh, AStoppedRefreshCancelsItsFetchAndIgnoresWhatStillComes) {
    Cycle c;
    c.hold = true;
    ASSERT_TRUE(c.cycle.RefreshWebSpots());
    auto late = c.held;
    c.cycle.Stop();
    EXPECT_FALSE(c.cycle.Running());
    EXPECT_EQ(c.cancels, 1);
    late(Cycle::NewPage({EsLine}));
    EXPECT_EQ(c.log.LineCount(0), 0U);
    c.hold = false;
    c.Refresh({EsLine});
    EXPECT_EQ(c.log.LineCount(0), 1U);
}

} // namespace
} // namespace velkaro
