#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "display/spot_lines.h"
#include "display/web_refresh.h"
#include "sources/web_cluster_page.h"
#include "tests/support/columns.h"
#include "tests/support/event_guard.h"
#include "tests/support/http_test_server.h"
#include "tests/support/spot_log_text.h"

// The web source as a whole: page fetch, extraction and refresh cycle against a local server.
namespace velkaro {
namespace {

using testing::Runs;
using testing::WaitForEvent;

using namespace std::chrono_literals;
using std::chrono::June;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

const QString PagePath = "/DxSpots.aspx";
constexpr std::chrono::sys_seconds FetchedAt = std::chrono::sys_days{2024y / June / 15} + 13h;

// The lines of fixtures/web/spots.html as the tabs show them.
const std::string EsShown = Columns({{1, "QX1AA"},
                                     {13, "50313.0"},
                                     {24, "QZ2BB"},
                                     {37, "JN58KH<ES>IM78AB tnx fb"},
                                     {70, "  1246 ab cdefg"}}) +
                            "    MUF= 52MHz@JN03  FOT= 50MHz -> IM86 AZ=216 EL=  3\n";
const std::string OwnSquareShown =
    Columns(
        {{1, "QX3CC"}, {13, "144300.0"}, {24, "QZ4DD"}, {37, "JO40XY KP20 ms 26 pings"}, {70, "  1247  "}}) +
    "\n";
const std::string HfShown =
    Columns({{1, "QX5EE"}, {13, "14025.0"}, {24, "QZ6FF"}, {37, "cq test \"59\" & up"}, {70, "  1248  "}}) +
    "\n";
const std::string BlankShown = "    \n";

struct WebSource {
    explicit WebSource(QUrl url, std::chrono::milliseconds timeout = PageFetcher::DefaultTransferTimeout)
        : fetcher(timeout), page(fetcher, std::move(url), [this] { return now; }) {
        cycle.OnStage = [this](WebRefreshStage stage, const std::string& failure) {
            stages.push_back(stage);
            lastFailure = failure;
        };
        cycle.OnNewSpot = [this](const LogLine& line) { received.push_back(line.Record().Spotter); };
    }
    explicit WebSource(const HttpTestServer& server)
        : WebSource(server.Url(PagePath + "?count=200&range=3")) {}

    void Refresh() {
        ASSERT_TRUE(cycle.RefreshWebSpots());
        ASSERT_TRUE(WaitForEvent([&] { return !cycle.Running(); }));
    }
    std::string Shown(int tab) { return TabText(log, tab); }
    int Drawn() const {
        return static_cast<int>(std::count(stages.begin(), stages.end(), WebRefreshStage::Drawn));
    }

    std::chrono::sys_seconds now = FetchedAt;
    SpotLog log;
    SpotAnalyser analyser{WebColumns, "JO40AA"};
    PageFetcher fetcher;
    WebClusterPage page;
    std::vector<WebRefreshStage> stages;
    std::string lastFailure;
    std::vector<std::string> received; // the spotters of the spots told as new, in order
    WebRefreshCycle cycle{log, analyser,
                          [this](std::function<void(WebPage)> done) { page.FetchSpotLines(std::move(done)); },
                          [this] { page.Cancel(); }};
};

TEST(WebClusterRefresh, ShowsThePagesSpotLinesInPageOrderWithTheirColours) {
    HttpTestServer server;
    server.Serve(PagePath, HttpResponse::Page(FixtureBytes("web/spots.html")));
    WebSource web(server);
    web.Refresh();

    EXPECT_EQ(web.Shown(0), EsShown + OwnSquareShown + HfShown + BlankShown);
    EXPECT_EQ(web.Shown(1), EsShown + OwnSquareShown);
    EXPECT_EQ(web.Shown(2), OwnSquareShown);
    EXPECT_EQ(web.Shown(3), EsShown);
    const std::string ownSquare = OwnSquareShown.substr(0, OwnSquareShown.size() - 1);
    EXPECT_EQ(Runs(web.log.Line(2, 0)), (std::vector<Piece>{{ownSquare.substr(0, 36), NormalColour},
                                                            {"JO40", HighlightColour},
                                                            {ownSquare.substr(40), NormalColour}}));
    EXPECT_THAT(web.stages, Contains(WebRefreshStage::Downloading));
    EXPECT_THAT(web.stages, Contains(WebRefreshStage::Calculating));
    EXPECT_EQ(web.stages.back(), WebRefreshStage::Drawn);
    EXPECT_EQ(server.Requests().size(), 1U);
}

TEST(WebClusterRefresh, TheSamePageAgainDrawsNothing) {
    HttpTestServer server;
    server.Serve(PagePath, HttpResponse::Page(FixtureBytes("web/spots.html")));
    WebSource web(server);
    web.Refresh();
    const std::string shown = web.Shown(0);

    web.Refresh();
    EXPECT_EQ(server.Requests().size(), 2U);
    EXPECT_EQ(web.stages.back(), WebRefreshStage::Unchanged);
    EXPECT_EQ(web.Drawn(), 1);
    EXPECT_EQ(web.Shown(0), shown);

    // Forgetting the last page lets the same page through again.
    web.page.ForgetLastWebPage();
    web.Refresh();
    EXPECT_EQ(web.Drawn(), 2);
}

TEST(WebClusterRefresh, AnErrorPageShowsTheNoticeUntilTheServerIsBack) {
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
            EXPECT_EQ(web.Shown(tab), "The Webserver may be down !\n") << c.Name << " tab " << tab;
        EXPECT_EQ(web.stages.back(), WebRefreshStage::ServerDown) << c.Name;

        // Once the server is back, its page replaces the notice, even if it has not changed;
        // its spots were received before and are not told again.
        const std::vector<std::string> received = web.received;
        EXPECT_FALSE(received.empty());
        server.Serve(PagePath, HttpResponse::Page(FixtureBytes("web/spots.html")));
        web.Refresh();
        EXPECT_EQ(web.Shown(2), OwnSquareShown) << c.Name;
        EXPECT_EQ(web.received, received) << c.Name;
    }
}

TEST(WebClusterRefresh, TheRedirectStatementAtTheTopIsRemoved) {
    HttpTestServer server;
    const QByteArray home = "http://127.0.0.1:" + QByteArray::number(server.Port());
    server.Serve(PagePath, HttpResponse::Page(FixtureBytes("web/redirect.html").replace("{{HOME}}", home)));
    WebSource web(server);
    web.Refresh();
    ASSERT_EQ(web.log.LineCount(0), 2U);
    EXPECT_TRUE(web.log.Line(0, 0).Received().starts_with("QX7GG       50150.0"))
        << web.log.Line(0, 0).Received();
    EXPECT_THAT(web.Shown(0), Not(HasSubstr("setTimeout")));
    EXPECT_THAT(web.Shown(0), HasSubstr("QX7GG       50150.0    QZ8HH        JN11CK<ES>IO91VL 55 qsb"));
    EXPECT_TRUE(web.Shown(0).ends_with(HfShown));
}

TEST(WebClusterRefresh, TheDegreeSignGoesInEitherEncoding) {
    // As shown: the degree sign has gone and the columns are back in place. (The columns
    // are laid out in ASCII first: they count characters.)
    std::string shown =
        Columns({{1, "QX9JJ"}, {13, "50110.0"}, {24, "QZ1KK"}, {37, "Jorg wx 25C"}, {70, "  1249  "}}) + "\n";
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
    server.Serve(PagePath, HttpResponse::Page(
                               "<pre>" + QByteArray::fromStdString(OwnSquareShown.substr(0, 75)) + "</pre>"));
    WebSource web(server);
    web.Refresh();
    ASSERT_EQ(web.Shown(2), OwnSquareShown.substr(0, 69) + "  1247  \n");

    server.Serve(PagePath, HttpResponse::Page(FixtureBytes("web/no_spots.html")));
    web.Refresh();
    EXPECT_EQ(web.Shown(0), "Sorry - no Es-spots found !\n");
    EXPECT_EQ(web.Shown(1), "Sorry - no Es-spots found !\n");
    EXPECT_EQ(web.Shown(2), "Sorry - no Es-spots found !\n");
    EXPECT_EQ(web.Shown(3), "");

    // An empty body is a page too.
    server.Serve(PagePath, HttpResponse::Page(FixtureBytes("web/spots.html")));
    web.Refresh();
    server.Serve(PagePath, HttpResponse::Page(""));
    web.Refresh();
    EXPECT_EQ(web.Shown(0), "Sorry - no Es-spots found !\n");
    EXPECT_EQ(web.Shown(1), ""); // the blank last line of spots.html went to "All" only
}

TEST(WebClusterRefresh, AnEmptyBodyAtStartIsNoNewPage) {
    HttpTestServer server;
    server.Serve(PagePath, HttpResponse::Page(""));
    WebSource web(server);
    web.Refresh();
    EXPECT_EQ(web.stages.back(), WebRefreshStage::Unchanged);
    EXPECT_EQ(web.log.LineCount(0), 0U);
}

TEST(WebClusterRefresh, ARefusedPortFailsWithItsCauseAndKeepsWhatIsShown) {
    WebSource web(
        QUrl(QStringLiteral("http://127.0.0.1:%1/DxSpots.aspx").arg(HttpTestServer::RefusedPort())));
    web.log.AddNewest(NoticeLine("last page", {true, true, true, true}));
    web.Refresh();
    EXPECT_EQ(web.stages.back(), WebRefreshStage::Failed);
    EXPECT_THAT(web.lastFailure, HasSubstr("refused"));
    EXPECT_EQ(web.Shown(0), "last page\n");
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
    EXPECT_EQ(web.stages.back(), WebRefreshStage::Failed);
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

TEST(WebClusterRefresh, TheTimerRefreshesOnTheSixtiethTick) {
    HttpTestServer server;
    server.Serve(PagePath, HttpResponse::Page(FixtureBytes("web/spots.html")));
    WebSource web(server);
    QTimer fastTimer;
    fastTimer.setInterval(2ms);
    int ticks = 0;
    QObject::connect(&fastTimer, &QTimer::timeout, [&] {
        ++ticks;
        web.cycle.TimerTick();
        if (ticks == 59) {
            EXPECT_EQ(server.Requests().size(), 0U);
            EXPECT_FALSE(web.cycle.Running());
        }
        if (ticks == 60) fastTimer.stop();
    });
    fastTimer.start();
    ASSERT_TRUE(WaitForEvent([&] { return ticks == 60 && !web.cycle.Running(); }));
    EXPECT_EQ(server.Requests().size(), 1U);
    EXPECT_EQ(web.cycle.RefreshTickCount(), 0);
    EXPECT_EQ(web.Shown(3), EsShown);
}

} // namespace
} // namespace velkaro

namespace velkaro {
namespace {

using std::chrono::sys_days;
using std::chrono::sys_seconds;

// A feed's spot as the tabs show it: the web columns, the comment's end cut at column 69, two
// blanks, the time and the two empty tail fields. Columns count characters.
std::string FeedShown(const std::string& spotter, const std::string& kHz, const std::string& dxCall,
                      const std::string& comment, const std::string& hhmm,
                      const std::string& esColumns = "") {
    std::string line = Columns({{1, spotter}, {13, kHz}, {24, dxCall}, {37, comment}});
    const auto characters =
        std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
    line.append(static_cast<std::size_t>(69 - characters), ' ');
    return line + "  " + hhmm + "  " + esColumns + "\n";
}

const std::string JsonEs = FeedShown("QX1AA", "50313.0", "QZ2BB", "JN58KH<ES>IM78AB tnx fb", "1246",
                                     "    MUF= 52MHz@JN03  FOT= 50MHz -> IM86 AZ=216 EL=  3");
const std::string JsonTwoMetre =
    FeedShown("QX3CC", "144300.0", "QZ4DD", "JO40XY <ES> 59 \"loud\" & stable", "1245");
const std::string JsonNullInfo = FeedShown("QX5EE", "50110.0", "QZ6FF", "", "1244");
const std::string JsonNonAscii = FeedShown("QX7GG", "28074.5", "QZ8HH", "Grüße aus Köln, Ελλάδα 73", "1243");
const std::string JsonLowerCase = FeedShown("QX9II", "50125.0", "QZ1JJ", "jn49<es>in80", "2359",
                                            "    MUF= 57MHz@JN15  FOT= 50MHz -> IN80 AZ=220 EL=  6");
const std::string CsvCaret = FeedShown("QX3CC", "144300.0", "QZ4DD", "JN58KH <ES> IM78AB ^_^ 59", "1245",
                                       "    MUF=150MHz@JN03  FOT=144MHz -> IM86 AZ=216 EL=  3");
const std::string CsvOneLocator = FeedShown("QX5EE", "50110.0", "QZ6FF", "JO40XY up 2", "1244");
const std::string CsvEmpty = FeedShown("QX7GG", "28074.5", "QZ8HH", "", "1243");
const std::string CsvNonAscii = FeedShown("QX9II", "7010.0", "QZ1JJ", "Grüße aus Köln 73 & \"gl\"", "2359");

QUrl FeedUrl(const HttpTestServer& server) {
    return server.Url("/api/v1/spots?limit=200");
}

// Each feed's answer, whatever its content type, is shown newest first in the web columns,
// every spot in the tabs it is routed to and with the time it was spotted.
TEST(WebFeedRefresh, EachFormatShowsItsSpotsInTheTabs) {
    const struct {
        std::string Name;
        HttpResponse Response;
        std::vector<std::string> All;
        std::string Es;
        sys_seconds NewestTime;
        sys_seconds OldestTime;
    } cases[] = {
        {"DX Summit",
         HttpResponse::Typed(FixtureBytes("feeds/dxsummit_spots.json"), "text/html"),
         {JsonEs, JsonTwoMetre, JsonNullInfo, JsonNonAscii, JsonLowerCase},
         JsonEs + JsonTwoMetre + JsonLowerCase,
         sys_days{2024y / June / 15} + 12h + 46min + 7s,
         sys_days{2024y / June / 14} + 23h + 59min + 59s},
        {"HamQTH",
         HttpResponse::Typed(FixtureBytes("feeds/hamqth_spots.csv"), "text/plain"),
         {JsonEs, CsvCaret, CsvOneLocator, CsvEmpty, CsvNonAscii},
         JsonEs + CsvCaret,
         sys_days{2024y / June / 15} + 12h + 46min,
         sys_days{2024y / June / 14} + 23h + 59min},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        HttpTestServer server;
        server.Serve("/api/v1/spots", c.Response);
        WebSource web(FeedUrl(server));
        web.Refresh();
        ASSERT_EQ(web.stages.back(), WebRefreshStage::Drawn);
        std::string all;
        for (const std::string& line : c.All)
            all += line;
        EXPECT_EQ(web.Shown(0), all);
        EXPECT_EQ(web.Shown(3), c.Es);
        EXPECT_EQ(web.Shown(2), c.All[1]); // the 2 m spot
        EXPECT_EQ(web.log.Line(0, 0).ArrivalUtc, c.NewestTime);
        EXPECT_EQ(web.log.Line(0, 4).ArrivalUtc, c.OldestTime);
        EXPECT_EQ(web.page.ShownFormat(),
                  c.Name == "HamQTH" ? FeedFormat::HamQthCsv : FeedFormat::DxSummitJson);
    }
}

// A feed's answer is drawn when it lists a spot not listed before: the same list again, or
// one that has only lost its oldest spots, leaves the tabs as they are.
TEST(WebFeedRefresh, AnAnswerIsDrawnWhenItBringsANewSpot) {
    HttpTestServer server;
    WebSource web(FeedUrl(server));
    const auto answer = [&](const QByteArray& body) {
        server.Serve("/api/v1/spots", HttpResponse::Typed(body, "application/json"));
        web.Refresh();
        return web.stages.back();
    };
    // An empty list at the start says so.
    EXPECT_EQ(answer("[]"), WebRefreshStage::Drawn);
    EXPECT_EQ(web.Shown(0), std::string(NoSpotsNotice) + "\n");

    const QByteArray first = FixtureBytes("feeds/dxsummit_refresh_1.json");
    EXPECT_EQ(answer(first), WebRefreshStage::Drawn);
    EXPECT_EQ(web.log.LineCount(0), 3U);
    EXPECT_EQ(answer(first), WebRefreshStage::Unchanged);
    // Each spot received is told once, oldest first.
    EXPECT_EQ(web.received, (std::vector<std::string>{"QX5EE", "QX3CC", "QX1AA"}));

    // Ids 103 and 104 are new; 100 has gone.
    EXPECT_EQ(answer(FixtureBytes("feeds/dxsummit_refresh_2.json")), WebRefreshStage::Drawn);
    EXPECT_EQ(web.received, (std::vector<std::string>{"QX5EE", "QX3CC", "QX1AA", "QX7GG", "QX9II"}));
    const std::vector<std::string> second = testing::TabLines(web.log, 0);
    ASSERT_EQ(second.size(), 4U);
    EXPECT_TRUE(second[0].starts_with("QX9II       50125.0")) << second[0];
    EXPECT_TRUE(second[3].starts_with("QX3CC       50150.0")) << second[3];

    // Nothing above 104: an older list, or none, brings nothing new.
    EXPECT_EQ(answer(first), WebRefreshStage::Unchanged);
    EXPECT_EQ(answer("[]"), WebRefreshStage::Unchanged);
    EXPECT_EQ(testing::TabLines(web.log, 0), second);

    // HamQTH numbers no spots: a line not seen before is new.
    const QByteArray csv = FixtureBytes("feeds/hamqth_spots.csv");
    const QByteArray older = csv.mid(csv.indexOf('\n') + 1);
    server.Serve("/dxc", HttpResponse::Typed(older, "text/plain"));
    WebSource ham(server.Url("/dxc"));
    ham.Refresh();
    EXPECT_EQ(ham.log.LineCount(0), 4U);
    ham.Refresh();
    EXPECT_EQ(ham.stages.back(), WebRefreshStage::Unchanged);
    server.Serve("/dxc", HttpResponse::Typed(csv, "text/plain"));
    ham.Refresh();
    EXPECT_EQ(ham.stages.back(), WebRefreshStage::Drawn);
    EXPECT_EQ(ham.log.LineCount(0), 5U);
}

// Whatever went wrong, the tabs keep the last list; the stage and its words say what it was.
TEST(WebFeedRefresh, ABadAnswerKeepsWhatIsShown) {
    const QByteArray json = FixtureBytes("feeds/dxsummit_spots.json");
    const QByteArray csv = FixtureBytes("feeds/hamqth_spots.csv");
    const struct {
        std::string Name;
        HttpResponse Response;
        WebRefreshStage Stage;
        std::string Failure;
        std::chrono::seconds NextRefreshIn;
    } cases[] = {
        {"cut JSON", HttpResponse::CutShort(json, json.size() / 2, "application/json"),
         WebRefreshStage::NotASpotList, "the answer was cut short", 60s},
        {"cut CSV", HttpResponse::CutShort(csv, csv.indexOf("QX5EE"), "text/plain"),
         WebRefreshStage::NotASpotList, "the answer was cut short", 60s},
        {"malformed JSON", HttpResponse::Typed(FixtureBytes("feeds/dxsummit_cut.json"), "application/json"),
         WebRefreshStage::NotASpotList, "no JSON", 60s},
        {"JSON of the wrong shape",
         HttpResponse::Typed(FixtureBytes("feeds/dxsummit_error.json"), "application/json"),
         WebRefreshStage::NotASpotList, "a JSON object, not a list", 60s},
        {"rate limited",
         HttpResponse::TooManyRequests("120", FixtureBytes("feeds/rate_limited.json"), "application/json"),
         WebRefreshStage::HttpError, "HTTP 429 Too Many Requests", 120s},
        {"not found", HttpResponse::Page("gone", 404), WebRefreshStage::HttpError, "HTTP 404 Not Found", 60s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        HttpTestServer server;
        server.Serve("/api/v1/spots", HttpResponse::Typed(json, "application/json"));
        WebSource web(FeedUrl(server));
        web.Refresh();
        const std::string shown = web.Shown(0);
        ASSERT_EQ(web.log.LineCount(0), 5U);

        server.Serve("/api/v1/spots", c.Response);
        web.Refresh();
        EXPECT_EQ(web.stages.back(), c.Stage);
        EXPECT_THAT(web.lastFailure, HasSubstr(c.Failure));
        EXPECT_EQ(web.Shown(0), shown);
        EXPECT_EQ(web.cycle.NextRefreshIn(), c.NextRefreshIn);
        // The server's wait holds a click back too.
        EXPECT_EQ(web.cycle.RefreshWebSpots(), c.NextRefreshIn == 60s);
        ASSERT_TRUE(WaitForEvent([&] { return !web.cycle.Running(); }));
    }
}

} // namespace
} // namespace velkaro
