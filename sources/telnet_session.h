#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "display/label_view.h"
#include "display/message_presenter.h"
#include "sources/console_view.h"
#include "sources/numbered_log.h"
#include "sources/telnet_chunk_processor.h"
#include "sources/telnet_settings.h"

class QTcpSocket;

namespace velkaro {

// Responsible for the connection to a telnet DX cluster: it opens it, keeps its state in
// the status line and the console, records every chunk read and passes the bytes on to
// the chunk processor. There is no reconnection of its own: a new connection is made only
// by ConnectTelnetCluster.
class TelnetSession : public QObject, public LineSender {
    Q_OBJECT

public:
    // Each sent line is followed by this pause before the next one goes out.
    static constexpr int SendPauseMs = 100;
    // At most this much is read per turn of the event loop. A flood is then handled a slice
    // at a time, with the window painted and clicks handled in between; the rest waits in the
    // socket, and TCP slows the node down.
    static constexpr qint64 ReadSliceBytes = 16 * 1024;

    TelnetSession(TelnetChunkProcessor& processor, LabelView& status, ConsoleView& console,
                  MessagePresenter& presenter, QObject* parent = nullptr);
    ~TelnetSession() override;

    // Closes any connection, then connects to the cluster of the settings. The outcome
    // arrives later: the status line follows it. A port that is not a number gives the
    // connection-failure message at once.
    void ConnectTelnetCluster(const TelnetSettings& settings);
    // Closes the connection without showing it closed (the caller is reconfiguring).
    void CloseTelnet();
    // The text and CR LF, as UTF-8; nothing is sent without a connection.
    void SendLine(std::string_view text) override;

    bool TelnetConnected() const { return telnetConnected_; }
    // The chunks as received, bytes unchanged.
    const NumberedLog& ChunkLog() const { return chunkLog_; }
    NumberedLog& ChunkLog() { return chunkLog_; }
    // The last chunk read, as text.
    const std::string& CurrentChunk() const { return currentChunk_; }

private:
    void OnConnected();
    void OnReadyRead();
    void OnDisconnected();
    void OnErrorOccurred(QAbstractSocket::SocketError error);
    void OnBytesWritten();
    void ReadAvailable(QTcpSocket* socket);
    void EndConnection();
    void DropSocket();
    void SendNext();
    void ShowConnectionFailure();

    TelnetChunkProcessor& processor_;
    LabelView& status_;
    ConsoleView& console_;
    MessagePresenter& presenter_;
    TelnetSettings settings_;

    QPointer<QTcpSocket> socket_;
    bool ended_ = false; // the current socket's close or error has been handled
    bool telnetConnected_ = false;
    NumberedLog chunkLog_{ChunkLogLimit, ChunkLogByteLimit};
    std::string currentChunk_;

    std::deque<QByteArray> outgoing_;
    bool sendInProgress_ = false;
    QTimer sendPause_;
};

// The port of the settings, when it is a number from 1 to 65535 (blanks around it allowed).
std::optional<quint16> TelnetPortNumber(std::string_view port);

} // namespace velkaro
