#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include "sources/connection_clock.h"
#include "sources/replay_speed.h"

namespace velkaro {

// How much a replay does per turn of the event loop and reads per block.
struct ReplayPace {
    int LinesPerSlice = 200;
    // A slice also ends after this many bytes: a file of very long lines, or of none at all.
    qint64 BytesPerSlice = 256 * 1024;
    qint64 ReadBlockBytes = 64 * 1024;
};

// Responsible for replaying a file of recorded cluster lines: every "DX de " spot line in
// it is handed on, as the live session hands on what a node sends. The file is read a block
// at a time and its lines handed on in slices from the event loop, so a file of any size
// never freezes the window nor fills the memory, and progress is reported after every slice.
// A line may start with its arrival time ("2026-06-14T12:46:05Z DX de ..."): at a speed other
// than at once, such a line is held until its time has come on the replay's clock, which
// starts at the first arrival time and runs the speed's factor faster than the clock given.
// Lines without a time follow the line before them at once.
class SpotFileReplay : public QObject {
    Q_OBJECT

public:
    // The clock's Now measures the pace, its Tick is the longest wait between two looks at it.
    explicit SpotFileReplay(ReplayPace pace = {}, ConnectionClock clock = {}, QObject* parent = nullptr);

    // Starts replaying the file; a replay already running is stopped first. A file that
    // cannot be read ends the replay with replayFailed.
    void ReplaySpotFile(const QString& path);
    void StopReplay();
    // Takes effect at once, also in a replay that is running.
    void SetSpeed(ReplaySpeed speed);
    ReplaySpeed Speed() const { return speed_; }
    // The time the replay's clock has reached; none at once, or before the first arrival time.
    std::optional<std::chrono::sys_seconds> ReplayTime() const;
    bool Running() const { return file_.isOpen(); }
    const QString& FileName() const { return path_; }
    // The spot lines handed on by the current or last replay.
    std::int64_t SpotsReplayed() const { return spots_; }
    // Blocks read from the file by the current or last replay.
    std::int64_t BlocksRead() const { return blocks_; }

signals:
    // Emitted for each spot line (decoded, bells removed, without its line end and arrival
    // time); arrival is the time the line holds, if any.
    void spotLineReplayed(const std::string& line, const std::optional<std::chrono::sys_seconds>& arrival);
    // Emitted after every slice.
    void replayProgress(qint64 bytesDone, qint64 bytesTotal);
    // Emitted after the last line, and after StopReplay.
    void replayFinished();
    // Emitted when the file cannot be opened or read; the replay has ended.
    void replayFailed(const QString& message);

private:
    struct SpotLine {
        std::string Line;
        std::optional<std::chrono::sys_seconds> Arrival;
    };
    using Steady = ConnectionClock::Steady;

    void ReplaySlice();
    // The spot line without its arrival time; nothing for the rest of a recording, the
    // node's talk.
    static std::optional<SpotLine> SpotLineOf(const QByteArray& bytes);
    // How long the held line still waits; zero when it is due.
    Steady::duration WaitFor(const SpotLine& line);
    // The next line without its end (LF, CR LF or CR); a line longer than the live path
    // takes comes in pieces. Nothing at the end of the file or after a read error.
    std::optional<QByteArray> NextLine();
    // False after a read error.
    bool ReadMore();
    qint64 BytesDone() const;
    QString ReadFailureMessage() const;
    void Close();

    ReplayPace pace_;
    ConnectionClock clock_;
    ReplaySpeed speed_ = ReplaySpeed::AtOnce;
    // The replay's clock stood at start_ when the given one stood at startSteady_.
    std::optional<std::chrono::sys_time<Steady::duration>> start_;
    Steady::time_point startSteady_;
    std::optional<SpotLine> held_; // read, waiting for its time
    QString path_;
    QFile file_;
    QByteArray buffer_; // read from the file, from offset_ on not yet replayed
    qsizetype offset_ = 0;
    qint64 total_ = 0;
    bool readFailed_ = false;
    std::int64_t spots_ = 0;
    std::int64_t blocks_ = 0;
    unsigned generation_ = 0; // changes when a replay stops, so a running slice notices
    QTimer slice_;
};

} // namespace velkaro
