#include <QTest>

#include <gtest/gtest.h>

#include "sources/feed_format.h"
#include "tests/soak/soak_fixture.h"
#include "tests/support/misbehaving_web_server.h"

// The web source against a server that cuts its answer short, sends far too much or takes
// its time, through the whole program.
namespace velkaro::testing {
namespace {

const QString PageTarget = QStringLiteral("/DxSpots.aspx?count=200&range=3");

class WebSoakTest : public SoakTest {
protected:
    QByteArray Page(int first, int last) { return QByteArray::fromStdString(WebSoakPage(first, last)); }
    // Started with a page of spots 1 to 200 drawn.
    void StartWithAPage() {
        server.SetAnswer(MisbehavingWebServer::Whole(Page(1, 200)));
        StartWeb(server.Url(PageTarget));
        ASSERT_TRUE(RunEventLoopUntil([&] { return RefreshDone() && !MarksIn(0).empty(); }));
        ASSERT_EQ(MarksIn(0), Numbers(1, 200));
    }
    // A click on the status line refreshes at once.
    void RefreshNow() {
        QTest::mouseClick(&Window().StatusWidget(), Qt::LeftButton);
        ASSERT_FALSE(RefreshDone());
    }
    int LinesOfSpots() {
        int lines = 0;
        for (std::size_t row = 0; row < program->Log().LineCount(0); ++row)
            lines += ShownText(program->Log().Line(0, row)).starts_with("QX1AA") ? 1 : 0;
        return lines;
    }

    MisbehavingWebServer server;
};

TEST_F(WebSoakTest, AnAnswerCutShortInTheMiddleOfALine) {
    StartWithAPage();
    const std::string page = WebSoakPage(201, 400);
    const std::size_t cutAt = page.find(WebSoakLine(320)) + 15; // inside the frequency of line 320
    server.SetAnswer(
        MisbehavingWebServer::CutShort(QByteArray::fromStdString(page), static_cast<qsizetype>(cutAt)));
    const std::int64_t warmBytes = WarmUp();
    RefreshNow();
    ASSERT_TRUE(RunEventLoopUntil([&] { return RefreshDone(); }));
    const std::int64_t endBytes = ResidentBytes();
    Report("web answer cut short", warmBytes, endBytes);

    // The lines that came whole, and not the one cut in two (it would read 0.144 MHz).
    EXPECT_EQ(MarksIn(0), Numbers(201, 319));
    EXPECT_EQ(LinesOfSpots(), 119);
    EXPECT_FALSE(Window().ActivityWidget().isVisible());
    EXPECT_TRUE(presenter.Shown.empty());
    EXPECT_EQ(server.Requests(), 2);
    EXPECT_LE(Mebibytes(endBytes - warmBytes), MemoryMarginMiB);

    // The server is whole again: the next refresh draws the whole page.
    server.SetAnswer(MisbehavingWebServer::Whole(QByteArray::fromStdString(page)));
    RefreshNow();
    ASSERT_TRUE(RunEventLoopUntil([&] { return RefreshDone(); }));
    EXPECT_EQ(MarksIn(0), Numbers(201, 400));
}

TEST_F(WebSoakTest, AGigabyteAnswer) {
    StartWithAPage();
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "length announced" : "no length");
        presenter.Shown.clear();
        const int requests = server.Requests();
        // Spot lines without end, made as they are sent.
        server.SetAnswer(server.Endless(1LL << 30, announced, [n = 0]() mutable {
            std::string piece;
            for (int i = 0; i < 100; ++i)
                piece += WebSoakLine(++n % 200 + 1);
            return piece;
        }));
        const std::int64_t warmBytes = WarmUp();
        RefreshNow();
        ASSERT_TRUE(RunEventLoopUntil([&] { return RefreshDone(); }));
        const std::int64_t endBytes = ResidentBytes();
        Report(std::string("web answer of 1 GB, ") + (announced ? "length announced" : "no length"),
               warmBytes, endBytes, std::to_string(server.BytesSent() / 1024) + " kB sent in all");

        EXPECT_TRUE(presenter.Shown.empty()); // one line in the status line, no box
        EXPECT_TRUE(StatusText().starts_with(NotASpotListNotice)) << StatusText();
        EXPECT_NE(StatusText().find("the page " + server.Url(PageTarget).toString().toStdString() +
                                    " is larger than 8 MB and has not been read"),
                  std::string::npos)
            << StatusText();
        EXPECT_EQ(BackgroundOf(Status()), QColor(255, 0, 0));
        EXPECT_EQ(server.Requests(), requests + 1); // no second attempt at the same page
        EXPECT_EQ(MarksIn(0), Numbers(1, 200));     // the tabs keep the last page
        EXPECT_LE(Mebibytes(endBytes - warmBytes), MemoryMarginMiB);
    }
    EXPECT_LT(server.BytesSent(), 64LL * 1024 * 1024);
}

TEST_F(WebSoakTest, ASlowAnswer) {
    StartWithAPage();
    // Some 20 kB in pieces of 500 bytes, one every 50 ms: two seconds for the page.
    server.SetAnswer(MisbehavingWebServer::Trickle(Page(201, 400), 500, 50));
    const std::int64_t warmBytes = WarmUp();
    RefreshNow();
    RunEventLoopFor(1s);
    // Half-way: the activity label says what is going on, the tabs keep the last page.
    EXPECT_EQ(Window().ActivityWidget().text(), "requesting");
    EXPECT_TRUE(Window().ActivityWidget().isVisible());
    EXPECT_EQ(MarksIn(0), Numbers(1, 200));
    ASSERT_TRUE(RunEventLoopUntil([&] { return RefreshDone(); }));
    const std::int64_t endBytes = ResidentBytes();
    Report("slow web answer", warmBytes, endBytes);

    EXPECT_EQ(MarksIn(0), Numbers(201, 400));
    EXPECT_FALSE(Window().ActivityWidget().isVisible());
    EXPECT_TRUE(presenter.Shown.empty());
    EXPECT_LE(Mebibytes(endBytes - warmBytes), MemoryMarginMiB);
}

} // namespace
} // namespace velkaro::testing
