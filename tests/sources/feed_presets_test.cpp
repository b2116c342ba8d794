#include "sources/feed_presets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sources/feed_polling.h"
#include "sources/feed_time.h"
#include "sources/web_page.h"

namespace velkaro {
namespace {

using namespace std::chrono;

constexpr sys_days June15 = 2024y / June / 15;

TEST(DxSummitSpotsUrl, AsksForTheLatestSpotsWithTheChosenKeys) {
    EXPECT_EQ(DxSummitSpotsUrl("web.example"), "http://web.example/api/v1/spots?limit=200");
    DxSummitQuery vhf;
    vhf.Include = "VHF";
    EXPECT_EQ(DxSummitSpotsUrl("web.example", vhf), "http://web.example/api/v1/spots?limit=200&include=VHF");
    DxSummitQuery window;
    window.Limit = 50;
    window.Include = "50MHz";
    window.FromTime = sys_seconds(1718455500s);
    window.ToTime = June15 + 13h;
    EXPECT_EQ(
        DxSummitSpotsUrl("web.example", window),
        "http://web.example/api/v1/spots?limit=50&include=50MHz&from_time=1718455500&to_time=1718456400");
    DxSummitQuery odd;
    odd.Include = "6m & 4m";
    EXPECT_EQ(DxSummitSpotsUrl("web.example", odd),
              "http://web.example/api/v1/spots?limit=200&include=6m%20%26%204m");
}

TEST(FeedPresets, TheJsonFeedFirstAndTheDefault) {
    const std::vector<FeedPreset> presets = FeedPresets();
    ASSERT_EQ(presets.size(), 3U);
    EXPECT_EQ(presets[0].Format, FeedFormat::DxSummitJson);
    EXPECT_EQ(presets[0].Url, DxSummitSpotsUrl());
    EXPECT_EQ(presets[1].Format, FeedFormat::HamQthCsv);
    EXPECT_EQ(presets[1].Url, "https://www.hamqth.com/dxc_csv.php?limit=200");
    EXPECT_EQ(presets[2].Format, FeedFormat::WebPage);
    EXPECT_EQ(presets[2].Url, WebClusterUrl());
    EXPECT_EQ(DefaultFeedUrl(), presets[0].Url);
}

TEST(FeedCredit, OnlyHamQthAsksForALine) {
    EXPECT_EQ(FeedCredit(FeedFormat::HamQthCsv), "Data provided by HamQTH.com");
    EXPECT_EQ(FeedCredit(FeedFormat::DxSummitJson), "");
    EXPECT_EQ(FeedCredit(FeedFormat::WebPage), "");
}

TEST(HomeUrlOf, TheHostAndPortOverHttp) {
    const struct {
        std::string Url, Home;
    } cases[] = {
        {"http://www.dxsummit.fi/DxSpots.aspx?count=200&range=3", "http://www.dxsummit.fi"},
        {"http://127.0.0.1:8080/DxSpots.aspx", "http://127.0.0.1:8080"},
        {"https://web.example?x=1", "http://web.example"},
        {"http://user:secret@web.example/page#top", "http://web.example"},
        {"web.example/page", "http://web.example"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HomeUrlOf(c.Url), c.Home) << c.Url;
}

TEST(RefreshInterval, NeverBelowWhatTheFeedAllows) {
    EXPECT_EQ(DefaultRefreshInterval, 60s);
    const struct {
        FeedFormat Format;
        seconds Wanted, Interval;
    } cases[] = {
        {FeedFormat::HamQthCsv, 5s, 10s},     {FeedFormat::HamQthCsv, 10s, 10s},
        {FeedFormat::HamQthCsv, 60s, 60s},    {FeedFormat::DxSummitJson, 10s, 30s},
        {FeedFormat::DxSummitJson, 45s, 45s}, {FeedFormat::WebPage, 30s, 60s},
        {FeedFormat::WebPage, 120s, 120s},    {FeedFormat::HamQthCsv, -1s, 10s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RefreshInterval(c.Format, c.Wanted), c.Interval) << c.Wanted.count();
}

TEST(RetryAfterDelay, SecondsOrAnHttpDate) {
    const sys_seconds now = June15 + 12h;
    const struct {
        std::string Value;
        std::optional<seconds> Delay;
    } cases[] = {
        {"120", 120s},
        {"0", 0s},
        {"Sat, 15 Jun 2024 12:02:30 GMT", 150s},
        {"Sat, 15 Jun 2024 11:00:00 GMT", 0s}, // already past
        {"-5", std::nullopt},
        {"", std::nullopt},
        {"soon", std::nullopt},
        {"12 s", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"Sat, 15 Jun 2024 12:02:30 CET", std::nullopt},
        {"Sat, 31 Jun 2024 12:02:30 GMT", std::nullopt},
        {"Saturday, 15-Jun-24 12:02:30 GMT", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RetryAfterDelay(c.Value, now), c.Delay) << c.Value;
}

TEST(FeedTimes, EachReaderTakesExactlyItsForm) {
    EXPECT_EQ(ReadIsoTime("2024-06-15T12:46:07"), June15 + 12h + 46min + 7s);
    EXPECT_EQ(ReadIsoTime("2024-06-15T12:46:07Z"), June15 + 12h + 46min + 7s);
    EXPECT_EQ(ReadIsoTime("2024-02-29T00:00:00"), sys_days{2024y / February / 29});
    for (const char* bad :
         {"2023-02-29T00:00:00", "2024-06-15T12:46", "2024-06-15T12:46:07.5", "2024-06-15T12:60:00",
          "2024-06-15 12:46:07", "2024-6-15T12:46:07Z", "+024-06-15T12:46:07", ""})
        EXPECT_FALSE(ReadIsoTime(bad)) << bad;

    EXPECT_EQ(ReadHamQthTime("1246 2024-06-15"), June15 + 12h + 46min);
    EXPECT_EQ(ReadHamQthTime(" 0000 2024-06-15 "), June15);
    for (const char* bad : {"1246  2024-06-15", "2400 2024-06-15", "1260 2024-06-15", "1246 2024-06-31",
                            "1246", "12:46 2024-06-15"})
        EXPECT_FALSE(ReadHamQthTime(bad)) << bad;

    EXPECT_EQ(ReadHhmm("0705"), 7h + 5min);
    for (const char* bad : {"705", "2400", "0760", "07 5", "-705", "07055"})
        EXPECT_FALSE(ReadHhmm(bad)) << bad;
}

} // namespace
} // namespace velkaro
