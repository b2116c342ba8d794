#include "sources/spot_file_replay.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "display/line_preparation.h"
#include "sources/line_assembler.h"
#include "sources/spot_recorder.h"
#include "sources/telnet_session.h"
#include "support/cluster_lines.h"
#include "support/fake_cluster_node.h"
#include "tests/support/event_guard.h"
#include "tests/support/test_clock.h"

namespace velkaro {
namespace {

using testing::ClusterSpot;
using testing::FakeClusterNode;
using testing::WaitForEvent;

// The spot constants carry no line end, so that each test can choose its own. A replayed line is
// handed on without its end, which lets the tests compare with these constants directly.
const std::string SpotA =
    ClusterSpot("DL1ABC", 50110.0, "EA7ABC", "JN58KH<ES>IM76AB tnx fb sig", "1246Z") + " JN58";
const std::string SpotB = ClusterSpot("OK1XYZ", 144300.0, "I5ABC", "JN79<ES>jn53 big sigs", "1253Z");
const std::string SpotC = ClusterSpot("SM5XYZ", 144370.0, "OH1ABC", "KP20 ms 26 pings", "1251Z") + " KP03";
const std::string SpotD = ClusterSpot("EA3QQ", 50150.0, "G4ABC", "JN11CK<ES>IO91VL 55 qsb JO62", "1252Z");

std::string WithoutLineEnd(std::string line) {
    while (line.ends_with('\n') || line.ends_with('\r'))
        line.pop_back();
    return line;
}

class SpotFileReplayTest : public ::testing::Test {
protected:
    explicit SpotFileReplayTest(ReplayPace pace = {}) : replay(pace, time.Clock()) {
        QObject::connect(
            &replay, &SpotFileReplay::spotLineReplayed,
            [this](const std::string& line, const std::optional<std::chrono::sys_seconds>& arrival) {
                spots.push_back(line);
                arrivals.push_back(arrival);
                replayTimes.push_back(replay.ReplayTime());
            });
        QObject::connect(&replay, &SpotFileReplay::replayFailed,
                         [this](const QString& message) { failures.push_back(message.toStdString()); });
    }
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

    testing::TestClock time; // the pace is measured on it
    QTemporaryDir dir;
    SpotFileReplay replay;
    std::vector<std::string> spots;
    std::vector<std::optional<std::chrono::sys_seconds>> arrivals;
    // The replay's clock as each line was handed on.
    std::vector<std::optional<std::chrono::sys_seconds>> replayTimes;
    std::vector<std::string> failures;
};

TEST_F(SpotFileReplayTest, ReplaysTheSpotLinesEndedByLfCrLfOrCr) {
    const QString path = WriteFile(SpotA + "\a\a\n" + SpotB + "\r\n\r\nTo ALL de QX9ZZ: hi\r" + SpotC);
    QSignalSpy progress(&replay, &SpotFileReplay::replayProgress);
    ReplayToTheEnd(path);
    EXPECT_EQ(spots, (std::vector<std::string>{SpotA, SpotB, SpotC}));
    EXPECT_EQ(replay.SpotsReplayed(), 3);
    ASSERT_GE(progress.count(), 1);
    EXPECT_EQ(progress.last().at(0).toLongLong(), progress.last().at(1).toLongLong());
}

TEST_F(SpotFileReplayTest, AReplayHandsOnWhatTheLiveSessionHandedOnForTheSameText) {
    const std::string text = SpotA + "\a\a\r\n" + SpotB + "\r\nWWV de W0MU <18>:   SFI=150, A=4, K=1\r\n" +
                             SpotC + "\r\n" + SpotD + "\r\n" + SpotB + "\r\n";

    FakeClusterNode node;
    TelnetSession session;
    std::vector<std::string> live;
    std::string received;
    QObject::connect(&session, &TelnetSession::spotLineReceived,
                     [&](const std::string& line) { live.push_back(WithoutLineEnd(line)); });
    QObject::connect(&session, &TelnetSession::chunkReceived,
                     [&](const QByteArray& bytes) { received += bytes.toStdString(); });
    session.ConnectTelnetCluster({"TE1ST", "127.0.0.1", node.PortText(), "QX1ABC"});
    ASSERT_TRUE(WaitForEvent([&] { return session.State() == TelnetState::LoggedIn; }));
    for (std::size_t at = 0; at < text.size(); at += 37) {
        const std::size_t before = received.size();
        node.Send(text.substr(at, 37));
        ASSERT_TRUE(WaitForEvent([&] { return received.size() > before; }));
    }
    ASSERT_TRUE(WaitForEvent([&] { return live.size() == 5; }));

    ReplayToTheEnd(WriteFile(text));
    EXPECT_EQ(spots, live);
}

TEST_F(SpotFileReplayTest, StoppingEndsTheReplayAtOnce) {
    std::string text;
    for (int i = 0; i < 3 * ReplayPace{}.LinesPerSlice; ++i)
        text += SpotC + "\r\n";
    QSignalSpy finished(&replay, &SpotFileReplay::replayFinished);
    QObject::connect(&replay, &SpotFileReplay::replayProgress, [&] { replay.StopReplay(); });
    replay.ReplaySpotFile(WriteFile(text));
    ASSERT_TRUE(WaitForEvent([&] { return finished.count() == 1; }));
    EXPECT_FALSE(replay.Running());
    QTest::qWait(50);
    EXPECT_EQ(spots.size(), static_cast<std::size_t>(ReplayPace{}.LinesPerSlice)); // one slice, no more
}

TEST_F(SpotFileReplayTest, AFileThatCannotBeReadFailsWithAMessageNamingIt) {
    const QString missing = dir.filePath("no such file.txt");
    for (const QString& path : {missing, dir.path()}) {
        failures.clear();
        replay.ReplaySpotFile(path);
        ASSERT_EQ(failures.size(), 1U);
        EXPECT_NE(failures[0].find("'" + path.toStdString() + "'"), std::string::npos) << failures[0];
        EXPECT_FALSE(replay.Running());
    }
    EXPECT_TRUE(spots.empty());
}

using namespace std::chrono;
constexpr sys_seconds At1246 = sys_days{2026y / June / 14} + 12h + 46min + 5s;

// What the recorder wrote comes back as the lines it was given, each with its arrival time,
// at once by default, without waiting for the times.
TEST_F(SpotFileReplayTest, ARecordedFileGivesBackTheLinesReceivedWithTheirTimes) {
    const std::filesystem::path folder = std::filesystem::path(dir.path().toStdString()) / "spots";
    SpotRecorder recorder(folder);
    const std::vector<std::string> received = {SpotA + "\a\a\r\n", SpotB + "\r\n", SpotC, SpotD + "\n"};
    const std::vector<std::optional<sys_seconds>> times = {At1246, At1246 + 20min, At1246 + 20min,
                                                           At1246 + 3h};
    for (std::size_t i = 0; i < received.size(); ++i)
        ASSERT_EQ(recorder.Record(received[i], *times[i]), std::nullopt);
    ReplayToTheEnd(QString::fromStdString(recorder.FileOfDay(floor<days>(At1246)).string()));
    EXPECT_EQ(spots, (std::vector<std::string>{SpotA, SpotB, SpotC, SpotD}));
    EXPECT_EQ(arrivals, times);
    EXPECT_EQ(replayTimes, std::vector<std::optional<sys_seconds>>(4, std::nullopt));
}

// At a pace, each line with a time is handed on when the replay's clock reaches it, and not
// before; a line without a time follows the one before it. The test's clock moves only when
// the test moves it: the first progress report after a move shows that the replay has looked
// at the clock since.
TEST_F(SpotFileReplayTest, AtAPaceEachLineWaitsForItsTimeOnTheReplaysClock) {
    const std::string text = "2026-06-14T12:46:05Z " + SpotA + "\r\nTo ALL de QX9ZZ: hi\r\n" +
                             "2026-06-14T12:47:05Z " + SpotB + "\r\n" + "2026-06-14T12:47:05Z " + SpotC +
                             "\r\n" + SpotD + "\r\n" + "2026-06-14T12:56:05Z " + SpotA + "\r\n";
    const std::vector<std::string> order = {SpotA, SpotB, SpotC, SpotD, SpotA};
    const QString path = WriteFile(text);
    for (const ReplaySpeed speed : {ReplaySpeed::Recorded, ReplaySpeed::Times10, ReplaySpeed::Times60}) {
        SCOPED_TRACE(SpeedFactor(speed));
        spots.clear();
        arrivals.clear();
        replayTimes.clear();
        const int factor = SpeedFactor(speed);
        replay.SetSpeed(speed);
        QSignalSpy progress(&replay, &SpotFileReplay::replayProgress);
        QSignalSpy finished(&replay, &SpotFileReplay::replayFinished);
        replay.ReplaySpotFile(path);
        // The replay time a step of the test's clock brings, and what is out after it.
        const auto step = [&](seconds replayed, std::size_t out) {
            time.Steady += duration_cast<ConnectionClock::Steady::duration>(replayed) / factor;
            const int before = progress.count();
            ASSERT_TRUE(WaitForEvent([&] { return progress.count() > before && spots.size() >= out; }));
            EXPECT_EQ(spots, std::vector<std::string>(order.begin(), order.begin() + static_cast<long>(out)));
        };
        step(0s, 1);
        EXPECT_EQ(replay.ReplayTime(), At1246);
        step(30s, 1);
        EXPECT_EQ(replay.ReplayTime(), At1246 + 30s);
        step(30s, 4);
        step(480s, 4);
        EXPECT_EQ(replay.ReplayTime(), At1246 + 540s);
        step(60s, 5);
        ASSERT_TRUE(WaitForEvent([&] { return finished.count() == 1; }));
        EXPECT_EQ(arrivals, (std::vector<std::optional<sys_seconds>>{At1246, At1246 + 1min, At1246 + 1min,
                                                                     std::nullopt, At1246 + 10min}));
        EXPECT_EQ(replayTimes, (std::vector<std::optional<sys_seconds>>{At1246, At1246 + 1min, At1246 + 1min,
                                                                        At1246 + 1min, At1246 + 10min}));
    }
}

// A new speed goes on from the time reached; at once hands on what is left.
TEST_F(SpotFileReplayTest, ANewSpeedGoesOnFromTheTimeReached) {
    const std::string text = "2026-06-14T12:46:05Z " + SpotA + "\n2026-06-14T13:46:05Z " + SpotB +
                             "\n2026-06-14T14:46:05Z " + SpotC + "\n2026-06-14T18:46:05Z " + SpotD + "\n";
    replay.SetSpeed(ReplaySpeed::Times10);
    QSignalSpy finished(&replay, &SpotFileReplay::replayFinished);
    replay.ReplaySpotFile(WriteFile(text));
    ASSERT_TRUE(WaitForEvent([&] { return spots.size() == 1; }));
    time.Advance(3min); // 30 minutes at ×10
    replay.SetSpeed(ReplaySpeed::Times60);
    EXPECT_EQ(replay.ReplayTime(), At1246 + 30min);
    time.Advance(30s); // 30 more at ×60
    ASSERT_TRUE(WaitForEvent([&] { return spots.size() == 2; }));
    EXPECT_EQ(replayTimes.back(), At1246 + 1h);
    replay.SetSpeed(ReplaySpeed::AtOnce);
    ASSERT_TRUE(WaitForEvent([&] { return finished.count() == 1; }));
    EXPECT_EQ(spots, (std::vector<std::string>{SpotA, SpotB, SpotC, SpotD}));
    EXPECT_EQ(replay.ReplayTime(), std::nullopt);
}

// Small slices and blocks make the pace visible on a small file.
class SpotFileReplayPaceTest : public SpotFileReplayTest {
protected:
    static constexpr ReplayPace Pace{20, 2048, 1024};
    SpotFileReplayPaceTest() : SpotFileReplayTest(Pace) {}
};

TEST_F(SpotFileReplayPaceTest, ALongFileIsReplayedInSlicesFromTheEventLoop) {
    std::string text;
    const int lines = 5 * Pace.LinesPerSlice;
    for (int i = 0; i < lines; ++i)
        text += (i % 2 ? SpotB : SpotC) + "\r\n";
    QSignalSpy progress(&replay, &SpotFileReplay::replayProgress);
    bool otherEventRan = false;
    std::size_t handedOnThen = 0;
    QSignalSpy finished(&replay, &SpotFileReplay::replayFinished);
    replay.ReplaySpotFile(WriteFile(text));
    QTimer::singleShot(0, [&] {
        otherEventRan = true;
        handedOnThen = spots.size();
    });
    ASSERT_TRUE(WaitForEvent([&] { return finished.count() == 1; }));
    EXPECT_TRUE(otherEventRan);
    EXPECT_LT(handedOnThen, static_cast<std::size_t>(lines)); // the window was not held up to the end
    EXPECT_EQ(spots.size(), static_cast<std::size_t>(lines));
    ASSERT_GE(progress.count(), 5);
    for (int i = 1; i < progress.count(); ++i)
        EXPECT_GT(progress.at(i).at(0).toLongLong(), progress.at(i - 1).at(0).toLongLong());
    EXPECT_EQ(progress.last().at(0).toLongLong(), static_cast<qint64>(text.size()));
}

// A file of any size is read a block at a time: a slice reads only a little of it, lines
// that span two blocks (a CR LF split between them included) come out whole, and a long
// run of binary zeros, as in a sparse file, comes in pieces the live path would hand on.
TEST_F(SpotFileReplayPaceTest, AHugeFileIsReadABlockAtATime) {
    const qint64 block = Pace.ReadBlockBytes;
    std::string head = std::string(static_cast<std::size_t>(block - 1), 'x') + "\r\n" + SpotA + "\r\n";
    head += std::string(static_cast<std::size_t>(2 * block - 20) - head.size(), 'y') + "\n" + SpotB + "\n";
    const QString path = WriteFile(head);
    const qint64 size = 4 * static_cast<qint64>(LineAssembler::MaxLineBytes) + 12345;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(size)); // a hole of zeros
        file.seek(size);
        file.write(QByteArray::fromStdString("\r\n" + SpotC + "\r\n"));
    }
    std::vector<qint64> done;
    QObject::connect(&replay, &SpotFileReplay::replayProgress,
                     [&](qint64 bytes, qint64) { done.push_back(bytes); });
    ReplayToTheEnd(path);
    EXPECT_EQ(spots, (std::vector<std::string>{SpotA, SpotB, SpotC}));
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done.back(), size + static_cast<qint64>(SpotC.size()) + 4);
    EXPECT_GE(replay.BlocksRead(), size / block);
    qint64 before = 0;
    for (const qint64 bytes : done) {
        EXPECT_LE(bytes - before, Pace.BytesPerSlice + static_cast<qint64>(LineAssembler::MaxLineBytes));
        before = bytes;
    }
}

} // namespace
} // namespace velkaro
