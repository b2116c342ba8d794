#include "cli/web_mode.h"

#include <sstream>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/event_guard.h"
#include "tests/support/http_test_server.h"

// velkaro-analyse --web: a feed followed without a window, in this process and through the
// built program, against the local server.
namespace velkaro {
namespace {

using namespace std::chrono;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::WaitForEvent;

constexpr sys_seconds Now = sys_days{2024y / June / 15} + 13h;
const QString FeedPath = QStringLiteral("/api/v1/spots");

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The spotter of each printed line.
std::vector<std::string> Spotters(const std::string& text) {
    std::vector<std::string> spotters;
    for (const std::string& line : Lines(text))
        spotters.push_back(line.substr(0, line.find(' ')));
    return spotters;
}

TEST(NextPollDelay, TheFeedsPaceOrTheServersWaitWhicheverIsLonger) {
    EXPECT_EQ(NextPollDelay(std::nullopt, std::nullopt), 60s);
    EXPECT_EQ(NextPollDelay(FeedFormat::DxSummitJson, std::nullopt), 60s);
    EXPECT_EQ(NextPollDelay(FeedFormat::HamQthCsv, 5s), 60s);
    EXPECT_EQ(NextPollDelay(FeedFormat::DxSummitJson, 120s), 120s);
}

struct Follower {
    explicit Follower(const QUrl& url)
        : follower(url.toString().toStdString(), printer, [] { return Now; }) {}
    // Asks once; what was printed since the last time.
    std::string Poll() {
        out.str("");
        std::optional<FeedFetch> fetched;
        follower.Poll([&](const FeedFetch& fetch) { fetched = fetch; });
        EXPECT_TRUE(WaitForEvent([&] { return fetched.has_value(); }));
        return out.str();
    }
    std::ostringstream out;
    std::ostringstream err;
    LivePrinter printer{OutputFormat::Text, "JO40AA", out, err};
    WebFeedFollower follower;
};

TEST(WebFeedFollower, PrintsEachNewSpotOnceOldestFirst) {
    HttpTestServer server;
    Follower f(server.Url(FeedPath + "?limit=200"));
    server.Serve(FeedPath,
                 HttpResponse::Typed(FixtureBytes("feeds/dxsummit_refresh_1.json"), "application/json"));
    EXPECT_THAT(Spotters(f.Poll()), ElementsAre("QX5EE", "QX3CC", "QX1AA")); // ids 100, 101, 102
    server.Serve(FeedPath,
                 HttpResponse::Typed(FixtureBytes("feeds/dxsummit_refresh_2.json"), "application/json"));
    EXPECT_THAT(Spotters(f.Poll()), ElementsAre("QX7GG", "QX9II")); // 103, 104
    server.Serve(FeedPath,
                 HttpResponse::Typed(FixtureBytes("feeds/dxsummit_refresh_1.json"), "application/json"));
    EXPECT_EQ(f.Poll(), "");
    EXPECT_EQ(f.follower.Format(), FeedFormat::DxSummitJson);
    EXPECT_EQ(f.err.str(), "");

    // HamQTH's credit once, with its first list.
    server.Serve("/dxc", HttpResponse::Typed(FixtureBytes("feeds/hamqth_spots.csv"), "text/plain"));
    Follower ham(server.Url("/dxc"));
    EXPECT_EQ(Lines(ham.Poll()).size(), 5U);
    EXPECT_EQ(ham.Poll(), "");
    EXPECT_EQ(ham.err.str(), "velkaro-analyse: Data provided by HamQTH.com\n");
}

struct ProgramRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// The built program with these arguments; stop, when given, says when to ask it to end.
ProgramRun RunProgram(const QStringList& arguments,
                      const std::function<bool(const std::string& out)>& stop = {}) {
    QProcess process;
    ProgramRun run;
    QObject::connect(&process, &QProcess::readyReadStandardOutput,
                     [&] { run.Out += process.readAllStandardOutput().toStdString(); });
    process.start(QStringLiteral(VELKARO_ANALYSE_BINARY), arguments);
    EXPECT_TRUE(process.waitForStarted());
    if (stop) {
        EXPECT_TRUE(WaitForEvent([&] { return stop(run.Out) || process.state() == QProcess::NotRunning; }));
        EXPECT_EQ(process.state(), QProcess::Running) << "it ended by itself";
        process.terminate();
    }
    EXPECT_TRUE(WaitForEvent([&] { return process.state() == QProcess::NotRunning; }));
    run.Out += process.readAllStandardOutput().toStdString();
    run.Err = process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    run.ExitCode = process.exitCode();
    return run;
}

TEST(WebMode, OnceReadsOneAnswerAndTellsWhatWentWrong) {
    HttpTestServer server;
    server.Serve(FeedPath,
                 HttpResponse::Typed(FixtureBytes("feeds/dxsummit_spots.json"), "application/json"));
    server.Serve("/dxc_csv.php", HttpResponse::Typed(FixtureBytes("feeds/hamqth_spots.csv"), "text/plain"));
    const QString feed = server.Url(FeedPath + "?limit=200").toString();

    const ProgramRun text = RunProgram({"--web", feed, "--once", "--locator", "JO40AA"});
    EXPECT_EQ(text.ExitCode, 0);
    EXPECT_EQ(text.Err, "");
    EXPECT_THAT(Spotters(text.Out), ElementsAre("QX9II", "QX7GG", "QX5EE", "QX3CC", "QX1AA"));
    EXPECT_EQ(Lines(text.Out).back(),
              "QX1AA       50313.0    QZ2BB        JN58KH<ES>IM78AB tnx fb            1246  "
              "    MUF= 52MHz@JN03  FOT= 50MHz -> IM86 AZ=216 EL=  3");

    // Each record carries the time the spot was made.
    const ProgramRun json = RunProgram({"--web", feed, "--once", "--locator", "JO40AA", "--format", "json"});
    ASSERT_EQ(Lines(json.Out).size(), 5U);
    EXPECT_THAT(Lines(json.Out)[0], HasSubstr("\"TimeUtc\":\"2024-06-14T23:59:59Z\""));
    EXPECT_THAT(Lines(json.Out)[4], HasSubstr("\"TimeUtc\":\"2024-06-15T12:46:07Z\""));

    const ProgramRun ham = RunProgram(
        {"--web", server.Url("/dxc_csv.php?limit=200").toString(), "--once", "--locator", "JO40AA"});
    EXPECT_EQ(ham.ExitCode, 0);
    EXPECT_EQ(Lines(ham.Out).size(), 5U);
    EXPECT_EQ(ham.Err, "velkaro-analyse: Data provided by HamQTH.com\n");

    const struct {
        std::string Name;
        HttpResponse Response;
        std::string Err;
    } failures[] = {
        {"not found", HttpResponse::Page("gone", 404), feed.toStdString() + " answered HTTP 404 Not Found"},
        {"no spot list", HttpResponse::Typed(FixtureBytes("feeds/dxsummit_error.json"), "application/json"),
         "The spot feed answered with something that is not a spot list (a JSON object, not a list)"},
        // At the JSON address the server's error page is no old page telling of its trouble.
        {"server's error page", HttpResponse::Page(FixtureBytes("web/server_error.html"), 500),
         feed.toStdString() + " answered HTTP 500 Internal Server Error"},
        {"a notice of the server's", HttpResponse::Page("<html><p>Down for maintenance</p></html>"),
         "The spot feed answered with something that is not a spot list (a web page, not a list of spots)"},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.Name);
        server.Serve(FeedPath, c.Response);
        const ProgramRun failed = RunProgram({"--web", feed, "--once", "--locator", "JO40AA"});
        EXPECT_EQ(failed.ExitCode, 2);
        EXPECT_EQ(failed.Out, "");
        EXPECT_EQ(failed.Err, "velkaro-analyse: " + c.Err + "\n");
    }
}

// With --events the feed's spots go into the Es engine at their own times, oldest first, and
// only its events are printed: the same as for a recording of the same spots.
TEST(WebMode, EventsAreThoseOfTheSameSpotsRecorded) {
    HttpTestServer server;
    server.Serve(FeedPath, HttpResponse::Typed(R"([
  {"id": 3, "de_call": "DL3HK", "dx_call": "9A2VWY", "info": "JO30<ES>JN83CO 59 qsb", "frequency": 70225.0, "time": "2026-06-14T12:36:00"},
  {"id": 2, "de_call": "F0TU", "dx_call": "YO2FQZ", "info": "IN98<ES>KN24XP cq cq", "frequency": 50103.0, "time": "2026-06-14T12:33:00"},
  {"id": 1, "de_call": "F8KL", "dx_call": "SP2NPX", "info": "JN23NE es JO90WB 59 qsb", "frequency": 50137.0, "time": "2026-06-14T12:30:00"}
])",
                                               "application/json"));
    QTemporaryDir dir;
    const QString recording = dir.filePath(QStringLiteral("recorded.txt"));
    {
        QFile file(recording);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("2026-06-14T12:30:00Z DX de F8KL:      50137.0  SP2NPX       JN23NE es JO90WB 59 qsb      "
                   "  1230Z\n"
                   "2026-06-14T12:33:00Z DX de F0TU:      50103.0  YO2FQZ       IN98<ES>KN24XP cq cq         "
                   "  1233Z\n"
                   "2026-06-14T12:36:00Z DX de DL3HK:     70225.0  9A2VWY       JO30<ES>JN83CO 59 qsb        "
                   "  1236Z\n");
    }
    const ProgramRun recorded = RunProgram({"--events", "--locator", "JO62QM", recording});
    ASSERT_EQ(recorded.ExitCode, 0) << recorded.Err;
    ASSERT_THAT(recorded.Out, HasSubstr("\"State\":\"confirmed\",\"BandMHz\":70"));

    const ProgramRun web =
        RunProgram({"--web", server.Url(FeedPath).toString(), "--once", "--events", "--locator", "JO62QM"});
    EXPECT_EQ(web.ExitCode, 0) << web.Err;
    EXPECT_EQ(web.Out, recorded.Out);
}

TEST(WebMode, WithoutOnceItFollowsTheFeedUntilAskedToEnd) {
    HttpTestServer server;
    server.Serve(FeedPath,
                 HttpResponse::Typed(FixtureBytes("feeds/dxsummit_spots.json"), "application/json"));
    const ProgramRun run = RunProgram({"--web", server.Url(FeedPath).toString(), "--locator", "JO40AA"},
                                      [](const std::string& out) { return Lines(out).size() == 5; });
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(Lines(run.Out).size(), 5U);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(server.RequestCount(FeedPath), 1);
}

} // namespace
} // namespace velkaro
