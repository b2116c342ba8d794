#include "sources/page_fetcher.h"

#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/event_guard.h"

#include "tests/support/http_test_server.h"
#include "tests/support/misbehaving_web_server.h"

namespace velkaro {
namespace {

using testing::WaitForEvent;

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct Fetch {
    explicit Fetch(std::chrono::milliseconds timeout = PageFetcher::DefaultTransferTimeout)
        : fetcher(timeout) {
        QObject::connect(&fetcher, &PageFetcher::stageChanged,
                         [this](FetchStage stage) { stages.push_back(stage); });
    }

    // Fetches url and waits for the result.
    std::optional<FetchResult> Get(const QUrl& url) {
        std::optional<FetchResult> result;
        EXPECT_TRUE(fetcher.FetchPage(url, [&](const FetchResult& r) { result = r; }));
        EXPECT_TRUE(WaitForEvent([&] { return result.has_value(); }));
        return result;
    }
    int Attempts() const {
        return static_cast<int>(std::count(stages.begin(), stages.end(), FetchStage::TryingToConnect));
    }

    std::vector<FetchStage> stages;
    PageFetcher fetcher;
};

TEST(FetchPage, ReturnsTheBodyAndTellsHowFarItCame) {
    HttpTestServer server;
    server.Serve("/page", HttpResponse::Page("<pre>spots</pre>"));
    Fetch f;
    const auto result = f.Get(server.Url("/page?count=200"));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Opened);
    EXPECT_EQ(result->HttpStatus, 200);
    EXPECT_EQ(result->Body, "<pre>spots</pre>");
    EXPECT_THAT(f.stages, ElementsAre(FetchStage::TryingToConnect, FetchStage::Requesting, FetchStage::Done));
    EXPECT_FALSE(f.fetcher.Busy());

    // Always from the origin server, with the program's own agent name.
    ASSERT_EQ(server.Requests().size(), 1U);
    const QByteArray request = server.Requests()[0];
    EXPECT_TRUE(request.startsWith("GET /page?count=200 HTTP/1.1\r\n")) << request.toStdString();
    EXPECT_THAT(request.toStdString(), HasSubstr("User-Agent: VELKARO\r\n"));
    EXPECT_THAT(request.toStdString(), HasSubstr("Cache-Control: no-cache"));
}

TEST(FetchPage, EveryAnswerOfTheServerIsAPage) {
    HttpTestServer server;
    server.Serve("/error", HttpResponse::Page("<h1>Server Error</h1>", 500));
    server.Serve("/missing", HttpResponse::Page("gone", 404));
    server.Serve("/empty", HttpResponse::Page(""));
    server.Serve("/moved", HttpResponse::Redirect("/page"));
    server.Serve("/page", HttpResponse::Page("the page"));
    const struct {
        QString Path;
        std::string Body;
    } cases[] = {
        {"/error", "<h1>Server Error</h1>"}, {"/missing", "gone"}, {"/empty", ""}, {"/moved", "the page"}};
    for (const auto& c : cases) {
        Fetch f;
        const auto result = f.Get(server.Url(c.Path));
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->Opened) << c.Path.toStdString();
        EXPECT_EQ(result->Body, c.Body) << c.Path.toStdString();
        EXPECT_EQ(f.Attempts(), 1);
    }
}

TEST(FetchPage, BodiesAreUtf8WhereValidElseWindows1252) {
    HttpTestServer server;
    server.Serve("/utf8", HttpResponse::Page("J\xC3\xB6rg 25\xC2\xB0"));
    // 0xF6 followed by an r is not valid UTF-8, so this body is read as Windows-1252, where 0x80
    // is the euro sign U+20AC.
    server.Serve("/cp1252", HttpResponse::Page("J\xF6rg 25\xB0 \x80"));
    Fetch f;
    EXPECT_EQ(f.Get(server.Url("/utf8"))->Body, "J\u00F6rg 25\u00B0");
    EXPECT_EQ(f.Get(server.Url("/cp1252"))->Body, "J\u00F6rg 25\u00B0 \u20AC");
}

TEST(FetchPage, ARefusedConnectionMakesElevenAttemptsAndSaysWhy) {
    Fetch f;
    const auto result =
        f.Get(QUrl(QStringLiteral("http://127.0.0.1:%1/page").arg(HttpTestServer::RefusedPort())));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->Opened);
    EXPECT_EQ(result->Body, "");
    EXPECT_EQ(f.Attempts(), 11);
    EXPECT_THAT(result->Failure, HasSubstr("refused"));
    EXPECT_EQ(f.stages.back(), FetchStage::Done);
}

TEST(FetchPage, OnlyHttpIsFetched) {
    // A local file or an unknown scheme is no page of a server: every attempt fails.
    for (const QUrl& url : {QUrl::fromLocalFile(QStringLiteral(VELKARO_FIXTURES_DIR "/web/spots.html")),
                            QUrl("gopher://127.0.0.1/page")}) {
        Fetch f;
        const auto result = f.Get(url);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->Opened) << url.toString().toStdString();
        EXPECT_EQ(result->Body, "");
        EXPECT_EQ(f.Attempts(), 11);
        EXPECT_FALSE(result->Failure.empty());
    }
}

TEST(FetchPage, AServerThatNeverAnswersTimesOutEveryAttempt) {
    HttpTestServer server;
    server.Serve("/stalled", HttpResponse::Stalled());
    Fetch f(50ms);
    const auto result = f.Get(server.Url("/stalled"));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->Opened);
    EXPECT_EQ(server.RequestCount("/stalled"), 11);
    EXPECT_EQ(result->Failure, "no answer within 1 s");
}

TEST(FetchPage, RunsFromTheEventLoopWhileTheServerIsSlow) {
    HttpTestServer server;
    server.Serve("/slow", HttpResponse::Slow("late page", 300ms));
    Fetch f(5s);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);

    std::optional<FetchResult> result;
    ASSERT_TRUE(f.fetcher.FetchPage(server.Url("/slow"), [&](const FetchResult& r) { result = r; }));
    EXPECT_FALSE(result); // returned before the page came
    EXPECT_TRUE(f.fetcher.Busy());
    EXPECT_FALSE(f.fetcher.FetchPage(server.Url("/slow"), [](const FetchResult&) {}));
    ASSERT_TRUE(WaitForEvent([&] { return result.has_value(); }));
    EXPECT_GE(ticks, 5); // other events ran meanwhile
    EXPECT_EQ(result->Body, "late page");
    EXPECT_EQ(server.RequestCount("/slow"), 1);
}

TEST(FetchPage, ACancelledFetchNeverReports) {
    HttpTestServer server;
    server.Serve("/slow", HttpResponse::Slow("late page", 200ms));
    Fetch f;
    bool reported = false;
    ASSERT_TRUE(f.fetcher.FetchPage(server.Url("/slow"), [&](const FetchResult&) { reported = true; }));
    ASSERT_TRUE(WaitForEvent([&] { return server.RequestCount("/slow") == 1; }));
    f.fetcher.Cancel();
    EXPECT_FALSE(f.fetcher.Busy());
    QTest::qWait(400);
    EXPECT_FALSE(reported);

    // The fetcher is free for the next page.
    EXPECT_EQ(f.Get(server.Url("/slow"))->Body, "late page");
}

// A server that sends far more than any page (a misconfigured one, or an attack) must not
// fill the memory: the body is refused at the limit, whether the head announced its length
// or not, with one message and no further attempt. A page at the limit is read whole.
TEST(FetchPage, APageLargerThanTheLimitIsNotReadButReported) {
    constexpr qint64 Limit = PageFetcher::MaxPageBytes;
    struct Case {
        qint64 BodyBytes;
        bool Announced;
        bool Read;
    };
    for (const Case c : {Case{1LL << 30, true, false}, Case{1LL << 30, false, false},
                         Case{Limit, false, true}, Case{Limit + 1, true, false}}) {
        testing::MisbehavingWebServer server;
        server.SetAnswer(
            server.Endless(c.BodyBytes, c.Announced, [] { return std::string(64 * 1024, 'x'); }));
        Fetch f;
        const QUrl url = server.Url("/page?count=200");
        const auto result = f.Get(url);
        ASSERT_TRUE(result);
        SCOPED_TRACE(std::to_string(c.BodyBytes) + (c.Announced ? " announced" : " not announced"));
        EXPECT_EQ(f.Attempts(), 1);
        if (c.Read) {
            EXPECT_TRUE(result->Opened);
            EXPECT_EQ(static_cast<qint64>(result->Body.size()), Limit);
            continue;
        }
        EXPECT_FALSE(result->Opened);
        EXPECT_EQ(result->Body, "");
        EXPECT_EQ(result->Failure,
                  "the page " + url.toString().toStdString() + " is larger than 8 MB and has not been read");
        EXPECT_LT(server.BytesSent(), 2 * Limit); // the fetch stopped reading, so did the server
    }
}

// The connection breaks in the middle of the body: the lines that came whole are the page,
// the one cut in two is not passed on as if it were whole.
TEST(FetchPage, ABodyCutShortKeepsOnlyItsCompleteLines) {
    const QByteArray page = "<pre>QX1AA  50313.0 QZ2BB<br>\nQX3CC  144300.0 QZ4DD<br>\nQX5EE  14";
    testing::MisbehavingWebServer server;
    server.SetAnswer(testing::MisbehavingWebServer::CutShort(page + "025.0 QZ6FF<br>\n</pre>", page.size()));
    Fetch f;
    const auto result = f.Get(server.Url("/page"));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Opened);
    EXPECT_EQ(result->Body, "<pre>QX1AA  50313.0 QZ2BB<br>\nQX3CC  144300.0 QZ4DD<br>\n");
    EXPECT_EQ(f.Attempts(), 1);
}

// The system's certificates with the test CA beside them, for as long as it lives.
class TrustingTheTestCa {
public:
    TrustingTheTestCa() : before_(QSslConfiguration::defaultConfiguration()) {
        QSslConfiguration trusting = before_;
        trusting.addCaCertificate(TestCertificateAuthority());
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustingTheTestCa() { QSslConfiguration::setDefaultConfiguration(before_); }
    TrustingTheTestCa(const TrustingTheTestCa&) = delete;
    TrustingTheTestCa& operator=(const TrustingTheTestCa&) = delete;

private:
    QSslConfiguration before_;
};

// HTTPS through Qt's TLS backend: a server whose certificate verifies is read; one whose
// certificate does not is refused at once with the reason, and never asked anything.
TEST(FetchPage, HttpsIsReadWhenTheCertificateVerifiesAndNeverOtherwise) {
    ASSERT_TRUE(QSslSocket::supportsSsl()) << "no TLS backend: run scripts/install-deps";
    HttpTestServer server(TestTlsIdentity());
    server.Serve("/spots", HttpResponse::Page("secure spots"));
    ASSERT_EQ(server.Url("/spots").scheme(), "https");
    {
        Fetch f;
        const auto result = f.Get(server.Url("/spots"));
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->Opened);
        EXPECT_EQ(result->Body, "");
        EXPECT_THAT(result->Failure, HasSubstr("certificate"));
        EXPECT_EQ(f.Attempts(), 1);
        EXPECT_EQ(server.RequestCount("/spots"), 0);
    }
    const TrustingTheTestCa trusting;
    for (const QString& host : {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}) {
        Fetch f;
        QUrl url = server.Url("/spots");
        url.setHost(host);
        const auto result = f.Get(url);
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->Opened) << result->Failure;
        EXPECT_EQ(result->HttpStatus, 200);
        EXPECT_EQ(result->Body, "secure spots");
    }
    EXPECT_EQ(server.RequestCount("/spots"), 2);
}

} // namespace
} // namespace velkaro
