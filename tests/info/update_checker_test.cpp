#include "info/update_checker.h"

#include <optional>
#include <string>

#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/event_guard.h"

#include "config/profile_file.h"
#include "tests/info/info_fakes.h"
#include "tests/support/http_test_server.h"
#include "tests/support/scripted_presenter.h"

namespace velkaro {
namespace {

using testing::WaitForEvent;

using namespace std::chrono_literals;
using ::testing::IsEmpty;

const QString PagePath = "/qx9zzv/download.htm";

struct Checker {
    explicit Checker(const QUrl& url)
        : checker({url, "1.30"}, presenter, opener,
                  [this](std::string_view value) { written.emplace_back(value); }) {
        QObject::connect(&checker.Fetcher(), &PageFetcher::stageChanged,
                         [this](FetchStage) { ++fetchStages; });
    }

    // Runs one check to its end and gives its result.
    std::optional<bool> Check() {
        std::optional<bool> newer;
        EXPECT_TRUE(checker.CheckForUpdate([&](bool n) { newer = n; }));
        EXPECT_TRUE(WaitForEvent([&] { return newer.has_value(); }));
        return newer;
    }
    bool WaitUntilIdle() {
        return WaitForEvent([&] { return !checker.Checking(); });
    }

    ScriptedPresenter presenter;
    RecordingUrlOpener opener;
    std::vector<std::string> written;
    int fetchStages = 0;
    // Declared last because it is built on the four objects above, which must exist before it and
    // outlive it.
    UpdateChecker checker;
};

QUrl OfflineUrl() {
    return QUrl(QString("http://127.0.0.1:%1%2").arg(HttpTestServer::RefusedPort()).arg(PagePath));
}

void ExpectFetchWarning(const Message& message) {
    EXPECT_TRUE(
        message.Text.starts_with("Can't connect. Make sure url is correct or even if host exists.\r\n("))
        << message.Text;
    EXPECT_NE(message.Text.find(PagePath.toStdString()), std::string::npos) << message.Text;
    EXPECT_EQ(message.Title, "W a r n i n g !");
    EXPECT_EQ(message.Buttons, MessageButtons::Ok);
}

void ExpectNoUpdatesBox(const Message& message) {
    EXPECT_EQ(message.Text, "No updates available. You have the latest version !");
    EXPECT_EQ(message.Title, "UpdateCheck");
    EXPECT_EQ(message.Icon, MessageIcon::None);
    EXPECT_EQ(message.Buttons, MessageButtons::Ok);
}

TEST(CheckForUpdate, ComparesTheFirstOfferedVersionAsADecimalNumber) {
    // Versions are read as decimal fractions, not as parts between dots: 1.100 is 1.1 and so older
    // than 1.30, although 100 is more than 30. For "1.31 beta" the number 1.31 decides, while the
    // question quotes the whole text.
    const struct {
        const char* Fixture;
        bool Newer;
        std::string Quoted; // in the question
    } cases[] = {
        {"download_1_4.htm", true, "1.4"}, // 1.4 > 1.3
        {"download_1_100.htm", false, ""}, // 1.1 < 1.3
        {"download_1_30.htm", false, ""},  // the same
        {"download_1_31_beta.htm", true, "1.31 beta"},
        {"download_two_markers.htm", false, ""}, // the later 2.00 does not count
        {"download_no_marker.htm", false, ""},   // exact and case-sensitive
        {"download_cut_short.htm", false, ""},   // no "<" ends the version
    };
    HttpTestServer server;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fixture);
        server.Serve(PagePath, HttpResponse::Page(FixtureBytes(QString("update/") + c.Fixture)));
        // The server stays and only its page is replaced, but each case gets a new checker, so
        // that the boxes counted below come from this case alone.
        Checker f(server.Url(PagePath));
        EXPECT_EQ(f.Check(), c.Newer);
        // A plain check says nothing when there is no newer version; the box that says so belongs
        // to the button.
        if (!c.Newer) {
            EXPECT_THAT(f.presenter.Shown, IsEmpty());
            continue;
        }
        ASSERT_EQ(f.presenter.Shown.size(), 1U);
        const Message& question = f.presenter.Shown[0];
        EXPECT_EQ(question.Text,
                  "Version  V" + c.Quoted +
                      "  is available !  \r\nDo you want to open the download page in your web "
                      "browser ?\r\n");
        EXPECT_EQ(question.Icon, MessageIcon::Question);
        EXPECT_EQ(question.Buttons, MessageButtons::YesNo);
        EXPECT_THAT(f.opener.Opened, IsEmpty()); // answered No
    }
}

TEST(CheckForUpdate, TheMarkerCountsOnlyWithinTheFirst32767Characters) {
    // Two-byte characters before the marker: positions count characters, not bytes. After
    // the filler "<b" comes, so the marker's ">" is character filler + 3.
    const auto page = [](int filler) {
        QByteArray bytes;
        for (int i = 0; i < filler; ++i)
            bytes += "\xC3\xA4"; // ä
        return bytes + "<b>VELKARO V1.50</b>";
    };
    const struct {
        int MarkerPosition; // of the marker's ">", in characters from 1
        bool Newer;
    } cases[] = {{32767, true}, {32768, false}};
    HttpTestServer server;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.MarkerPosition);
        // For position 32767 the filler is 32764 characters, or 65528 bytes, so a limit counted in
        // bytes would miss the marker. Only its first character has to lie within the limit: the
        // rest of the marker and the version come after it and still count.
        server.Serve(PagePath, HttpResponse::Page(page(c.MarkerPosition - 3)));
        Checker f(server.Url(PagePath));
        EXPECT_EQ(f.Check(), c.Newer);
    }
}

TEST(CheckForUpdate, YesOpensTheDownloadPageInTheBrowser) {
    HttpTestServer server;
    server.Serve(PagePath, HttpResponse::Page(FixtureBytes("update/download_1_4.htm")));
    const QUrl url = server.Url(PagePath);

    Checker opens(url);
    // The answer is laid ready beforehand, because the question is asked and answered in the
    // middle of the check.
    opens.presenter.Answer(MessageAnswer::Yes);
    EXPECT_EQ(opens.Check(), true);
    // The page opened for the user is the very address the check fetched.
    EXPECT_THAT(opens.opener.Opened, ::testing::ElementsAre(url.toString().toStdString()));
    EXPECT_EQ(opens.presenter.Shown.size(), 1U);

    // No browser to show it: the user is told instead of left waiting.
    Checker fails(url);
    fails.presenter.Answer(MessageAnswer::Yes);
    fails.opener.Succeeds = false;
    // The result tells whether a newer version exists, not whether the browser could be opened, so
    // it is still true here.
    EXPECT_EQ(fails.Check(), true);
    ASSERT_EQ(fails.presenter.Shown.size(), 2U);
    EXPECT_EQ(fails.presenter.Shown[1].Text, "There was an error when trying to open the default browser");
    EXPECT_EQ(fails.presenter.Shown[1].Title, "Error");
    EXPECT_EQ(fails.presenter.Shown[1].Icon, MessageIcon::Critical);
}

TEST(CheckForUpdate, OfflineShowsTheFetchWarningAndNothingElse) {
    Checker f(OfflineUrl());
    EXPECT_EQ(f.Check(), false);
    ASSERT_EQ(f.presenter.Shown.size(), 1U);
    ExpectFetchWarning(f.presenter.Shown[0]);
}

TEST(CheckForUpdatesButton, AnswersNoUpdatesUnlessTheQuestionWasAsked) {
    HttpTestServer server;
    server.Serve("/same", HttpResponse::Page(FixtureBytes("update/download_1_30.htm")));
    server.Serve("/newer", HttpResponse::Page(FixtureBytes("update/download_1_4.htm")));

    Checker same(server.Url("/same"));
    same.checker.CheckForUpdatesClicked();
    ASSERT_TRUE(WaitForEvent([&] { return !same.presenter.Shown.empty(); }));
    ASSERT_EQ(same.presenter.Shown.size(), 1U);
    ExpectNoUpdatesBox(same.presenter.Shown[0]);

    Checker newer(server.Url("/newer"));
    newer.checker.CheckForUpdatesClicked();
    ASSERT_TRUE(WaitForEvent([&] { return !newer.presenter.Shown.empty(); }));
    ASSERT_TRUE(newer.WaitUntilIdle());
    QTest::qWait(50);
    ASSERT_EQ(newer.presenter.Shown.size(), 1U);
    EXPECT_EQ(newer.presenter.Shown[0].Icon, MessageIcon::Question);
}

TEST(CheckForUpdatesButton, OfflineTheNoUpdatesBoxFollowsTheWarning) {
    Checker f(OfflineUrl());
    f.checker.CheckForUpdatesClicked();
    ASSERT_TRUE(WaitForEvent([&] { return f.presenter.Shown.size() >= 2; }));
    ExpectFetchWarning(f.presenter.Shown[0]);
    ExpectNoUpdatesBox(f.presenter.Shown[1]);
}

TEST(CheckForUpdatesButton, PressedDuringTheAutomaticCheckSharesItsFetch) {
    HttpTestServer server;
    // The delay keeps the first fetch under way while the button is pressed; with a quick page the
    // two checks could simply follow one another.
    server.Serve(PagePath, HttpResponse::Slow(FixtureBytes("update/download_1_30.htm"), 300ms));
    Checker f(server.Url(PagePath));
    f.checker.AutoUpdateClicked(true);
    // If no check were running at this point, the press would start one of its own and the request
    // count below would prove nothing.
    ASSERT_TRUE(f.checker.Checking());
    f.checker.CheckForUpdatesClicked();
    ASSERT_TRUE(f.WaitUntilIdle());
    QTest::qWait(50);
    EXPECT_EQ(server.RequestCount(PagePath), 1);
    // The automatic check alone would have been silent, so this one box shows that the press
    // joined it and still got its answer.
    ASSERT_EQ(f.presenter.Shown.size(), 1U);
    ExpectNoUpdatesBox(f.presenter.Shown[0]);
}

TEST(AutoUpdateCheckBox, WritesTheSwitchAtOnceAndCheckingItRunsASilentCheck) {
    HttpTestServer server;
    server.Serve(PagePath, HttpResponse::Slow(FixtureBytes("update/download_1_30.htm"), 200ms));
    Checker f(server.Url(PagePath));

    f.checker.AutoUpdateClicked(true);
    EXPECT_THAT(f.written, ::testing::ElementsAre("on")); // before the page has come
    EXPECT_TRUE(f.checker.Checking());
    ASSERT_TRUE(f.WaitUntilIdle());
    QTest::qWait(50);
    EXPECT_EQ(server.RequestCount(PagePath), 1);
    EXPECT_THAT(f.presenter.Shown, IsEmpty()); // nothing newer: no word about it

    f.checker.AutoUpdateClicked(false);
    EXPECT_THAT(f.written, ::testing::ElementsAre("on", "off"));
    EXPECT_FALSE(f.checker.Checking());
    QTest::qWait(50);
    EXPECT_EQ(server.RequestCount(PagePath), 1);
    EXPECT_THAT(f.presenter.Shown, IsEmpty());
}

TEST(AutoUpdateCheckBoxOffline, ShowsTheFetchWarningAndNothingElse) {
    Checker f(OfflineUrl());
    f.checker.AutoUpdateClicked(true);
    EXPECT_THAT(f.written, ::testing::ElementsAre("on"));
    ASSERT_TRUE(f.WaitUntilIdle());
    QTest::qWait(50);
    ASSERT_EQ(f.presenter.Shown.size(), 1U);
    ExpectFetchWarning(f.presenter.Shown[0]);
}

TEST(NoUpdatePage, NothingIsFetchedAndTheButtonSaysSo) {
    Checker f{QUrl()};
    EXPECT_FALSE(f.checker.HasUpdatePage());
    EXPECT_FALSE(f.checker.CheckForUpdate([](bool) { ADD_FAILURE() << "no check may run"; }));

    f.checker.AutoUpdateClicked(true);
    f.checker.AutoUpdateClicked(false);
    EXPECT_THAT(f.written, ::testing::ElementsAre("on", "off")); // kept for a build with a page
    EXPECT_FALSE(f.checker.Checking());

    f.checker.CheckForUpdatesClicked();
    ASSERT_EQ(f.presenter.Shown.size(), 1U);
    EXPECT_EQ(f.presenter.Shown[0].Text,
              "This build of VELKARO has no update page, so it cannot check for a newer version.");
    EXPECT_EQ(f.presenter.Shown[0].Title, "UpdateCheck");
    EXPECT_EQ(f.presenter.Shown[0].Icon, MessageIcon::Information);

    QTest::qWait(50);
    EXPECT_EQ(f.presenter.Shown.size(), 1U);
    EXPECT_EQ(f.fetchStages, 0); // no fetch was even tried
}

} // namespace
} // namespace velkaro
