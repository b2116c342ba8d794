#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/event_guard.h"

#include "tests/support/columns.h"

#include "display/memory_label.h"
#include "display/memory_tab_panes.h"
#include "display/web_refresh.h"
#include "sources/qt_event_loop.h"
#include "sources/refresh_timer.h"
#include "sources/web_cluster_page.h"
#include "tests/support/http_test_server.h"
#include "tests/support/scripted_presenter.h"

// The web source as a whole: page fetch, extraction and refresh cycle against a local server.
namespace velkaro {
namespace {

using testing::WaitForEvent;

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

const QString PagePath = "/DxSpots.aspx";

// The lines of fixtures/web/spots.html as the panes show them.
const std::string EsShown = Columns({{1, "QX1AA"}, {13, "50313.0"}, {24, "QZ2BB"}, {37, "JN58KH<ES>IM78AB tnx fb"},
                                     {70, "  1246 ab cdefg"}}) +
                            "    MUF= 52MHz@JN03  FOT= 50MHz -> IM86 AZ=216 EL=  3\r\n";
const std::string OwnSquareShown =
    Columns({{1, "QX3CC"}, {13, "144300.0"}, {24, "QZ4DD"}, {37, "JO40XY KP20 ms 26 pings"}, {70, "  1247  "}}) + "\r\n";
const std::string HfShown =
    Columns({{1, "QX5EE"}, {13, "14025.0"}, {24, "QZ6FF"}, {37, "cq test \"59\" & up"}, {70, "  1248  "}}) + "\r\n";
const std::string BlankShown = "    \r\n";

struct WebSource {
    explicit WebSource(QUrl url, std::chrono::milliseconds timeout = PageFetcher::DefaultTransferTimeout)
        : fetcher(label, presenter, timeout), page(fetcher, std::move(url), panes, label) {
        analyser.SelectColumnTable("WEBCLUSTER");
    }
    explicit WebSource(const HttpTestServer& server) : WebSource(server.Url(PagePath + "?count=200&range=3")) {}

    void Refresh() {
        ASSERT_TRUE(cycle.RefreshWebSpots());
        ASSERT_TRUE(WaitForEvent([&] { return !cycle.Running(); }));
    }
    std::string Shown(int tab) { return panes.Shown(tab).Text(); }

    MemoryTabPanes panes;
    SpotAnalyser analyser{WebColumns, "JO40AA"};
    MemoryLabel label;
    ScriptedPresenter presenter;
    RefreshTimer timer;
    QtEventLoop eventLoop;
    PageFetcher fetcher;
    WebClusterPage page;
    WebRefreshCycle cycle{panes, analyser, label, presenter, page, timer, eventLoop};
};

TEST(WebClusterRefresh, ShowsThePagesSpotLinesInPageOrderWithTheirColours) {
    HttpTestServer server;
    server.Serve(PagePath, HttpResponse::Page(FixtureBytes("web/spots.html")));
    WebSource web(server);
    web.label.SetVisible(true);
    web.Refresh();

    EXPECT_EQ(web.Shown(0), EsShown + OwnSquareShown + HfShown + BlankShown);
    EXPECT_EQ(web.Shown(1), EsShown + OwnSquareShown);
    EXPECT_EQ(web.Shown(2), OwnSquareShown);
    EXPECT_EQ(web.Shown(3), EsShown);
    EXPECT_EQ(web.panes.Shown(2).Runs(),
              (std::vector<Piece>{{OwnSquareShown.substr(0, 36), NormalColour},
                                  {"JO40", HighlightColour},
                                  {OwnSquareShown.substr(40), NormalColour}}));
    EXPECT_TRUE(web.timer.Enabled());
    EXPECT_FALSE(web.label.Visible());
    EXPECT_THAT(web.label.Captions(), Contains("DOWNLOADING"));
    EXPECT_THAT(web.label.Captions(), Contains("CALCULATING"));
    EXPECT_FALSE(web.page.WebNothingNew());
    EXPECT_EQ(server.Requests().size(), 1U);
}

TEST(WebClusterRefresh, TheSamePageAgainDrawsNothingAndHidesTheLabel) {
    HttpTestServer server;
    server.Serve(PagePath, HttpResponse::Page(FixtureBytes("web/spots.html")));
    WebSource web(server);
    web.Refresh();
    const std::string shown = web.Shown(0);

    web.label.SetVisible(true);
    web.Refresh();
    EXPECT_EQ(server.Requests().size(), 2U);
    EXPECT_TRUE(web.page.WebNothingNew());
    EXPECT_EQ(web.panes.PublishCount(), 1);
    EXPECT_EQ(web.Shown(0), shown);
    EXPECT_FALSE(web.label.Visible());

    // Forgetting the last page lets the same page through again.
    web.page.ForgetLastWebPage();
    web.Refresh();
    EXPECT_EQ(web.panes.PublishCount(), 2);
}

TEST(WebClusterRefresh, AnErrorPageShowsTheNoticeInTheShownPanesOnly) {
    const struct {
        std::string Name;
        HttpResponse Response;
    } cases[] = {
        {"500 page", HttpResponse::Page(FixtureBytes("web/server_error.html"), 500)},
        {"network error", HttpResponse::Page("<html><title>Network Error</title></html>")},
        {"runtime error", HttpResponse::Page("<h2> <i>Runtime Error</i> </h2>")},
    };
    for (const auto& c : cases) {
        HttpTestServer server;
        server.Serve(PagePath, HttpResponse::Page(FixtureBytes("web/spots.html")));
        WebSource web(server);
        web.Refresh();

        server.Serve(PagePath, c.Response);
        web.Refresh();
        for (int tab = 0; tab < TabCount; ++tab)
            EXPECT_EQ(web.Shown(tab), "The Webserver may be down !") << c.Name << " tab " << tab;
        EXPECT_EQ(web.panes.Back(0).Text(), EsShown + OwnSquareShown + HfShown + BlankShown) << c.Name;
        EXPECT_EQ(web.panes.Back(2).Text(), OwnSquareShown) << c.Name;
        EXPECT_EQ(web.label.Caption(), "OFFLINE !") << c.Name;
        EXPECT_TRUE(web.label.Visible()) << c.Name;
        EXPECT_TRUE(web.page.WebNothingNew()) << c.Name;
        EXPECT_EQ(web.panes.PublishCount(), 1) << c.Name;
        EXPECT_TRUE(web.presenter.Shown.empty()) << c.Name;

        // Once the server is back, its page replaces the notice, even if it has not changed.
        server.Serve(PagePath, HttpResponse::Page(FixtureBytes("web/spots.html")));
        web.Refresh();
        EXPECT_EQ(web.Shown(2), OwnSquareShown) << c.Name;
    }
}

TEST(WebClusterRefresh, TheRedirectStatementAtTheTopIsRemoved) {
    HttpTestServer server;
    const QByteArray home = "http://127.0.0.1:" + QByteArray::number(server.Port());
    server.Serve(PagePath, HttpResponse::Page(FixtureBytes("web/redirect.html").replace("{{HOME}}", home)));
    WebSource web(server);
    web.Refresh();
    ASSERT_EQ(web.page.WebLines().size(), 2U);
    EXPECT_TRUE(web.page.WebLines()[0].starts_with("QX7GG       50150.0")) << web.page.WebLines()[0];
    EXPECT_THAT(web.Shown(0), Not(HasSubstr("setTimeout")));
    EXPECT_THAT(web.Shown(0), HasSubstr("QX7GG       50150.0    QZ8HH        JN11CK<ES>IO91VL 55 qsb"));
    EXPECT_TRUE(web.Shown(0).ends_with(HfShown));
}

TEST(WebClusterRefresh, TheDegreeSignGoesInEitherEncoding) {
    // As shown: the degree sign has gone and the columns are back in place. (The columns
    // are laid out in ASCII first: they count characters.)
    std::string shown =
        Columns({{1, "QX9JJ"}, {13, "50110.0"}, {24, "QZ1KK"}, {37, "Jorg wx 25C"}, {70, "  1249  "}}) + "\r\n";
    shown.replace(shown.find("Jorg"), 4, "J\u00F6rg");
    const QByteArray raw = QByteArray::fromStdString(
        Columns({{1, "QX9JJ"}, {13, "50110.0"}, {24, "QZ1KK"}, {37, "Jorg wx 25#C"}, {73, "1249"}}));
    const QByteArray utf8 = QByteArray(raw).replace("Jorg", "J\xC3\xB6rg").replace("#", "\xC2\xB0");
    const QByteArray cp1252 = QByteArray(raw).replace("Jorg", "J\xF6rg").replace("#", "\xB0");
    for (const QByteArray& page : {utf8, cp1252}) {
        HttpTestServer server;
        server.Serve(PagePath, HttpResponse::Page("<pre>" + page + "</pre>"));
        WebSource web(server);
        web.Refresh();
        EXPECT_EQ(web.Shown(0), shown) << page.toStdString();
    }
}

TEST(WebClusterRefresh, APageWithoutLinesShowsTheNoticeWhereTheLastSpotWent) {
    HttpTestServer server;
    // The last line analysed is a 2 m spot: the notice goes to "All", "VHF" and "2m".
    server.Serve(PagePath, HttpResponse::Page("<pre>" + QByteArray::fromStdString(OwnSquareShown.substr(0, 75)) +
                                              "</pre>"));
    WebSource web(server);
    web.Refresh();
    ASSERT_EQ(web.Shown(2), OwnSquareShown.substr(0, 69) + "  1247  \r\n");

    server.Serve(PagePath, HttpResponse::Page(FixtureBytes("web/no_spots.html")));
    web.Refresh();
    EXPECT_EQ(web.Shown(0), "Sorry - no Es-spots found !");
    EXPECT_EQ(web.Shown(1), "Sorry - no Es-spots found !");
    EXPECT_EQ(web.Shown(2), "Sorry - no Es-spots found !");
    EXPECT_EQ(web.Shown(3), "");

    // An empty body is a page too.
    server.Serve(PagePath, HttpResponse::Page(FixtureBytes("web/spots.html")));
    web.Refresh();
    server.Serve(PagePath, HttpResponse::Page(""));
    web.Refresh();
    EXPECT_EQ(web.Shown(0), "Sorry - no Es-spots found !");
    EXPECT_EQ(web.Shown(1), ""); // the blank last line of spots.html went to "All" only
}

TEST(WebClusterRefresh, AnEmptyBodyAtStartIsNoNewPage) {
    HttpTestServer server;
    server.Serve(PagePath, HttpResponse::Page(""));
    WebSource web(server);
    web.Refresh();
    EXPECT_TRUE(web.page.WebNothingNew());
    EXPECT_EQ(web.panes.PublishCount(), 0);
    EXPECT_FALSE(web.label.Visible());
}

TEST(WebClusterRefresh, ARefusedPortWarnsOnceAfterElevenAttemptsAndKeepsThePanes) {
    WebSource web(QUrl(QStringLiteral("http://127.0.0.1:%1/DxSpots.aspx").arg(HttpTestServer::RefusedPort())));
    web.panes.Shown(0).AppendColouredText("last page\r\n", NormalColour);
    web.panes.Back(0).AppendColouredText("last page\r\n", NormalColour);
    web.Refresh();

    const auto& captions = web.label.Captions();
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "trying to connect"), 11);
    ASSERT_EQ(web.presenter.Shown.size(), 1U);
    EXPECT_EQ(web.presenter.Shown[0].Title, "W a r n i n g !");
    EXPECT_EQ(web.label.Caption(), "OFFLINE !");
    EXPECT_TRUE(web.label.Visible());
    EXPECT_FALSE(web.fetcher.LastFetchOpened());
    EXPECT_TRUE(web.page.WebNothingNew());
    EXPECT_EQ(web.Shown(0), "last page\r\n");
    EXPECT_EQ(web.panes.Back(0).Text(), "last page\r\n");
    EXPECT_EQ(web.panes.PublishCount(), 0);
}

TEST(WebClusterRefresh, AStalledServerTimesOutAndTheWindowKeepsRunning) {
    HttpTestServer server;
    server.Serve(PagePath, HttpResponse::Stalled());
    WebSource web(server.Url(PagePath), 40ms);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);

    ASSERT_TRUE(web.cycle.RefreshWebSpots());
    EXPECT_FALSE(web.cycle.RefreshWebSpots()); // a click meanwhile starts nothing
    ASSERT_TRUE(WaitForEvent([&] { return !web.cycle.Running(); }));
    EXPECT_EQ(server.RequestCount(PagePath), 11);
    EXPECT_EQ(web.presenter.Shown.size(), 1U);
    EXPECT_EQ(web.label.Caption(), "OFFLINE !");
    EXPECT_GT(ticks, 11);
}

TEST(WebClusterRefresh, ARefreshAskedForDuringASlowPageIsDropped) {
    HttpTestServer server;
    server.Serve(PagePath, HttpResponse::Slow(FixtureBytes("web/spots.html"), 200ms));
    WebSource web(server);
    ASSERT_TRUE(web.cycle.RefreshWebSpots());
    ASSERT_TRUE(WaitForEvent([&] { return server.RequestCount(PagePath) == 1; }));
    EXPECT_FALSE(web.cycle.RefreshWebSpots());
    web.cycle.SetRefreshTickCount(59);
    web.cycle.TimerTick();
    ASSERT_TRUE(WaitForEvent([&] { return !web.cycle.Running(); }));
    QTest::qWait(300);
    EXPECT_EQ(server.RequestCount(PagePath), 1);
    EXPECT_EQ(web.Shown(0), EsShown + OwnSquareShown + HfShown + BlankShown);
}

TEST(WebClusterRefresh, WithAutomaticRefreshOffNothingIsFetched) {
    HttpTestServer server;
    server.Serve(PagePath, HttpResponse::Page(FixtureBytes("web/spots.html")));
    WebSource web(server);
    web.Refresh();
    web.cycle.SetAutoRefreshOff();
    ClearAllPanes(web.panes);
    web.Refresh();
    EXPECT_EQ(server.Requests().size(), 1U);
    EXPECT_EQ(web.Shown(3), EsShown);
    EXPECT_EQ(web.label.Caption(), "Automatic refresh is off");
    EXPECT_TRUE(web.label.Visible());
}

TEST(WebClusterRefresh, TheTimerRefreshesOnTheSixtiethTick) {
    HttpTestServer server;
    server.Serve(PagePath, HttpResponse::Page(FixtureBytes("web/spots.html")));
    WebSource web(server);
    RefreshTimer fastTimer(2ms);
    int ticks = 0;
    QObject::connect(&fastTimer, &RefreshTimer::ticked, [&] {
        ++ticks;
        web.cycle.TimerTick();
        if (ticks == 59) {
            EXPECT_EQ(server.Requests().size(), 0U);
            EXPECT_FALSE(web.cycle.Running());
        }
        if (ticks == 60)
            fastTimer.SetEnabled(false);
    });
    fastTimer.SetEnabled(true);
    ASSERT_TRUE(WaitForEvent([&] { return ticks == 60 && !web.cycle.Running(); }));
    EXPECT_EQ(server.Requests().size(), 1U);
    EXPECT_EQ(web.cycle.RefreshTickCount(), 0);
    EXPECT_EQ(web.Shown(3), EsShown);
}

} // namespace
} // namespace velkaro
