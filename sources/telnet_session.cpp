#include "sources/telnet_session.h"

#include <QTcpSocket>

#include "analysis/text.h"

namespace velkaro {

std::optional<quint16> TelnetPortNumber(std::string_view port) {
    const std::string_view digits = TrimSpaces(port);
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value == 0 || value > 65535) return std::nullopt;
    return static_cast<quint16>(value);
}

QString SocketFailureReason(QAbstractSocket::SocketError error, const QString& errorString) {
    switch (error) {
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("the name could not be found");
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("the node refused the connection");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("closed by the node");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("no answer within %1 s").arg(TelnetSession::ConnectTimeout.count());
    case QAbstractSocket::NetworkError:
        return QStringLiteral("the network is unreachable");
    default:
        return errorString;
    }
}

TelnetSession::TelnetSession(qint64 readSliceBytes, QObject* parent)
    : QObject(parent), readSliceBytes_(readSliceBytes),
      processor_({[this] { SendLine(settings_.OwnCall); },
                  [this](const std::string& line) { emit spotLineReceived(line); },
                  [this](const std::string& prompt) {
                      SetState(TelnetState::LoggedIn);
                      emit promptReceived(prompt);
                  }}) {
    sendPause_.setSingleShot(true);
    sendPause_.setTimerType(Qt::PreciseTimer); // a coarse timer may end the pause early
    connect(&sendPause_, &QTimer::timeout, this, [this] {
        sendInProgress_ = false;
        SendNext();
    });
    connectTimer_.setSingleShot(true);
    connectTimer_.setInterval(ConnectTimeout);
    connect(&connectTimer_, &QTimer::timeout, this, [this] {
        if (socket_ && state_ == TelnetState::Connecting) {
            const QString reason = SocketFailureReason(QAbstractSocket::SocketTimeoutError, {});
            DropSocket();
            SetState(TelnetState::Closed, reason);
            emit connectionFailed(reason);
        }
    });
}

TelnetSession::~TelnetSession() {
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

void TelnetSession::ConnectTelnetCluster(const TelnetSettings& settings) {
    CloseTelnet();
    settings_ = settings;
    const auto port = TelnetPortNumber(settings.Port);
    if (!port) {
        Fail(QStringLiteral("the port \"%1\" is not a number from 1 to 65535")
                 .arg(QString::fromStdString(settings.Port)));
        return;
    }
    // A fresh socket per connection, so nothing of the old one can still arrive.
    QTcpSocket* socket = new QTcpSocket(this);
    socket->setReadBufferSize(readSliceBytes_);
    socket_ = socket;
    ended_ = false;
    connect(socket, &QTcpSocket::connected, this, &TelnetSession::OnConnected);
    connect(socket, &QTcpSocket::readyRead, this, &TelnetSession::OnReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, &TelnetSession::OnDisconnected);
    connect(socket, &QTcpSocket::errorOccurred, this, &TelnetSession::OnErrorOccurred);
    connect(socket, &QTcpSocket::bytesWritten, this, &TelnetSession::OnBytesWritten);
    SetState(TelnetState::Connecting);
    connectTimer_.start();
    socket->connectToHost(QString::fromStdString(settings.Host), *port);
}

void TelnetSession::CloseTelnet() {
    if (!socket_) return;
    const bool wasOpen = !ended_;
    DropSocket();
    if (wasOpen) processor_.EndOfStream();
    SetState(TelnetState::Closed);
}

void TelnetSession::SendLine(std::string_view text) {
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) return;
    QByteArray line(text.data(), static_cast<qsizetype>(text.size()));
    line += "\r\n";
    outgoing_.push_back(std::move(line));
    SendNext();
}

void TelnetSession::SendNext() {
    if (sendInProgress_ || outgoing_.empty() || !socket_) return;
    sendInProgress_ = true;
    socket_->write(outgoing_.front());
    outgoing_.pop_front();
}

void TelnetSession::OnBytesWritten() {
    // The send is complete once the socket has written everything; then pause.
    if (socket_ && socket_->bytesToWrite() == 0 && sendInProgress_ && !sendPause_.isActive())
        sendPause_.start(SendPauseMs);
}

void TelnetSession::OnConnected() {
    connectTimer_.stop();
    SetState(TelnetState::Open);
}

void TelnetSession::OnReadyRead() {
    ReadAvailable(qobject_cast<QTcpSocket*>(sender()));
}

void TelnetSession::ReadAvailable(QTcpSocket* socket) {
    // Data that arrives while a chunk is being handled raises no second readyRead, so
    // read until nothing is left; what came meanwhile is handled after, in order.
    QPointer<QTcpSocket> guard(socket);
    while (guard && guard == socket_ && guard->bytesAvailable() > 0) {
        const QByteArray bytes = guard->readAll();
        chunkLog_.Append(bytes.toStdString());
        emit chunkReceived(bytes);
        processor_.ProcessTelnetChunk(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
}

void TelnetSession::OnDisconnected() {
    if (ended_) return;
    ReadAvailable(qobject_cast<QTcpSocket*>(sender()));
    EndConnection(SocketFailureReason(QAbstractSocket::RemoteHostClosedError, {}));
}

void TelnetSession::OnErrorOccurred(QAbstractSocket::SocketError error) {
    // A close by the node is the close event, which follows as disconnected().
    if (error == QAbstractSocket::RemoteHostClosedError || ended_) return;
    const QString reason = SocketFailureReason(error, socket_ ? socket_->errorString() : QString());
    EndConnection(reason);
    emit connectionFailed(reason);
}

void TelnetSession::EndConnection(const QString& reason) {
    ended_ = true;
    connectTimer_.stop();
    outgoing_.clear();
    sendPause_.stop();
    sendInProgress_ = false;
    processor_.EndOfStream();
    SetState(TelnetState::Closed, reason);
}

void TelnetSession::DropSocket() {
    QTcpSocket* socket = socket_;
    socket_ = nullptr;
    ended_ = true;
    connectTimer_.stop();
    outgoing_.clear();
    sendPause_.stop();
    sendInProgress_ = false;
    if (socket) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater(); // we may be inside one of its signals
    }
}

void TelnetSession::SetState(TelnetState state, const QString& reason) {
    state_ = state;
    emit stateChanged(state, reason);
}

void TelnetSession::Fail(const QString& reason) {
    SetState(TelnetState::Closed, reason);
    emit connectionFailed(reason);
}

} // namespace velkaro
