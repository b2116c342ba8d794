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

#include "sources/connection_clock.h"
#include "sources/history_answers.h"
#include "sources/keep_alive.h"
#include "sources/node_text.h"
#include "sources/numbered_log.h"
#include "sources/telnet_chunk_processor.h"
#include "sources/telnet_negotiation.h"
#include "sources/telnet_settings.h"

class QTcpSocket;

namespace velkaro {

enum class TelnetState {
    Closed,     // no connection
    Connecting, // the socket is being opened
    Open,       // the socket is open; the node has not shown its prompt yet
    LoggedIn,   // the node's prompt has come
};

// Responsible for one connection to a telnet DX cluster at a time: it opens it, refuses the
// node's telnet options, answers the login request with the call sign, sends the commands
// after the login, keeps a quiet connection alive (and finds a dead one), records every chunk
// read, and hands on the node's spot lines, its prompt and the rest of its text. After a
// reconnect it asks a DXSpider node for the spots missed meanwhile; the answers to history
// commands come out oldest first, without the spots shown already. It shows nothing itself:
// what happens goes out as signals. Reconnecting is TelnetKeeper's business.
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
    // A history answer whose prompt has not come this long after its last line is handed on
    // as far as it came.
    static constexpr std::chrono::seconds AnswerTimeout{30};

    explicit TelnetSession(ConnectionClock clock = {}, qint64 readSliceBytes = DefaultReadSliceBytes,
                           QObject* parent = nullptr);
    ~TelnetSession() override;

    // Closes any connection, then connects to the node of the settings. The outcome arrives
    // later, as signals. A port that is not a number is refused at once. fillGapSince: the
    // connection replaces a lost one that had logged in at this time (UTC); once logged in,
    // a DXSpider node is asked for the spots since then that were not shown.
    void ConnectTelnetCluster(const TelnetSettings& settings, const TelnetOptions& options = {},
                              std::optional<std::chrono::sys_seconds> fillGapSince = std::nullopt);
    // Closes the connection; the state becomes Closed with no reason.
    void CloseTelnet();
    // The text and CR LF, as UTF-8; nothing is sent without a connection.
    void SendLine(std::string_view text);

    TelnetState State() const { return state_; }
    bool TelnetConnected() const { return state_ == TelnetState::Open || state_ == TelnetState::LoggedIn; }
    const TelnetSettings& Settings() const { return settings_; }
    // What the node's prompt said it is, on the current or last connection.
    NodeKind Node() const { return node_; }
    // When the current or last connection logged in (UTC); nothing when it did not.
    std::optional<std::chrono::sys_seconds> LoggedInSince() const { return loggedInSince_; }
    // The chunks as received, bytes unchanged.
    const NumberedLog& ChunkLog() const { return chunkLog_; }
    NumberedLog& ChunkLog() { return chunkLog_; }
    // The spots shown so far are gone from the screen: a history answer may show them again.
    void ForgetShownSpots() { answers_.ForgetShown(); }

signals:
    // Emitted when the state changes. reason says, in plain words, why a connection that the
    // user did not close has closed; it is empty otherwise.
    void stateChanged(velkaro::TelnetState state, const QString& reason);
    // Emitted when a connection could not be made or broke with an error (not a close by
    // the node), with the cause in plain words.
    void connectionFailed(const QString& reason);
    // Emitted when trying again is of no use: the node turned the call away or logged it in
    // elsewhere, or the port is no number. The state becomes Closed with the same reason.
    void refused(const QString& reason);
    // Emitted for every chunk read from the socket: its text, telnet commands taken out.
    void chunkReceived(const QByteArray& text);
    // Emitted once for each spot line, whole, decoded, bells removed. madeAt: for a spot of a
    // history answer (the gap fill), the time it was made; none for a spot new now.
    void spotLineReceived(const std::string& line, std::optional<std::chrono::sys_seconds> madeAt);
    // Emitted for the first prompt of a connection: the login is complete. Empty for a node
    // whose prompt is of no kind told apart, once its first spot has shown the login.
    void promptReceived(const std::string& prompt);
    // Emitted for the node's other text (announcements, talk, WWV, command answers, ...),
    // each line without its line end.
    void nodeLineReceived(velkaro::NodeLineKind kind, const std::string& line);

private:
    void OnConnected();
    void OnReadyRead();
    void OnDisconnected();
    void OnErrorOccurred(QAbstractSocket::SocketError error);
    void OnBytesWritten();
    void OnTick();
    void OnPrompt(const std::string& prompt);
    void OnNodeText(NodeLineKind kind, const std::string& line);
    void OnSpotLine(const std::string& line);
    void ReadAvailable(QTcpSocket* socket);
    void Send(std::string_view text, std::optional<std::chrono::sys_seconds> notBefore);
    void HandOn(const std::string& line, std::optional<std::chrono::sys_seconds> madeAt = std::nullopt);
    void HandOnAnswer(const std::vector<std::string>& lines);
    void EndConnection(const QString& reason);
    void DropSocket();
    void SendNext();
    void SetState(TelnetState state, const QString& reason = {});
    void Refuse(const QString& reason);

    ConnectionClock clock_;
    qint64 readSliceBytes_;
    TelnetSettings settings_;
    TelnetOptions options_;
    std::optional<std::chrono::sys_seconds> fillGapSince_;
    TelnetChunkProcessor processor_;
    TelnetNegotiation negotiation_;
    HistoryAnswers answers_;
    KeepAlive keepAlive_;
    TelnetState state_ = TelnetState::Closed;
    NodeKind node_ = NodeKind::Unknown;
    std::optional<std::chrono::sys_seconds> loggedInSince_;
    QString refusal_;       // the node's words turning the call away, if it closes before its prompt
    bool callSent_ = false; // the login request has been answered

    QPointer<QTcpSocket> socket_;
    bool ended_ = false; // the current socket's close or error has been handled
    QTimer tick_;
    ConnectionClock::Steady::time_point connectDeadline_{};
    ConnectionClock::Steady::time_point answerDue_{};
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
