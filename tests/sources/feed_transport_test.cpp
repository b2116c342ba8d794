#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/spot_analyser.h"
#include "display/line_preparation.h"
#include "sources/feed_format.h"
#include "sources/feed_polling.h"
#include "tests/support/event_guard.h"
#include "tests/support/http_test_server.h"

// The feeds' answers as a client receives them from a server: the format and the characters
// follow from the bytes, whatever the head announces.
namespace velkaro {
namespace {

using namespace std::chrono;
using ::testing::HasSubstr;

struct Received {
    int Status = 0;
    QByteArray ContentType;
    QByteArray RetryAfter;
    std::string Body;
    QNetworkReply::NetworkError Error = QNetworkReply::NoError;
};

Received Get(const QUrl& url) {
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(url));
    Received received;
    bool done = false;
    QObject::connect(reply, &QNetworkReply::finished, [&] {
        received.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        received.ContentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        received.RetryAfter = reply->rawHeader("Retry-After");
        received.Body = reply->readAll().toStdString();
        received.Error = reply->error();
        reply->deleteLater();
        done = true;
    });
    EXPECT_TRUE(testing::WaitForEvent([&] { return done; }));
    return received;
}

FeedAnswer Read(const Received& received) {
    return ReadFeedAnswer(received.Body, DetectFeedFormat(received.Body), {"http://127.0.0.1", {}});
}

Spot ReadBack(const std::string& line) {
    SpotAnalyser analyser(WebColumns, "JO40AA");
    analyser.AnalyseSpotLine(DecodeWebLine(line));
    return analyser.CurrentSpot();
}

TEST(FeedTransport, TheAnswersBytesDecideNotItsContentType) {
    HttpTestServer server;
    // UTF-8 JSON announced as a Latin-1 page.
    server.Serve("/api/v1/spots", HttpResponse::Typed(FixtureBytes("feeds/dxsummit_spots.json"),
                                                      "text/html; charset=ISO-8859-1"));
    // The server's error page announced as JSON.
    server.Serve("/error", HttpResponse::Typed(FixtureBytes("web/server_error.html"), "application/json"));
    server.Serve("/dxc_csv.php",
                 HttpResponse::Typed(FixtureBytes("feeds/hamqth_spots.csv"), "application/octet-stream"));

    const Received json = Get(server.Url("/api/v1/spots?limit=200"));
    EXPECT_EQ(json.ContentType, "text/html; charset=ISO-8859-1");
    const FeedAnswer spots = Read(json);
    ASSERT_EQ(spots.Kind, AnswerKind::SpotList);
    ASSERT_EQ(spots.Spots.size(), 5U);
    EXPECT_EQ(ReadBack(spots.Spots[3].WebLine).Comment, "Grüße aus Köln, Ελλάδα 73");

    const Received error = Get(server.Url("/error"));
    EXPECT_EQ(error.ContentType, "application/json");
    EXPECT_EQ(Read(error).Kind, AnswerKind::ServerErrorPage);

    const FeedAnswer csv = Read(Get(server.Url("/dxc_csv.php?limit=200")));
    ASSERT_EQ(csv.Spots.size(), 5U);
    EXPECT_EQ(ReadBack(csv.Spots[4].WebLine).Comment, "Grüße aus Köln 73 & \"gl\"");
}

TEST(FeedTransport, TooManyRequestsTellsTheClientWhenToComeBack) {
    HttpTestServer server;
    server.Serve("/api/v1/spots", HttpResponse::TooManyRequests(
                                      "120", FixtureBytes("feeds/rate_limited.json"), "application/json"));
    const Received received = Get(server.Url("/api/v1/spots?limit=200"));
    EXPECT_EQ(received.Status, 429);
    EXPECT_NE(received.Error, QNetworkReply::NoError);
    EXPECT_EQ(RetryAfterDelay(received.RetryAfter.toStdString(), {}), 120s);
    // Its body is no spot list either.
    const FeedAnswer answer = Read(received);
    EXPECT_EQ(answer.Kind, AnswerKind::NotASpotList);
    EXPECT_THAT(answer.Problem, HasSubstr("JSON object"));
}

TEST(FeedTransport, ABodyCutShort) {
    HttpTestServer server;
    const QByteArray json = FixtureBytes("feeds/dxsummit_spots.json");
    const QByteArray csv = FixtureBytes("feeds/hamqth_spots.csv");
    server.Serve("/json", HttpResponse::CutShort(json, json.size() / 2, "application/json"));
    server.Serve("/csv", HttpResponse::CutShort(csv, csv.indexOf("QX5EE") + 12, "text/plain"));

    const Received cutJson = Get(server.Url("/json"));
    EXPECT_EQ(cutJson.Error, QNetworkReply::RemoteHostClosedError);
    EXPECT_EQ(cutJson.Body, json.left(json.size() / 2).toStdString());
    const FeedAnswer jsonAnswer = Read(cutJson);
    EXPECT_EQ(jsonAnswer.Kind, AnswerKind::NotASpotList);
    EXPECT_THAT(jsonAnswer.Problem, HasSubstr("no JSON"));

    // One spot a line: the whole lines still read; the cut one is left out.
    const FeedAnswer csvAnswer = Read(Get(server.Url("/csv")));
    ASSERT_EQ(csvAnswer.Kind, AnswerKind::SpotList);
    EXPECT_EQ(csvAnswer.Spots.size(), 2U);
    EXPECT_EQ(csvAnswer.SkippedRecords, 1U);
}

} // namespace
} // namespace velkaro
