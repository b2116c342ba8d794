#include "sources/web_cluster_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/http_test_server.h"

// What an answer of the web source comes to, from what the fetch brought.
namespace velkaro {
namespace {

using namespace std::chrono;
using ::testing::HasSubstr;

constexpr sys_seconds Now = sys_days{2024y / June / 15} + 13h;
const std::string Url = "http://127.0.0.1:8080/api/v1/spots?limit=200";
const std::string PageUrl = "http://127.0.0.1:8080/DxSpots.aspx?count=200&range=3";

std::string Fixture(const char* path) {
    return FixtureBytes(path).toStdString();
}

FetchResult Answer(int status, std::string body, std::string retryAfter = {}, bool cutShort = false) {
    FetchResult result;
    result.Opened = true;
    result.HttpStatus = status;
    result.HttpReason = status == 200   ? "OK"
                        : status == 404 ? "Not Found"
                        : status == 429 ? "Too Many Requests"
                                        : "Service Unavailable";
    result.Body = std::move(body);
    result.RetryAfter = std::move(retryAfter);
    result.CutShort = cutShort;
    return result;
}

FetchResult NoAnswer(bool tooLarge) {
    FetchResult result;
    result.TooLarge = tooLarge;
    result.Failure = tooLarge ? "the page is larger than 8 MB and has not been read" : "Connection refused";
    return result;
}

TEST(ReadFeedFetch, TellsWhatEachAnswerCameTo) {
    const std::string json = Fixture("feeds/dxsummit_spots.json");
    const std::string csv = Fixture("feeds/hamqth_spots.csv");
    const std::string page = Fixture("web/spots.html");
    const std::string csvWholeLines = csv.substr(0, csv.find("QX5EE"));
    using Outcome = FeedFetch::Outcome;
    const struct {
        std::string Name;
        FetchResult Fetched;
        Outcome Result;
        std::size_t Spots;
        std::string Problem;
        std::optional<seconds> RetryAfter;
        std::string At = Url;
    } cases[] = {
        {"no answer", NoAnswer(false), Outcome::Failed, 0, "Connection refused", {}},
        {"too large", NoAnswer(true), Outcome::NotASpotList, 0, "larger than 8 MB", {}},
        {"DX Summit", Answer(200, json), Outcome::SpotList, 5, "", {}},
        {"HamQTH", Answer(200, csv), Outcome::SpotList, 5, "", {}},
        {"old page", Answer(200, page), Outcome::SpotList, 4, "", {}, PageUrl},
        // At a feed's JSON or CSV address a page is a notice of the server's, not its spots.
        {"a page at the JSON address", Answer(200, page), Outcome::NotASpotList, 0, "a web page", {}},
        {"a page at the CSV address",
         Answer(200, page),
         Outcome::NotASpotList,
         0,
         "a web page",
         {},
         "https://www.hamqth.com/dxc_csv.php?limit=50"},
        {"an error page at the JSON address",
         Answer(500, Fixture("web/server_error.html")),
         Outcome::HttpError,
         0,
         "HTTP 500",
         {}},
        {"a page at an address of no feed",
         Answer(200, page),
         Outcome::SpotList,
         4,
         "",
         {},
         "http://127.0.0.1:8080/spots.html"},
        {"empty list", Answer(200, "[]"), Outcome::SpotList, 0, "", {}},
        {"JSON object",
         Answer(200, Fixture("feeds/dxsummit_error.json")),
         Outcome::NotASpotList,
         0,
         "JSON object",
         {}},
        {"cut JSON",
         Answer(200, Fixture("feeds/dxsummit_cut.json")),
         Outcome::NotASpotList,
         0,
         "no JSON",
         {}},
        // Its whole lines would read, but a list cut short is no list of the latest spots.
        {"cut CSV", Answer(200, csvWholeLines, {}, true), Outcome::NotASpotList, 0, "cut short", {}},
        // The old page keeps the lines that came whole.
        {"cut page",
         Answer(200, "<pre>" + page.substr(page.find("QX3CC"), 70) + "\n", {}, true),
         Outcome::SpotList,
         2,
         "",
         {},
         PageUrl},
        {"server's error page",
         Answer(500, Fixture("web/server_error.html")),
         Outcome::ServerErrorPage,
         0,
         "",
         {},
         PageUrl},
        {"not found", Answer(404, "<html>gone</html>"), Outcome::HttpError, 0, "HTTP 404 Not Found", {}},
        {"rate limited", Answer(429, Fixture("feeds/rate_limited.json"), "120"), Outcome::HttpError, 0,
         "HTTP 429 Too Many Requests", seconds(120)},
        {"unavailable until", Answer(503, "", "Sat, 15 Jun 2024 13:05:00 GMT"), Outcome::HttpError, 0,
         "HTTP 503 Service Unavailable", seconds(300)},
        {"unreadable wait", Answer(429, "", "soon"), Outcome::HttpError, 0, "HTTP 429", {}},
        {"a wait only 429 and 503 ask for", Answer(404, "", "120"), Outcome::HttpError, 0, "HTTP 404", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const FeedFetch fetch = ReadFeedFetch(c.Fetched, c.At, Now);
        EXPECT_EQ(fetch.Result, c.Result);
        EXPECT_EQ(fetch.Spots.size(), c.Spots);
        EXPECT_THAT(fetch.Problem, HasSubstr(c.Problem));
        EXPECT_EQ(fetch.RetryAfter, c.RetryAfter);
    }
}

TEST(ReadFeedFetch, TheFormatFollowsTheAnswerAndSpotsKeepTheirTimes) {
    const FeedFetch json = ReadFeedFetch(Answer(200, Fixture("feeds/dxsummit_spots.json")), Url, Now);
    EXPECT_EQ(json.Format, FeedFormat::DxSummitJson);
    ASSERT_EQ(json.Spots.size(), 5U);
    EXPECT_EQ(json.Spots[0].TimeUtc, sys_days{2024y / June / 15} + 12h + 46min + 7s);
    EXPECT_EQ(json.Spots[4].TimeUtc, sys_days{2024y / June / 14} + 23h + 59min + 59s);
    EXPECT_EQ(ReadFeedFetch(Answer(200, Fixture("feeds/hamqth_spots.csv")), Url, Now).Format,
              FeedFormat::HamQthCsv);
    // The old page's lines are dated by their HHMM on the day of the fetch.
    const FeedFetch page = ReadFeedFetch(Answer(200, Fixture("web/spots.html")), PageUrl, Now);
    EXPECT_EQ(page.Format, FeedFormat::WebPage);
    EXPECT_EQ(page.Spots[0].TimeUtc, sys_days{2024y / June / 15} + 12h + 46min);
}

TEST(IsWebFeedUrl, TakesHttpAndHttpsAddressesWithAHost) {
    for (const char* url :
         {"http://www.dxsummit.fi/api/v1/spots?limit=200", "https://www.hamqth.com/dxc_csv.php",
          "http://127.0.0.1:8080/DxSpots.aspx?count=200&range=3"})
        EXPECT_TRUE(IsWebFeedUrl(url)) << url;
    for (const char* url : {"", "www.dxsummit.fi/api/v1/spots", "ftp://www.example.org/spots", "http://",
                            "file:///tmp/spots.json", "http://exa mple.org/"})
        EXPECT_FALSE(IsWebFeedUrl(url)) << url;
}

} // namespace
} // namespace velkaro
