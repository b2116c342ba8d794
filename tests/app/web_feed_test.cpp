#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "program_fixture.h"
#include "ui/widget_look.h"

// The web spot feeds through the whole program: the feed in the settings, the status line
// for each kind of answer, the pace, and the choice in the setup dialog.
namespace velkaro::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);
const QString JsonPath = QStringLiteral("/api/v1/spots");
const QString CsvPath = QStringLiteral("/dxc_csv.php");
constexpr char Credit[] = " - Data provided by HamQTH.com";

class WebFeedTest : public ProgramTest {
protected:
    WebFeedTest() {
        web.Serve(JsonPath,
                  HttpResponse::Typed(FixtureBytes("feeds/dxsummit_spots.json"), "application/json"));
        web.Serve(CsvPath, HttpResponse::Typed(FixtureBytes("feeds/hamqth_spots.csv"), "text/plain"));
        feedPresets = {{"DX Summit", FeedFormat::DxSummitJson, Address(JsonPath + "?limit=200")},
                       {"HamQTH", FeedFormat::HamQthCsv, Address(CsvPath + "?limit=200")},
                       {"DX Summit, old page", FeedFormat::WebPage, Environment().DefaultFeedUrl}};
    }
    std::string Address(const QString& target) const { return web.Url(target).toString().toStdString(); }
    std::string Site() const { return Address(""); }

    // Started in the web mode, with the feed and interval in the settings when given.
    void StartWith(const std::string& url, const std::string& seconds = "") {
        std::string stored = FirstRunFile("!NOCALL!");
        if (!url.empty()) stored += "[WebFeed]\r\nUrl=" + url + "\r\n";
        if (!seconds.empty()) stored += "RefreshSeconds=" + seconds + "\r\n";
        WriteBytes(SettingsFile(), stored);
        ASSERT_TRUE(Start());
        ASSERT_EQ(program->Mode(), SourceMode::Web);
        ASSERT_TRUE(WaitFor([&] { return !program->WebCycle().Running(); }));
    }
    // A click on the status line refreshes at once.
    void RefreshNow() {
        QTest::mouseClick(&Status(), Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return !program->WebCycle().Running(); }));
    }
    WebFeedGroup& Feed() { return Dialog().FeedGroup(); }
};

TEST_F(WebFeedTest, TheStoredFeedIsReadAndEachBadAnswerSaysSoInTheStatusLine) {
    StartWith(Address(JsonPath + "?limit=200&include=VHF"));
    ASSERT_EQ(program->Log().LineCount(0), 5U);
    EXPECT_EQ(StatusText(), "Listen to " + Site());
    EXPECT_EQ(BackgroundOf(Status()), Yellow);
    EXPECT_THAT(web.Requests().back().toStdString(), StartsWith("GET /api/v1/spots?limit=200&include=VHF "));
    const std::string shown = Shown(0);

    const QByteArray json = FixtureBytes("feeds/dxsummit_spots.json");
    const struct {
        std::string Name;
        HttpResponse Response;
        std::string Status;
    } cases[] = {
        {"not found", HttpResponse::Page("gone", 404),
         "The spot feed at " + Site() + " answered HTTP 404 Not Found - trying again in "},
        {"cut short", HttpResponse::CutShort(json, 300, "application/json"),
         "The spot feed answered with something that is not a spot list (the answer was cut short) - trying "
         "again in "},
        {"wrong shape", HttpResponse::Typed(FixtureBytes("feeds/dxsummit_error.json"), "application/json"),
         "The spot feed answered with something that is not a spot list (a JSON object, not a list) - trying "
         "again in "},
        // The server's wait, longer than the interval, is what the line names.
        {"rate limited",
         HttpResponse::TooManyRequests("120", FixtureBytes("feeds/rate_limited.json"), "application/json"),
         "The spot feed at " + Site() + " answered HTTP 429 Too Many Requests - trying again in 120 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        web.Serve(JsonPath, c.Response);
        RefreshNow();
        EXPECT_THAT(StatusText(), StartsWith(c.Status));
        EXPECT_THAT(StatusText(), EndsWith(" s"));
        EXPECT_EQ(BackgroundOf(Status()), Red);
        EXPECT_FALSE(Window().ActivityWidget().isVisible());
        EXPECT_EQ(Shown(0), shown);
        EXPECT_TRUE(presenter.Shown.empty());
    }
    // While the server's wait lasts, a click asks nothing.
    const int requests = web.RequestCount(JsonPath);
    QTest::mouseClick(&Status(), Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_EQ(web.RequestCount(JsonPath), requests);
    EXPECT_EQ(program->WebCycle().NextRefreshIn(), 120s);
}

TEST_F(WebFeedTest, HamQthIsCreditedWhileItsDataIsShown) {
    StartWith(Address(CsvPath + "?limit=200"));
    ASSERT_EQ(program->Log().LineCount(0), 5U);
    EXPECT_EQ(StatusText(), "Listen to " + Site() + Credit);

    // Its spots are still shown, so the credit stays. HamQTH asks for 10 s between requests:
    // a click right after one comes when they have passed.
    web.Serve(CsvPath, HttpResponse::Page("gone", 404));
    QTest::mouseClick(&Status(), Qt::LeftButton);
    EXPECT_FALSE(program->WebCycle().Running()); // a fetch would have started with the click
    EXPECT_EQ(web.RequestCount(CsvPath), 1);
    ASSERT_TRUE(WaitFor([&] { return web.RequestCount(CsvPath) == 2 && !program->WebCycle().Running(); }));
    EXPECT_THAT(StatusText(), StartsWith("The spot feed at " + Site() + " answered HTTP 404"));
    EXPECT_THAT(StatusText(), EndsWith(Credit));
}

// Never below what the feed allows: HamQTH 10 s, DX Summit's JSON 30 s, the old page its minute.
TEST_F(WebFeedTest, TheRefreshIntervalNeverGoesBelowWhatTheFeedAllows) {
    const struct {
        QString Target;
        std::string Seconds;
        std::chrono::seconds Interval;
    } cases[] = {
        {JsonPath, "45", 45s},    {JsonPath, "10", 30s}, {CsvPath, "10", 10s},
        {WebPagePath, "10", 60s}, {JsonPath, "", 60s},   {JsonPath, "often", 60s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Target.toStdString() + " " + c.Seconds);
        StartWith(Address(c.Target), c.Seconds);
        EXPECT_EQ(program->WebCycle().RefreshInterval(), c.Interval);
        program.reset();
    }
}

TEST_F(WebFeedTest, TheSetupDialogChoosesTheFeed) {
    // No feed in the settings: the default one, and a Save that leaves the feed alone keeps
    // it out of the file.
    StartWith("");
    EXPECT_EQ(web.RequestCount(WebPagePath), 1);
    Window().SetupAction().trigger();
    ASSERT_TRUE(Dialog().isVisible());
    EXPECT_TRUE(Feed().isVisible());
    EXPECT_EQ(Feed().UrlField().text().toStdString(), Environment().DefaultFeedUrl);
    EXPECT_EQ(Feed().Choice().currentText(), "DX Summit, old page");
    EXPECT_EQ(Feed().Choice().count(), 4); // the presets and "Own address"
    EXPECT_EQ(Feed().RefreshField().value(), 60);
    Dialog().SaveButton().setEnabled(true);
    Dialog().SaveButton().click();
    EXPECT_EQ(Settings().find("[WebFeed]"), std::string::npos) << Settings();

    // A preset: its address, and the changed look.
    Window().SetupAction().trigger();
    QTest::keyClick(&Feed().Choice(), Qt::Key_Up);
    EXPECT_EQ(Feed().Choice().currentText(), "HamQTH");
    EXPECT_EQ(Feed().UrlField().text().toStdString(), Address(CsvPath + "?limit=200"));
    EXPECT_TRUE(Dialog().SaveButton().isEnabled());
    Dialog().SaveButton().click();
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_NE(Settings().find("[WebFeed]\r\nUrl=" + Address(CsvPath + "?limit=200") + "\r\n"),
              std::string::npos);
    EXPECT_EQ(Settings().find("RefreshSeconds"), std::string::npos);
    ASSERT_TRUE(WaitFor([&] { return web.RequestCount(CsvPath) == 1 && !program->WebCycle().Running(); }));
    EXPECT_EQ(program->Log().LineCount(0), 5U);
    EXPECT_EQ(StatusText(), "Listen to " + Site() + Credit);

    // An address that is none: Save refuses it and nothing changes.
    Window().SetupAction().trigger();
    EXPECT_EQ(Feed().Choice().currentText(), "HamQTH");
    const std::string stored = Settings();
    Feed().UrlField().selectAll();
    QTest::keyClicks(&Feed().UrlField(), "ftp://spots.example/");
    EXPECT_EQ(Feed().Choice().currentText(), "Own address");
    Dialog().SaveButton().click();
    ASSERT_EQ(presenter.Shown.size(), 1U);
    EXPECT_EQ(presenter.Shown[0].Text, "The address of the web spot feed is not correct !");
    EXPECT_EQ(presenter.Shown[0].Icon, MessageIcon::Exclamation);
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_EQ(Settings(), stored);

    // A typed address that is a preset's is that preset; the interval is written once changed.
    Feed().UrlField().selectAll();
    QTest::keyClicks(&Feed().UrlField(), QString::fromStdString(Address(JsonPath + "?limit=200")));
    EXPECT_EQ(Feed().Choice().currentText(), "DX Summit");
    Feed().RefreshField().setValue(45);
    Dialog().SaveButton().click();
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_NE(Settings().find("Url=" + Address(JsonPath + "?limit=200") + "\r\nRefreshSeconds=45\r\n"),
              std::string::npos)
        << Settings();
    ASSERT_TRUE(WaitFor([&] { return web.RequestCount(JsonPath) == 1 && !program->WebCycle().Running(); }));
    EXPECT_EQ(StatusText(), "Listen to " + Site());
    EXPECT_EQ(program->WebCycle().RefreshInterval(), 45s);
    EXPECT_THAT(Shown(0), HasSubstr("Grüße aus Köln, Ελλάδα 73"));
}

} // namespace
} // namespace velkaro::testing
