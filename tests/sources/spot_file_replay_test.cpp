#include "sources/spot_file_replay.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "tests/support/event_guard.h"

#include "display/line_preparation.h"
#include "sources/line_assembler.h"
#include "sources/telnet_session.h"
#include "sources/telnet_status.h"
#include "support/cluster_lines.h"
#include "support/fake_cluster_node.h"
#include "support/live_display.h"
#include "tests/support/scripted_presenter.h"

namespace velkaro {
namespace {

using testing::WaitForEvent;

using testing::ClusterSpot;
using testing::FakeClusterNode;
using testing::LiveDisplay;

const std::string SpotA =
    ClusterSpot("DL1ABC", 50110.0, "EA7ABC", "JN58KH<ES>IM76AB tnx fb sig", "1246Z") + " JN58";
const std::string SpotB = ClusterSpot("OK1XYZ", 144300.0, "I5ABC", "JN79<ES>jn53 big sigs", "1253Z");
const std::string SpotC = ClusterSpot("SM5XYZ", 144370.0, "OH1ABC", "KP20 ms 26 pings", "1251Z") + " KP03";
const std::string SpotD = ClusterSpot("EA3QQ", 50150.0, "G4ABC", "JN11CK<ES>IO91VL 55 qsb JO62", "1252Z");

class SpotFileReplayTest : public ::testing::Test {
protected:
    QString WriteFile(const std::string& bytes) {
        const QString path = dir.filePath("Telnet_Debug_Datei.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }
    void ReplayToTheEnd(const QString& path) {
        QSignalSpy finished(&replay, &SpotFileReplay::replayFinished);
        replay.ReplaySpotFile(path);
        ASSERT_TRUE(WaitForEvent([&] { return finished.count() == 1; }));
        EXPECT_FALSE(replay.Running());
    }

    QTemporaryDir dir;
    LiveDisplay<> display;
    ScriptedPresenter presenter;
    SpotFileReplay replay{display.Processor, presenter};
};

TEST_F(SpotFileReplayTest, ReplaysLinesEndedByLfCrLfOrCr) {
    const QString path = WriteFile(SpotA + "\a\a\n" + SpotB + "\r\n\r\nTo ALL de QX9ZZ: hi\r" + SpotC);
    QSignalSpy progress(&replay, &SpotFileReplay::replayProgress);
    ReplayToTheEnd(path);
    EXPECT_EQ(display.HandedOn(), (std::vector<std::string>{SpotA, SpotB, SpotC}));
    EXPECT_TRUE(display.Panes.Shown(0).Text().starts_with(SpotC.substr(6, 30)));
    ASSERT_GE(progress.count(), 1);
    EXPECT_EQ(progress.last().at(0).toLongLong(), progress.last().at(1).toLongLong());
    EXPECT_TRUE(display.Sender.Lines.empty());
}

TEST_F(SpotFileReplayTest, AReplayShowsWhatTheLiveSessionShowedForTheSameText) {
    const std::string text = SpotA + "\a\a\r\n" + SpotB + "\r\nWWV de W0MU <18>:   SFI=150, A=4, K=1\r\n" +
                             SpotC + "\r\n" + SpotD + "\r\n" + SpotB + "\r\n";

    FakeClusterNode node;
    LiveDisplay<> live;
    TelnetSession session(live.Processor, live.Status, live.Console, presenter);
    session.ConnectTelnetCluster(testing::TestSettings(node.PortText()));
    ASSERT_TRUE(WaitForEvent([&] { return live.Status.Background() == StatusYellow; }));
    for (std::size_t at = 0; at < text.size(); at += 37) {
        const std::size_t received = live.Console.ReceivedText.size();
        node.Send(text.substr(at, 37));
        ASSERT_TRUE(WaitForEvent([&] { return live.Console.ReceivedText.size() > received; }));
    }
    ASSERT_TRUE(WaitForEvent([&] { return live.HandedOn().size() == 5; }));

    ReplayToTheEnd(WriteFile(text));
    ASSERT_EQ(display.HandedOn().size(), 5U);
    for (int tab = 0; tab < TabCount; ++tab) {
        std::vector<Piece> shownLive = live.Panes.Shown(tab).Runs();
        ASSERT_FALSE(shownLive.empty());
        EXPECT_EQ(shownLive.back().Colour, (Colour{0, 0, 255})); // the banner stands below the spots
        shownLive.pop_back();
        EXPECT_EQ(display.Panes.Shown(tab).Runs(), shownLive) << tab;
    }
}

TEST_F(SpotFileReplayTest, ALongFileIsReplayedInSlicesFromTheEventLoop) {
    std::string text;
    const int lines = 5 * SpotFileReplay::LinesPerSlice;
    for (int i = 0; i < lines; ++i)
        text += (i % 2 ? SpotB : SpotC) + "\r\n";
    QSignalSpy progress(&replay, &SpotFileReplay::replayProgress);
    QSignalSpy finished(&replay, &SpotFileReplay::replayFinished);
    bool otherEventRan = false;
    std::size_t handedOnThen = 0;
    replay.ReplaySpotFile(WriteFile(text));
    QTimer::singleShot(0, [&] {
        otherEventRan = true;
        handedOnThen = display.HandedOn().size();
    });
    ASSERT_TRUE(WaitForEvent([&] { return finished.count() == 1; }));
    EXPECT_TRUE(otherEventRan);
    EXPECT_LT(handedOnThen, static_cast<std::size_t>(lines)); // the window was not held up to the end
    EXPECT_EQ(display.Processor.SpotHistory().Count(), lines);
    ASSERT_EQ(progress.count(), 5);
    for (int i = 1; i < progress.count(); ++i)
        EXPECT_GT(progress.at(i).at(0).toLongLong(), progress.at(i - 1).at(0).toLongLong());
    EXPECT_EQ(progress.last().at(0).toLongLong(), static_cast<qint64>(text.size()));
}

TEST_F(SpotFileReplayTest, StoppingEndsTheReplayAtOnce) {
    std::string text;
    for (int i = 0; i < 3 * SpotFileReplay::LinesPerSlice; ++i)
        text += SpotC + "\r\n";
    QSignalSpy finished(&replay, &SpotFileReplay::replayFinished);
    QObject::connect(&replay, &SpotFileReplay::replayProgress, [&] { replay.StopReplay(); });
    replay.ReplaySpotFile(WriteFile(text));
    ASSERT_TRUE(WaitForEvent([&] { return finished.count() == 1; }));
    EXPECT_FALSE(replay.Running());
    QTest::qWait(50);
    EXPECT_EQ(display.Processor.SpotHistory().Count(), SpotFileReplay::LinesPerSlice); // one slice, no more
}

TEST_F(SpotFileReplayTest, AFileThatCannotBeReadGivesAMessageNamingIt) {
    const QString missing = dir.filePath("no such file.txt");
    for (const QString& path : {missing, dir.path()}) {
        presenter.Shown.clear();
        QSignalSpy finished(&replay, &SpotFileReplay::replayFinished);
        replay.ReplaySpotFile(path);
        ASSERT_EQ(presenter.Shown.size(), 1U);
        EXPECT_NE(presenter.Shown[0].Text.find("'" + path.toStdString() + "'"), std::string::npos)
            << presenter.Shown[0].Text;
        EXPECT_EQ(presenter.Shown[0].Icon, MessageIcon::Exclamation);
        EXPECT_EQ(finished.count(), 1);
    }
    replay.ReplaySpotFile(QString()); // no file chosen
    EXPECT_EQ(presenter.Shown.size(), 1U);
    EXPECT_EQ(display.Panes.Shown(0).Text(), "");
    EXPECT_TRUE(display.Activity.Captions().empty());
    EXPECT_EQ(display.Processor.SpotHistory().Count(), 0);
}

// A file of any size is read a block at a time: a slice reads only a little of it, lines
// that span two blocks (a CR LF split between them included) come out whole, and a long
// run of binary zeros, as in a sparse file, comes in pieces the live path would hand on.
TEST_F(SpotFileReplayTest, AHugeFileIsReadABlockAtATime) {
    const qint64 block = SpotFileReplay::ReadBlockBytes;
    std::string head = std::string(static_cast<std::size_t>(block - 1), 'x') + "\r\n" + SpotA + "\r\n";
    head += std::string(static_cast<std::size_t>(2 * block - 20) - head.size(), 'y') + "\n" + SpotB + "\n";
    const QString path = WriteFile(head);
    const qint64 size = 16 * 1024 * 1024;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(size)); // a hole of zeros
        file.seek(size);
        file.write(QByteArray::fromStdString("\r\n" + SpotC + "\r\n"));
    }
    std::vector<qint64> done;
    QObject::connect(&replay, &SpotFileReplay::replayProgress, [&](qint64 bytes, qint64) { done.push_back(bytes); });
    ReplayToTheEnd(path);
    EXPECT_EQ(display.HandedOn(), (std::vector<std::string>{SpotA, SpotB, SpotC}));
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done.back(), size + static_cast<qint64>(SpotC.size()) + 4);
    qint64 before = 0;
    for (const qint64 bytes : done) {
        EXPECT_LE(bytes - before, SpotFileReplay::BytesPerSlice + static_cast<qint64>(LineAssembler::MaxLineBytes));
        before = bytes;
    }
}

} // namespace
} // namespace velkaro
