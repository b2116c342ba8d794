#include <random>

#include <QElapsedTimer>
#include <QPushButton>
#include <QTextBlock>

#include <gtest/gtest.h>

#include "tests/soak/soak_fixture.h"
#include "tests/support/threaded_feeder.h"

// The telnet source under load and faults, through the whole program: the event loop
// keeps turning, memory stays bounded, no spot that arrived whole is lost, and the status
// line, the console and the message boxes say what happened. The node writes from a thread
// of its own, as a node on another machine does, so a flood meets the program as it would.
namespace velkaro::testing {
namespace {

class TelnetSoakTest : public SoakTest {
protected:
    // The node's end of the connection, for a feeder thread.
    int NodeDescriptor() { return static_cast<int>(node.NewestConnection()->socketDescriptor()); }
    bool StatusConnected() {
        return StatusText().starts_with(ConnectedToCaption(NodeSettings()) + " since ") &&
               BackgroundOf(Status()) == QColor(255, 255, 0);
    }
};

TEST_F(TelnetSoakTest, AHundredThousandSpotsAsFastAsTheSocketTakesThem) {
    StartLoggedIn();
    // Warm-up: every tab then holds as many lines as it keeps, the records are full.
    const int warmUp = 30000;
    const int total = SlowBuildFactor > 1 ? 40000 : 100000;
    {
        ThreadedFeeder feeder(NodeDescriptor(), SpotSource(1, warmUp));
        ASSERT_TRUE(RunEventLoopUntil([&] { return SpotCount() == warmUp; })) << SpotCount();
    }
    const std::int64_t warmBytes = WarmUp();
    QElapsedTimer clock;
    clock.start();
    ThreadedFeeder feeder(NodeDescriptor(), SpotSource(warmUp + 1, total));
    ASSERT_TRUE(RunEventLoopUntil([&] { return SpotCount() == total; })) << SpotCount();
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    const std::int64_t endBytes = ResidentBytes();
    Report(std::to_string(total) + " spots", warmBytes, endBytes,
           std::to_string(static_cast<long long>((total - warmUp) / seconds)) + " spots/s");

    for (int tab = 0; tab < TabCount; ++tab)
        EXPECT_TRUE(NewestFirstWithoutGaps(MarksIn(tab), tab, total, 20000)) << "tab " << tab;
    EXPECT_TRUE(StatusConnected()) << StatusText();
    EXPECT_TRUE(presenter.Shown.empty());
    // The chunk log may keep up to 16 MiB of what arrived; the rest is the allocator's slack.
    EXPECT_LE(Mebibytes(endBytes - warmBytes), MemoryMarginMiB);
}

TEST_F(TelnetSoakTest, ANodeThatDropsTheConnectionInTheMiddleOfALine) {
    StartLoggedIn();
    const std::int64_t warmBytes = WarmUp();
    const int spots = 5000;
    // The frequency of the last line came whole, its DX call did not.
    const std::string cut = SoakSpot(spots + 1).substr(0, 32);
    {
        StreamFeeder::Source whole = SpotSource(1, spots);
        ThreadedFeeder feeder(NodeDescriptor(), [&, cutSent = false]() mutable {
            std::string piece = whole();
            if (piece.empty() && !cutSent) {
                cutSent = true;
                return cut;
            }
            return piece;
        });
        ASSERT_TRUE(RunEventLoopUntil([&] { return feeder.Done(); }));
    }
    // Most of the spots still wait in the socket when the node hangs up.
    node.DropConnection();
    ASSERT_TRUE(RunEventLoopUntil([&] { return !program->Telnet().TelnetConnected(); }));
    const std::int64_t endBytes = ResidentBytes();
    Report("connection dropped mid-line", warmBytes, endBytes);

    // Every whole spot, and the cut one, which is a spot as far as it goes.
    EXPECT_EQ(SpotCount(), spots + 1);
    const std::string shown = Shown(0);
    EXPECT_TRUE(shown.starts_with(cut.substr(6))) << shown.substr(0, 100);
    EXPECT_TRUE(NewestFirstWithoutGaps(MarksIn(0), 0, spots, spots));
    // It tries again by itself, and says so.
    EXPECT_TRUE(StatusText().starts_with(" Connection to " + NodeAddress(NodeSettings()) +
                                         " lost (closed by the node) \u2013 reconnecting in "))
        << StatusText();
    EXPECT_EQ(BackgroundOf(Status()), ToQColor(StatusOrange));
    EXPECT_EQ(Console().ConnectionLabel().text(), "not connected");
    EXPECT_TRUE(presenter.Shown.empty()); // a close by the node is no error
    EXPECT_LE(Mebibytes(endBytes - warmBytes), MemoryMarginMiB);

    // The user connects again from the console without waiting.
    Console().ConnectButton().click();
    ASSERT_TRUE(RunEventLoopUntil([&] { return StatusConnected(); })) << StatusText();
    EXPECT_EQ(node.ConnectionCount(), 2);
}

// Text without a line end: letters, digits and blanks, as a broken node might send them.
ThreadedFeeder::Source EndlessLine(qint64 bytes) {
    return [left = bytes]() mutable {
        static const std::string block = [] {
            std::string text;
            while (text.size() < 64 * 1024)
                text += "0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
            return text.substr(0, 64 * 1024);
        }();
        const qint64 size = std::min<qint64>(left, static_cast<qint64>(block.size()));
        left -= size;
        return block.substr(0, static_cast<std::size_t>(size));
    };
}

TEST_F(TelnetSoakTest, TenMegabytesWithoutALineEnd) {
    StartLoggedIn();
    node.Send(SoakSpots(1, 10));
    ASSERT_TRUE(RunEventLoopUntil([&] { return SpotCount() == 10; }));
    const std::int64_t warmBytes = WarmUp();
    {
        ThreadedFeeder feeder(NodeDescriptor(), EndlessLine(10 * 1024 * 1024));
        ASSERT_TRUE(RunEventLoopUntil([&] { return feeder.Done(); }));
    }
    node.Send("\r\n" + SoakSpots(11, 20));
    ASSERT_TRUE(RunEventLoopUntil([&] { return SpotCount() == 20; })) << SpotCount();
    const std::int64_t endBytes = ResidentBytes();
    Report("10 MB without a line end", warmBytes, endBytes);

    EXPECT_TRUE(NewestFirstWithoutGaps(MarksIn(0), 0, 20, 20));
    EXPECT_TRUE(StatusConnected()) << StatusText();
    EXPECT_TRUE(presenter.Shown.empty());
    // The console shows the text it received, the endless line in pieces.
    const QTextDocument& console = *Console().ReceivedText().document();
    EXPECT_GT(console.blockCount(), 1000);
    for (QTextBlock block = console.begin(); block.isValid(); block = block.next())
        ASSERT_LE(block.length() - 1, TelnetConsole::ShownLineLength);
    // The chunk log keeps the 10 MB; the console up to 5000 lines of 1000 characters.
    EXPECT_LE(Mebibytes(endBytes - warmBytes), MemoryMarginMiB);
}

// Random bytes, NUL and bytes that are no UTF-8 among them, but no line end, none of the
// characters that would make a line a prompt ('>') or be taken for a spot's mark ('#'), and
// no byte 255 of its own: that begins a telnet command, and a node doubles it in its text.
std::string Junk(std::mt19937& random, std::size_t length) {
    std::string junk;
    while (junk.size() < length) {
        const char c = static_cast<char>(random() & 0xFF);
        if (c != '\n' && c != '\r' && c != '>' && c != '#' && c != '\xFF') junk += c;
    }
    return junk;
}

TEST_F(TelnetSoakTest, RandomBytesWithNulAndInvalidUtf8) {
    StartLoggedIn();
    const std::int64_t warmBytes = WarmUp();
    const int spots = 5000 / SlowBuildFactor;
    {
        ThreadedFeeder feeder(NodeDescriptor(), [n = 0, random = std::mt19937(20260618)]() mutable {
            if (n == spots) return std::string();
            ++n;
            std::string piece = Junk(random, random() % 400) + "\r\n";
            if (n % 3 == 0) {
                // NUL and a byte that is no UTF-8 in the spot's own comment.
                std::string spot =
                    ClusterSpot("QX1AA", 144300.0, "QZ2BB", "JN58KH<ES>IM78AB @@ " + SpotMark(n), "1246Z");
                spot.replace(spot.find("@@"), 2, std::string("\0\xff", 2));
                piece += spot + "\r\n";
            } else {
                piece += SoakSpot(n);
            }
            return piece;
        });
        ASSERT_TRUE(RunEventLoopUntil([&] { return SpotCount() == spots; })) << SpotCount();
    }
    const std::int64_t endBytes = ResidentBytes();
    Report("random bytes", warmBytes, endBytes);

    EXPECT_TRUE(NewestFirstWithoutGaps(MarksIn(0), 0, spots, spots));
    // The comment with the odd bytes is shown as Windows-1252, NUL and all.
    const int odd = spots - spots % 3;
    const std::string newestOdd = ShownText(program->Log().Line(0, static_cast<std::size_t>(spots - odd)));
    const std::string oddComment = std::string("IM78AB ") + std::string(1, '\0') + "\u00FF " + SpotMark(odd);
    EXPECT_NE(newestOdd.find(oddComment), std::string::npos) << newestOdd;
    EXPECT_TRUE(StatusConnected()) << StatusText();
    EXPECT_TRUE(presenter.Shown.empty());
    // The call and the width a DXSpider node is asked for: no junk was taken for a login request.
    EXPECT_EQ(node.ReceivedLines().size(), 2U);
    EXPECT_LE(Mebibytes(endBytes - warmBytes), MemoryMarginMiB);
}

TEST_F(TelnetSoakTest, ANodeThatStopsAnswering) {
    StartLoggedIn();
    node.Send(SoakSpots(1, 100));
    ASSERT_TRUE(RunEventLoopUntil([&] { return SpotCount() == 100; }));
    const std::int64_t warmBytes = WarmUp();
    node.StopAnswering();
    Console().SendButton().click();
    ASSERT_TRUE(RunEventLoopUntil([&] { return node.ReceivedLines().size() == 3; })); // call, width, command
    RunEventLoopFor(2s);
    // A silent node looks like a quiet one: the program stays connected and shows what it has.
    EXPECT_TRUE(StatusConnected()) << StatusText();
    EXPECT_TRUE(NewestFirstWithoutGaps(MarksIn(0), 0, 100, 100));

    // Connect again: the node takes the connection but never asks for the call sign.
    Console().ConnectButton().click();
    ASSERT_TRUE(RunEventLoopUntil([&] { return node.ConnectionCount() == 2; }));
    RunEventLoopFor(2s);
    const std::int64_t endBytes = ResidentBytes();
    Report("node stops answering", warmBytes, endBytes);
    EXPECT_EQ(StatusText(), TryingToConnectCaption(NodeSettings()));
    EXPECT_EQ(BackgroundOf(Status()), QColor(255, 255, 255));
    EXPECT_EQ(Console().ConnectionLabel().text(), " Connected");
    EXPECT_TRUE(presenter.Shown.empty());
    EXPECT_TRUE(NewestFirstWithoutGaps(MarksIn(0), 0, 100, 100)); // the tabs keep their spots
    EXPECT_LE(Mebibytes(endBytes - warmBytes), MemoryMarginMiB);
}

} // namespace
} // namespace velkaro::testing
