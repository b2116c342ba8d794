#include "sources/feed_format.h"

#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/spot_analyser.h"
#include "display/line_preparation.h"
#include "sources/web_page.h"
#include "tests/support/http_test_server.h"

namespace velkaro {
namespace {

using namespace std::chrono;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

Spot ReadBack(const std::string& line) {
    SpotAnalyser analyser(WebColumns, "JO40AA");
    analyser.AnalyseSpotLine(DecodeWebLine(line));
    return analyser.CurrentSpot();
}

std::string Fixture(const char* name) {
    return FixtureBytes(QString("feeds/") + name).toStdString();
}

std::vector<std::optional<std::int64_t>> Ids(const FeedAnswer& answer) {
    std::vector<std::optional<std::int64_t>> ids;
    for (const FeedSpot& spot : answer.Spots)
        ids.push_back(spot.Id);
    return ids;
}

struct Expected {
    std::string Spotter;
    float MHz;
    std::string DXCall, Comment, Time, Locator1, Locator2, Mode;
    sys_seconds TimeUtc;
};

void ExpectSpots(const FeedAnswer& answer, const std::vector<Expected>& expected) {
    ASSERT_EQ(answer.Kind, AnswerKind::SpotList) << answer.Problem;
    ASSERT_EQ(answer.Spots.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& want = expected[i];
        const Spot spot = ReadBack(answer.Spots[i].WebLine);
        const std::string& line = answer.Spots[i].WebLine;
        EXPECT_EQ(spot.Spotter, want.Spotter) << line;
        EXPECT_FLOAT_EQ(spot.FrequencyMHz, want.MHz) << line;
        EXPECT_EQ(spot.DXCall, want.DXCall) << line;
        EXPECT_EQ(spot.Comment, want.Comment) << line;
        EXPECT_EQ(spot.SpotTime, want.Time) << line;
        EXPECT_EQ(spot.Locator1, want.Locator1) << line;
        EXPECT_EQ(spot.Locator2, want.Locator2) << line;
        EXPECT_EQ(spot.Mode, want.Mode) << line;
        EXPECT_EQ(answer.Spots[i].TimeUtc, want.TimeUtc) << line;
    }
}

constexpr sys_days June15 = 2024y / June / 15;

TEST(DetectFeedFormat, FollowsFromTheAnswersFirstCharacters) {
    const struct {
        std::string Body;
        FeedFormat Format;
    } cases[] = {
        {"[{\"id\": 1}]", FeedFormat::DxSummitJson},
        {"[]", FeedFormat::DxSummitJson},
        {" \r\n\t[", FeedFormat::DxSummitJson},
        {"\xEF\xBB\xBF[]", FeedFormat::DxSummitJson},        // after a byte order mark
        {"{\"error\": \"busy\"}", FeedFormat::DxSummitJson}, // then no spot list
        {"QX1AA^50313.0^QZ2BB^^1246 2024-06-15^^^EU^6m^Spain^281", FeedFormat::HamQthCsv},
        {"\r\nQX1AA^50313.0^QZ2BB", FeedFormat::HamQthCsv}, // a cut line still has the separator
        {"QX1AA       50313.0    QZ2BB        JN58KH up ^ 2", FeedFormat::HamQthCsv},
        {"<html><body><pre>QX1AA  50313.0  QZ2BB  a^b</pre>", FeedFormat::WebPage},
        {"<pre>\nQX1AA^50313.0^QZ2BB", FeedFormat::WebPage},
        {"QX1AA       50313.0    QZ2BB\nQX3CC^144300.0",
         FeedFormat::WebPage}, // '^' only after the first line
        {"Sorry, the service is down", FeedFormat::WebPage},
        {"", FeedFormat::WebPage},
        {"  \r\n ", FeedFormat::WebPage},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectFeedFormat(c.Body), c.Format) << c.Body;
}

TEST(ReadDxSummitJson, EachSpotBecomesAPageLineWithItsTimeAndId) {
    const FeedAnswer answer = ReadDxSummitJson(Fixture("dxsummit_spots.json"));
    ExpectSpots(answer, {
                            {"QX1AA", 50.313F, "QZ2BB", "JN58KH<ES>IM78AB tnx fb", "1246", "JN58KH", "IM78AB",
                             "ES", June15 + 12h + 46min + 7s},
                            {"QX3CC", 144.3F, "QZ4DD", "JO40XY <ES> 59 \"loud\" & stable", "1245", "JO40XY",
                             "", "ES", June15 + 12h + 45min + 30s},
                            {"QX5EE", 50.11F, "QZ6FF", "", "1244", "", "", "??", June15 + 12h + 44min},
                            {"QX7GG", 28.0745F, "QZ8HH", "Grüße aus Köln, Ελλάδα 73", "1243", "", "", "??",
                             June15 + 12h + 43min + 59s},
                            {"QX9II", 50.125F, "QZ1JJ", "jn49<es>in80", "2359", "JN49LL", "IN80LL", "ES",
                             June15 - 1s},
                        });
    EXPECT_THAT(Ids(answer), ElementsAre(41000005, 41000004, 41000003, 41000002, 41000001));
    EXPECT_EQ(answer.SkippedRecords, 0U);
}

// A record of spot 2 with some of its fields given other JSON texts, or left out (nullopt).
std::string Record(const std::map<std::string, std::optional<std::string>>& changes) {
    const std::pair<std::string, std::string> fields[] = {
        {"id", "2"},       {"de_call", "\"QX1AA\""}, {"dx_call", "\"QZ2BB\""},
        {"info", "\"x\""}, {"frequency", "50313.0"}, {"time", "\"2024-06-15T12:46:07\""}};
    std::string record;
    for (const auto& [name, text] : fields) {
        const auto change = changes.find(name);
        const std::optional<std::string> value = change == changes.end() ? text : change->second;
        if (value) record += (record.empty() ? "{" : ", ") + ("\"" + name + "\": ") + *value;
    }
    return record + "}";
}

TEST(ReadDxSummitJson, ARecordThatIsNoSpotIsLeftOut) {
    const std::string good = Record({{"id", "1"}});
    const std::string bad[] = {
        "17",
        "\"QX1AA\"",
        "null",
        Record({{"id", std::nullopt}}),
        Record({{"id", "\"2\""}}),
        Record({{"id", "2.5"}}),
        Record({{"id", "-2"}}),
        Record({{"de_call", "null"}}),
        Record({{"de_call", "\"-@\""}}),
        Record({{"dx_call", "\"\""}}),
        Record({{"dx_call", std::nullopt}}),
        Record({{"frequency", "\"50313.0\""}}),
        Record({{"frequency", "0"}}),
        Record({{"time", "1718455567"}}),
        Record({{"time", "\"2024-02-30T12:46:07\""}}),
        Record({{"time", "\"2024-06-15 12:46:07\""}}),
        Record({{"time", "\"2024-06-15T24:00:00\""}}),
        Record({{"info", "5"}}),
        Record({{"info", "[\"x\"]"}}),
    };
    for (const std::string& record : bad) {
        const FeedAnswer withGood = ReadDxSummitJson("[" + record + "," + good + "]");
        EXPECT_EQ(withGood.Kind, AnswerKind::SpotList) << record;
        EXPECT_THAT(Ids(withGood), ElementsAre(1)) << record;
        EXPECT_EQ(withGood.SkippedRecords, 1U) << record;
        // Nothing but such records: the feed is not what it was.
        const FeedAnswer alone = ReadDxSummitJson("[" + record + "]");
        EXPECT_EQ(alone.Kind, AnswerKind::NotASpotList) << record;
        EXPECT_THAT(alone.Problem, HasSubstr("none of its 1 records")) << record;
    }
    // The comment may be missing as well as null.
    EXPECT_EQ(ReadDxSummitJson("[" + Record({{"info", std::nullopt}}) + "]").Spots.size(), 1U);
}

TEST(ReadDxSummitJson, NewestFirstWhateverTheAnswersOrder) {
    const std::string body = "[" + Record({{"id", "7"}}) + "," + Record({{"id", "9"}}) + "," +
                             Record({{"id", "8"}, {"time", "\"2024-06-15T12:39:00Z\""}}) + "]";
    EXPECT_THAT(Ids(ReadDxSummitJson(body)), ElementsAre(9, 8, 7));
}

TEST(ReadDxSummitJson, AnAnswerThatIsNoSpotListIsToldApartFromAnEmptyOne) {
    const FeedAnswer empty = ReadDxSummitJson(Fixture("dxsummit_empty.json"));
    EXPECT_EQ(empty.Kind, AnswerKind::SpotList);
    EXPECT_THAT(empty.Spots, IsEmpty());

    const struct {
        std::string Body;
        std::string Problem;
    } cases[] = {
        {Fixture("dxsummit_cut.json"), "no JSON"},
        {Fixture("dxsummit_error.json"), "a JSON object"},
        {Fixture("rate_limited.json"), "a JSON object"},
        {"[1, 2, 3]", "none of its 3 records"},
        {"[[], {}]", "none of its 2 records"},
        {"", "no JSON"},
        {"[", "no JSON"},
        {"<html>Bad gateway</html>", "no JSON"},
        {std::string(5000, '[') + std::string(5000, ']'), "no JSON"}, // nested deeper than a reader follows
        {"[\"\xFF\xFE\x00\x01\"", "no JSON"},
    };
    for (const auto& c : cases) {
        const FeedAnswer answer = ReadDxSummitJson(c.Body);
        EXPECT_EQ(answer.Kind, AnswerKind::NotASpotList) << c.Body.substr(0, 60);
        EXPECT_THAT(answer.Spots, IsEmpty());
        EXPECT_THAT(answer.Problem, HasSubstr(c.Problem)) << c.Body.substr(0, 60);
    }
}

TEST(ReadDxSummitJson, AHugeAnswerIsReadWhole) {
    std::string body = "[";
    constexpr int Count = 20000;
    for (int id = 1; id <= Count; ++id)
        body +=
            std::string(id > 1 ? "," : "") + R"({"id": )" + std::to_string(id) +
            R"(, "de_call": "QX1AA", "dx_call": "QZ2BB", "info": "JN58KH<ES>IM78AB", "frequency": 50313.0, "time": "2024-06-15T12:46:07"})";
    body += "]";
    const FeedAnswer answer = ReadDxSummitJson(body);
    ASSERT_EQ(answer.Kind, AnswerKind::SpotList);
    ASSERT_EQ(answer.Spots.size(), static_cast<std::size_t>(Count));
    EXPECT_EQ(answer.Spots.front().Id, Count);
    EXPECT_EQ(answer.Spots.back().Id, 1);
}

TEST(ReadHamQthCsv, EachLineBecomesAPageLineWithItsTime) {
    const FeedAnswer answer = ReadHamQthCsv(Fixture("hamqth_spots.csv"));
    ExpectSpots(
        answer,
        {
            {"QX1AA", 50.313F, "QZ2BB", "JN58KH<ES>IM78AB tnx fb", "1246", "JN58KH", "IM78AB", "ES",
             June15 + 12h + 46min},
            // A '^' in the comment adds fields; counted from both ends it stays in the comment.
            {"QX3CC", 144.3F, "QZ4DD", "JN58KH <ES> IM78AB ^_^ 59", "1245", "JN58KH", "IM78AB", "ES",
             June15 + 12h + 45min},
            {"QX5EE", 50.11F, "QZ6FF", "JO40XY up 2", "1244", "JO40XY", "", "??", June15 + 12h + 44min},
            {"QX7GG", 28.0745F, "QZ8HH", "", "1243", "", "", "??", June15 + 12h + 43min},
            {"QX9II", 7.01F, "QZ1JJ", "Grüße aus Köln 73 & \"gl\"", "2359", "", "", "??", June15 - 1min},
        });
    EXPECT_THAT(Ids(answer),
                ElementsAre(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt));
}

TEST(ReadHamQthCsv, NewestFirstAndTheSameMinuteInTheAnswersOrder) {
    const std::string body = "QX1AA^50313.0^QZ2BB^first^1240 2024-06-15^^^EU^6m^Spain^281\n"
                             "QX3CC^50313.0^QZ4DD^later^1241 2024-06-15^^^EU^6m^Spain^281\n"
                             "QX5EE^50313.0^QZ6FF^second^1240 2024-06-15^^^EU^6m^Spain^281\n";
    const FeedAnswer answer = ReadHamQthCsv(body);
    ASSERT_EQ(answer.Spots.size(), 3U);
    EXPECT_EQ(ReadBack(answer.Spots[0].WebLine).Comment, "later");
    EXPECT_EQ(ReadBack(answer.Spots[1].WebLine).Comment, "first");
    EXPECT_EQ(ReadBack(answer.Spots[2].WebLine).Comment, "second");
}

TEST(ReadHamQthCsv, ALineThatIsNoSpotIsLeftOut) {
    const std::string good = "QX1AA^50313.0^QZ2BB^JN58KH<ES>IM78AB^1246 2024-06-15^^^EU^6m^Spain^281";
    const std::string bad[] = {
        "QX1AA^50313.0^QZ2BB^JN58KH<ES>IM78AB^1246 2024-06-15^^^EU^6m^Spain", // a field short
        "QX1AA^50313.0^QZ2BB^JN58",                                           // cut
        "^50313.0^QZ2BB^x^1246 2024-06-15^^^EU^6m^Spain^281",
        "QX1AA^50313.0^^x^1246 2024-06-15^^^EU^6m^Spain^281",
        "QX1AA^fifty^QZ2BB^x^1246 2024-06-15^^^EU^6m^Spain^281",
        "QX1AA^50313.0 kHz^QZ2BB^x^1246 2024-06-15^^^EU^6m^Spain^281",
        "QX1AA^-50313.0^QZ2BB^x^1246 2024-06-15^^^EU^6m^Spain^281",
        "QX1AA^50313.0^QZ2BB^x^2460 2024-06-15^^^EU^6m^Spain^281",
        "QX1AA^50313.0^QZ2BB^x^1246 2024-13-15^^^EU^6m^Spain^281",
        "QX1AA^50313.0^QZ2BB^x^2024-06-15 1246^^^EU^6m^Spain^281",
        "Too many requests",
    };
    for (const std::string& line : bad) {
        const FeedAnswer withGood = ReadHamQthCsv(line + "\n" + good + "\n");
        EXPECT_EQ(withGood.Kind, AnswerKind::SpotList) << line;
        EXPECT_EQ(withGood.Spots.size(), 1U) << line;
        EXPECT_EQ(withGood.SkippedRecords, 1U) << line;
        EXPECT_EQ(ReadHamQthCsv(line).Kind, AnswerKind::NotASpotList) << line;
    }
    // Blank lines are no records; an answer of none lists nothing.
    EXPECT_EQ(ReadHamQthCsv("\r\n" + good + "\r\n\r\n").SkippedRecords, 0U);
    const FeedAnswer empty = ReadHamQthCsv("");
    EXPECT_EQ(empty.Kind, AnswerKind::SpotList);
    EXPECT_THAT(empty.Spots, IsEmpty());
}

TEST(ReadHamQthCsv, ACutAnswerKeepsItsWholeLines) {
    const FeedAnswer answer = ReadHamQthCsv(Fixture("hamqth_cut.csv"));
    ASSERT_EQ(answer.Kind, AnswerKind::SpotList);
    ASSERT_EQ(answer.Spots.size(), 2U);
    EXPECT_EQ(answer.SkippedRecords, 1U);
    EXPECT_EQ(ReadBack(answer.Spots[1].WebLine).DXCall, "QZ4DD");
}

TEST(ReadWebPageAnswer, ThePageLinesAsTheExtractionCutsThemDatedByTheFetch) {
    const std::string page = FixtureBytes("web/spots.html").toStdString();
    const sys_seconds fetchedAt = June15 + 12h + 50min;
    const FeedAnswer answer = ReadWebPageAnswer(page, "http://127.0.0.1", fetchedAt);
    ASSERT_EQ(answer.Kind, AnswerKind::SpotList);
    std::vector<std::string> lines;
    std::vector<sys_seconds> times;
    for (const FeedSpot& spot : answer.Spots) {
        lines.push_back(spot.WebLine);
        times.push_back(spot.TimeUtc);
        EXPECT_FALSE(spot.Id);
    }
    EXPECT_EQ(lines, PageSpotLines(page, "http://127.0.0.1"));
    // Three spot lines, then the line the closing markup leaves: it has no time.
    EXPECT_THAT(times,
                ElementsAre(June15 + 12h + 46min, June15 + 12h + 47min, June15 + 12h + 48min, fetchedAt));
}

TEST(ReadWebPageAnswer, AnHhmmTimeIsTheLatestNotAfterTheFetch) {
    const auto line = [](std::string hhmm) {
        return std::string("QX1AA       50313.0    QZ2BB        x") + std::string(34, ' ') + hhmm;
    };
    const struct {
        std::string Hhmm;
        sys_seconds FetchedAt;
        sys_seconds Time;
    } cases[] = {
        {"1246", June15 + 12h + 50min, June15 + 12h + 46min},
        {"1250", June15 + 12h + 50min, June15 + 12h + 50min},
        {"1258", June15 + 12h + 50min, June15 + 12h + 58min},      // a server clock a little ahead
        {"1301", June15 + 12h + 50min, June15 - 24h + 13h + 1min}, // more than ten minutes ahead: yesterday
        {"2358", June15 + 5min, June15 - 2min},
        {"0003", June15 - 2min, June15 + 3min}, // after midnight on a clock ahead
    };
    for (const auto& c : cases) {
        const FeedAnswer answer = ReadWebPageAnswer(line(c.Hhmm), "http://web.example", c.FetchedAt);
        ASSERT_EQ(answer.Spots.size(), 1U);
        EXPECT_EQ(answer.Spots[0].TimeUtc, c.Time) << c.Hhmm;
    }
}

TEST(ReadWebPageAnswer, TheServersErrorPageIsNoSpotList) {
    const FeedAnswer answer =
        ReadWebPageAnswer(FixtureBytes("web/server_error.html").toStdString(), "http://127.0.0.1", June15);
    EXPECT_EQ(answer.Kind, AnswerKind::ServerErrorPage);
    EXPECT_THAT(answer.Spots, IsEmpty());
}

TEST(ReadFeedAnswer, ReadsEachFormatAsDetected) {
    const FetchContext fetch{"http://127.0.0.1", June15 + 12h + 50min};
    const struct {
        std::string Body;
        FeedFormat Format;
        std::size_t Spots;
    } cases[] = {
        {Fixture("dxsummit_spots.json"), FeedFormat::DxSummitJson, 5},
        {Fixture("hamqth_spots.csv"), FeedFormat::HamQthCsv, 5},
        {FixtureBytes("web/spots.html").toStdString(), FeedFormat::WebPage, 4},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(DetectFeedFormat(c.Body), c.Format);
        const FeedAnswer answer = ReadFeedAnswer(c.Body, c.Format, fetch);
        EXPECT_EQ(answer.Kind, AnswerKind::SpotList);
        EXPECT_EQ(answer.Spots.size(), c.Spots);
        EXPECT_EQ(ReadBack(answer.Spots[0].WebLine).DXCall, "QZ2BB");
    }
}

} // namespace
} // namespace velkaro
