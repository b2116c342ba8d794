#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "sources/numbered_log.h"
#include "sources/telnet_chunk_processor.h"
#include "sources/telnet_settings.h"

class QTcpSocket;

namespace velkaro {

enum class TelnetState {
    Closed,     // no connection
    Connecting, // the socket is being opened
    Open,       // the socket is open; the node has not shown its prompt yet
    LoggedIn,   // the node's prompt has come
};

// Responsible for the connection to a telnet DX cluster: it opens it, answers the login
// request with the call sign, records every chunk read and hands on the node's spot lines
// and prompt. It shows nothing itself: what happens goes out as signals. There is no
// reconnection of its own: a new connection is made only by ConnectTelnetCluster.
class TelnetSession : public QObject {
    Q_OBJECT

public:
    // Each sent line is followed by this pause before the next one goes out.
    static constexpr int SendPauseMs = 100;
    // At most this much is read per turn of the event loop. A flood is then handled a slice
    // at a time, with the window painted and clicks handled in between; the rest waits in the
    // socket, and TCP slows the node down.
    static constexpr qint64 DefaultReadSliceBytes = 16 * 1024;
    // A node that does not answer the connection attempt in this time is given up.
    static constexpr std::chrono::seconds ConnectTimeout{30};

    explicit TelnetSession(qint64 readSliceBytes = DefaultReadSliceBytes, QObject* parent = nullptr);
    ~TelnetSession() override;

    // Closes any connection, then connects to the node of the settings. The outcome arrives
    // later, as signals. A port that is not a number fails at once.
    void ConnectTelnetCluster(const TelnetSettings& settings);
    // Closes the connection; the state becomes Closed with no reason.
    void CloseTelnet();
    // The text and CR LF, as UTF-8; nothing is sent without a connection.
    void SendLine(std::string_view text);

    TelnetState State() const { return state_; }
    bool TelnetConnected() const { return state_ == TelnetState::Open || state_ == TelnetState::LoggedIn; }
    const TelnetSettings& Settings() const { return settings_; }
    // The chunks as received, bytes unchanged.
    const NumberedLog& ChunkLog() const { return chunkLog_; }
    NumberedLog& ChunkLog() { return chunkLog_; }

signals:
    // Emitted when the state changes. reason says, in plain words, why a connection that the
    // user did not close has closed; it is empty otherwise.
    void stateChanged(velkaro::TelnetState state, const QString& reason);
    // Emitted when a connection could not be made or broke with an error (not a close by
    // the node), with the cause in plain words.
    void connectionFailed(const QString& reason);
    // Emitted for every chunk read from the socket, bytes as received.
    void chunkReceived(const QByteArray& bytes);
    // Emitted once for each spot line, whole, decoded, bells removed.
    void spotLineReceived(const std::string& line);
    // Emitted for each prompt line the node sends.
    void promptReceived(const std::string& prompt);

private:
    void OnConnected();
    void OnReadyRead();
    void OnDisconnected();
    void OnErrorOccurred(QAbstractSocket::SocketError error);
    void OnBytesWritten();
    void ReadAvailable(QTcpSocket* socket);
    void EndConnection(const QString& reason);
    void DropSocket();
    void SendNext();
    void SetState(TelnetState state, const QString& reason = {});
    void Fail(const QString& reason);

    qint64 readSliceBytes_;
    TelnetSettings settings_;
    TelnetChunkProcessor processor_;
    TelnetState state_ = TelnetState::Closed;

    QPointer<QTcpSocket> socket_;
    bool ended_ = false; // the current socket's close or error has been handled
    QTimer connectTimer_;
    NumberedLog chunkLog_{ChunkLogLimit, ChunkLogByteLimit};

    std::deque<QByteArray> outgoing_;
    bool sendInProgress_ = false;
    QTimer sendPause_;
};

// The port of the settings, when it is a number from 1 to 65535 (blanks around it allowed).
std::optional<quint16> TelnetPortNumber(std::string_view port);

// Why a socket failed, in the words the status line and the messages use.
QString SocketFailureReason(QAbstractSocket::SocketError error, const QString& errorString);

} // namespace velkaro
