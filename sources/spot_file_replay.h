#pragma once

#include <optional>

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include "display/message_presenter.h"
#include "sources/telnet_chunk_processor.h"

namespace velkaro {

// Responsible for replaying a file of recorded cluster lines through the same chunk
// processing as live telnet data. The file is read a block at a time and its lines fed in
// slices from the event loop, so a file of any size never freezes the window nor fills the
// memory, and progress is reported after every slice.
class SpotFileReplay : public QObject {
    Q_OBJECT

public:
    static constexpr int LinesPerSlice = 200;
    // A slice also ends after this many bytes: a file of very long lines, or of none at all.
    static constexpr qint64 BytesPerSlice = 256 * 1024;
    static constexpr qint64 ReadBlockBytes = 64 * 1024;
    // While a line is being handled (a message box may be open) the next slice waits.
    static constexpr int BusyRetryMs = 50;

    SpotFileReplay(TelnetChunkProcessor& processor, MessagePresenter& presenter, QObject* parent = nullptr);

    // Starts replaying the file; a replay already running is stopped first. An empty path
    // (no file chosen) does nothing; a file that cannot be read gives a message naming it.
    void ReplaySpotFile(const QString& path);
    void StopReplay();
    bool Running() const { return file_.isOpen(); }

signals:
    void replayProgress(qint64 bytesDone, qint64 bytesTotal);
    // After the last line, after StopReplay and after a file that could not be read.
    void replayFinished();

private:
    void ReplaySlice();
    // The next line without its end (LF, CR LF or CR); a line longer than the live path
    // takes comes in pieces. Nothing at the end of the file or after a read error.
    std::optional<QByteArray> NextLine();
    // False after a read error.
    bool ReadMore();
    qint64 BytesDone() const;
    void ReportReadFailure();
    void Close();

    TelnetChunkProcessor& processor_;
    MessagePresenter& presenter_;
    QFile file_;
    QByteArray buffer_;   // read from the file, from offset_ on not yet replayed
    qsizetype offset_ = 0;
    qint64 total_ = 0;
    bool readFailed_ = false;
    unsigned generation_ = 0; // changes when a replay stops, so a running slice notices
    QTimer slice_;
};

} // namespace velkaro
