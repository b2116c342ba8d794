#include "sources/telnet_session.h"

#include <QTcpSocket>

#include "analysis/text.h"

namespace velkaro {

namespace {

QString DurationText(std::chrono::seconds duration) {
    if (duration.count() % 60 == 0) return QStringLiteral("%1 min").arg(duration.count() / 60);
    return QStringLiteral("%1 s").arg(duration.count());
}

} // namespace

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

TelnetSession::TelnetSession(ConnectionClock clock, qint64 readSliceBytes, QObject* parent)
    : QObject(parent), clock_(std::move(clock)), readSliceBytes_(readSliceBytes),
      processor_({[this] {
                      callSent_ = true;
                      SendLine(settings_.OwnCall);
                  },
                  [this](const std::string& line) { OnSpotLine(line); },
                  [this](const std::string& prompt) { OnPrompt(prompt); },
                  [this](NodeLineKind kind, const std::string& line) { OnNodeText(kind, line); }}) {
    sendPause_.setSingleShot(true);
    sendPause_.setTimerType(Qt::PreciseTimer); // a coarse timer may end the pause early
    connect(&sendPause_, &QTimer::timeout, this, [this] {
        sendInProgress_ = false;
        SendNext();
    });
    tick_.setInterval(clock_.Tick);
    connect(&tick_, &QTimer::timeout, this, &TelnetSession::OnTick);
}

TelnetSession::~TelnetSession() {
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

void TelnetSession::ConnectTelnetCluster(const TelnetSettings& settings, const TelnetOptions& options,
                                         std::optional<std::chrono::sys_seconds> fillGapSince) {
    CloseTelnet();
    settings_ = settings;
    options_ = options;
    fillGapSince_ = fillGapSince;
    node_ = NodeKind::Unknown;
    loggedInSince_.reset();
    refusal_.clear();
    callSent_ = false;
    const auto port = TelnetPortNumber(settings.Port);
    if (!port) {
        Refuse(QStringLiteral("the port \"%1\" is not a number from 1 to 65535")
                   .arg(QString::fromStdString(settings.Port)));
        return;
    }
    processor_.StartConnection(settings.OwnCall);
    negotiation_ = TelnetNegotiation();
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
    connectDeadline_ = clock_.SteadyNow() + ConnectTimeout;
    tick_.start();
    socket->connectToHost(QString::fromStdString(settings.Host), *port);
}

void TelnetSession::CloseTelnet() {
    if (!socket_) return;
    const bool wasOpen = !ended_;
    DropSocket();
    if (wasOpen) {
        processor_.EndOfStream();
        HandOnAnswer(answers_.Finish());
    }
    SetState(TelnetState::Closed);
}

void TelnetSession::SendLine(std::string_view text) {
    Send(text, std::nullopt);
}

void TelnetSession::Send(std::string_view text, std::optional<std::chrono::sys_seconds> notBefore) {
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) return;
    // Each line sent after the login is answered by a prompt of its own.
    if (state_ == TelnetState::LoggedIn) {
        answers_.Sent(text, notBefore);
        if (IsHistoryCommand(text)) answerDue_ = clock_.SteadyNow() + AnswerTimeout;
    }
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

// One line may raise several bytesWritten signals, so an active pause is left to run and is not
// started afresh.
void TelnetSession::OnBytesWritten() {
    // The send is complete once the socket has written everything; then pause.
    if (socket_ && socket_->bytesToWrite() == 0 && sendInProgress_ && !sendPause_.isActive())
        sendPause_.start(SendPauseMs);
}

void TelnetSession::OnConnected() {
    // The system's own probes find a link that died while we had nothing to send.
    socket_->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    keepAlive_ = KeepAlive(options_.KeepAliveQuietTime);
    keepAlive_.Start(clock_.SteadyNow());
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
        keepAlive_.BytesArrived(clock_.SteadyNow());
        chunkLog_.Append(bytes.toStdString());
        const TelnetBytes telnet =
            negotiation_.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        // Refusals go out at once, past the line queue: a node may wait for them.
        if (!telnet.Replies.empty())
            guard->write(telnet.Replies.data(), static_cast<qint64>(telnet.Replies.size()));
        if (telnet.Data.empty()) continue;
        emit chunkReceived(QByteArray(telnet.Data.data(), static_cast<qsizetype>(telnet.Data.size())));
        processor_.ProcessTelnetChunk(telnet.Data);
    }
}

void TelnetSession::OnTick() {
    const auto now = clock_.SteadyNow();
    if (state_ == TelnetState::Connecting && now >= connectDeadline_) {
        const QString reason = SocketFailureReason(QAbstractSocket::SocketTimeoutError, {});
        DropSocket();
        SetState(TelnetState::Closed, reason);
        emit connectionFailed(reason);
        return;
    }
    if (!TelnetConnected()) return;
    if (answers_.Gathering() && now >= answerDue_) HandOnAnswer(answers_.Finish());
    switch (keepAlive_.Check(now)) {
    case KeepAlive::Action::Wait:
        return;
    case KeepAlive::Action::SendLineEnd:
        SendLine("");
        return;
    case KeepAlive::Action::Dead: {
        const auto silence = std::chrono::duration_cast<std::chrono::seconds>(options_.KeepAliveQuietTime +
                                                                              KeepAlive::AnswerTime);
        const QString reason =
            QStringLiteral("the node stopped answering (nothing for %1)").arg(DurationText(silence));
        DropSocket();
        processor_.EndOfStream();
        HandOnAnswer(answers_.Finish());
        SetState(TelnetState::Closed, reason);
        return;
    }
    }
}

void TelnetSession::OnSpotLine(const std::string& line) {
    // A node whose prompt is of its own making (set/prompt) is logged in all the same once
    // it sends spots after the call.
    if (state_ == TelnetState::Open && callSent_) {
        processor_.SetLoggedIn();
        OnPrompt({});
        if (state_ != TelnetState::LoggedIn) return; // closed by a handler meanwhile
    }
    if (answers_.Gather(NodeLineKind::Spot, line, clock_.UtcNow())) {
        answerDue_ = clock_.SteadyNow() + AnswerTimeout;
        return;
    }
    HandOn(line);
}

void TelnetSession::OnPrompt(const std::string& prompt) {
    if (state_ == TelnetState::LoggedIn) {
        HandOnAnswer(answers_.PromptCame());
        return;
    }
    if (state_ != TelnetState::Open) return; // the rest of a connection already closed
    loggedInSince_ = clock_.UtcNow();
    node_ = NodeKindOfPrompt(prompt);
    SetState(TelnetState::LoggedIn);
    emit promptReceived(prompt);
    if (state_ != TelnetState::LoggedIn) return; // closed by a handler meanwhile
    for (const std::string& command : options_.CommandsAfterLogin.value_or(DefaultCommandsAfterLogin(node_)))
        SendLine(command);
    if (fillGapSince_ && options_.FillGaps && node_ == NodeKind::DXSpider)
        Send(GapFillCommand, fillGapSince_);
}

void TelnetSession::OnNodeText(NodeLineKind kind, const std::string& line) {
    if (kind == NodeLineKind::HistorySpot && answers_.Gather(kind, line, clock_.UtcNow())) {
        answerDue_ = clock_.SteadyNow() + AnswerTimeout;
        return;
    }
    emit nodeLineReceived(kind, line);
    const QString words = QStringLiteral("the node says \"%1\"").arg(QString::fromStdString(line));
    if (kind == NodeLineKind::Reconnected && TelnetConnected()) Refuse(words);
    // A welcome text may speak of invalid calls too: the call was turned away only if the node
    // closes before its prompt.
    if (kind == NodeLineKind::CallRefused && refusal_.isEmpty()) refusal_ = words;
}

void TelnetSession::HandOn(const std::string& line, std::optional<std::chrono::sys_seconds> madeAt) {
    answers_.Shown(line, clock_.UtcNow());
    emit spotLineReceived(line, madeAt);
}

// An answer's spots were made before it was asked for: each goes on with the time of its own
// HHMMZ, so that the gap they fill is not taken as spots of now.
void TelnetSession::HandOnAnswer(const std::vector<std::string>& lines) {
    const std::chrono::sys_seconds now = clock_.UtcNow();
    for (const std::string& line : lines) {
        const std::optional<SpotIdentity> identity = IdentifySpotLine(line, now);
        HandOn(line, identity ? std::optional(std::min(identity->TimeUtc, now)) : std::nullopt);
    }
}

void TelnetSession::OnDisconnected() {
    if (ended_) return;
    ReadAvailable(qobject_cast<QTcpSocket*>(sender()));
    if (ended_) return; // what was read ended the connection itself
    if (state_ == TelnetState::Open && !refusal_.isEmpty()) {
        Refuse(refusal_);
        return;
    }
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
    tick_.stop();
    outgoing_.clear();
    sendPause_.stop();
    sendInProgress_ = false;
    processor_.EndOfStream();
    HandOnAnswer(answers_.Finish());
    SetState(TelnetState::Closed, reason);
}

void TelnetSession::DropSocket() {
    QTcpSocket* socket = socket_;
    socket_ = nullptr;
    ended_ = true;
    tick_.stop();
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

void TelnetSession::Refuse(const QString& reason) {
    emit refused(reason);
    const bool wasOpen = socket_ && !ended_;
    DropSocket();
    if (wasOpen) {
        processor_.EndOfStream();
        HandOnAnswer(answers_.Finish());
    }
    SetState(TelnetState::Closed, reason);
}

} // namespace velkaro
