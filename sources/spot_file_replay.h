#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include "display/message_presenter.h"
#include "sources/telnet_chunk_processor.h"

namespace velkaro {

// Responsible for replaying a file of recorded cluster lines through the same chunk
// processing as live telnet data. The lines are fed in slices from the event loop, so a
// long file never freezes the window, and progress is reported after every slice.
class SpotFileReplay : public QObject {
    Q_OBJECT

public:
    static constexpr int LinesPerSlice = 200;
    // While a line is being handled (a message box may be open) the next slice waits.
    static constexpr int BusyRetryMs = 50;

    SpotFileReplay(TelnetChunkProcessor& processor, MessagePresenter& presenter, QObject* parent = nullptr);

    // Starts replaying the file; a replay already running is stopped first. An empty path
    // (no file chosen) does nothing; a file that cannot be read gives a message naming it.
    void ReplaySpotFile(const QString& path);
    void StopReplay();
    bool Running() const { return !data_.isEmpty(); }

signals:
    void replayProgress(qint64 bytesDone, qint64 bytesTotal);
    // After the last line, after StopReplay and after a file that could not be read.
    void replayFinished();

private:
    void ReplaySlice();

    TelnetChunkProcessor& processor_;
    MessagePresenter& presenter_;
    QByteArray data_;
    qsizetype offset_ = 0;
    unsigned generation_ = 0; // changes when a replay stops, so a running slice notices
    QTimer slice_;
};

} // namespace velkaro
