/*
 * Runs a telnet connection on Qt's event loop: connecting creates a socket, and its signals drive
 * what follows. Received bytes go to the console, the chunk log and then the chunk processor,
 * which can answer through SendLine. Lines to send wait in a queue and leave one at a time, with a
 * pause after each. The state rests on two flags: ended_ keeps a close that follows an error from
 * being handled again, and sendInProgress_ stays set from a write until its pause is over.
 */
#include "sources/telnet_session.h"

#include <QTcpSocket>

#include "analysis/text.h"
#include "sources/telnet_status.h"

namespace velkaro {

// Five digits give at most 99999, so the sum cannot overflow before the range test. Leading zeros
// count towards the five: "00023" gives 23, "000023" gives nothing. A sign or a blank between
// digits fails the digit test.
std::optional<quint16> TelnetPortNumber(std::string_view port) {
    const std::string_view digits = TrimSpaces(port);
    if (digits.empty() || digits.size() > 5)
        return std::nullopt;
    unsigned value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value == 0 || value > 65535)
        return std::nullopt;
    return static_cast<quint16>(value);
}

TelnetSession::TelnetSession(TelnetChunkProcessor& processor, LabelView& status, ConsoleView& console,
                             MessagePresenter& presenter, QObject* parent)
    : QObject(parent), processor_(processor), status_(status), console_(console), presenter_(presenter) {
    // Taken back in the destructor, so the processor, which must outlive the session, is not left
    // with a pointer to a destroyed sender.
    processor_.SetLineSender(this);
    sendPause_.setSingleShot(true);
    sendPause_.setTimerType(Qt::PreciseTimer); // a coarse timer may end the pause early
    connect(&sendPause_, &QTimer::timeout, this, [this] {
        sendInProgress_ = false;
        SendNext();
    });
}

TelnetSession::~TelnetSession() {
    processor_.SetLineSender(nullptr);
    if (socket_) {
        // Disconnected first, because abort() can emit disconnected() at once and would call into
        // an object that is being destroyed.
        socket_->disconnect(this);
        socket_->abort();
    }
}

void TelnetSession::ConnectTelnetCluster(const TelnetSettings& settings) {
    // Closing comes before SetSettings, so an unfinished last line of the old connection reaches
    // the processor while it still has the old settings.
    CloseTelnet();
    settings_ = settings;
    processor_.SetSettings(settings);
    const auto port = TelnetPortNumber(settings.Telnet_Port);
    if (!port) {
        ShowConnectionFailure();
        return;
    }

    console_.SetConnectionFields(settings.Telnet_Host, settings.Telnet_Port, settings.OwnCall);
    console_.PrepareMinimised();
    status_.SetCaption(TryingToConnectCaption(settings));
    status_.SetBackground(StatusWhite);
    status_.SetVisible(true);

    // A fresh socket per connection, so nothing of the old one can still arrive.
    QTcpSocket* socket = new QTcpSocket(this);
    socket->setReadBufferSize(ReadSliceBytes);
    socket_ = socket;
    // Cleared before connectToHost, or an error of the new socket would be taken as already
    // handled.
    ended_ = false;
    connect(socket, &QTcpSocket::connected, this, &TelnetSession::OnConnected);
    connect(socket, &QTcpSocket::readyRead, this, &TelnetSession::OnReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, &TelnetSession::OnDisconnected);
    connect(socket, &QTcpSocket::errorOccurred, this, &TelnetSession::OnErrorOccurred);
    connect(socket, &QTcpSocket::bytesWritten, this, &TelnetSession::OnBytesWritten);
    socket->connectToHost(QString::fromStdString(settings.Telnet_Host), *port);
}

void TelnetSession::CloseTelnet() {
    if (!socket_)
        return;
    // Read before DropSocket, which sets ended_. After a close by the node socket_ is still set,
    // but EndConnection has already told the processor, so EndOfStream is not called a second
    // time.
    const bool wasOpen = !ended_;
    DropSocket();
    if (wasOpen)
        processor_.EndOfStream();
}

void TelnetSession::SendLine(std::string_view text) {
    // A closed socket stays in socket_ until the next CloseTelnet, so the pointer alone does not
    // prove a connection.
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray line(text.data(), static_cast<qsizetype>(text.size()));
    line += "\r\n";
    outgoing_.push_back(std::move(line));
    SendNext();
}

void TelnetSession::SendNext() {
    // Called for a new line and at the end of a pause. Of three lines queued together the first is
    // written at once, and each later one waits until the line before it is written out and 100 ms
    // have passed.
    if (sendInProgress_ || outgoing_.empty() || !socket_)
        return;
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
    telnetConnected_ = true;
    console_.StateLabel().SetCaption(ConsoleConnectedCaption);
    console_.StateLabel().SetBackground(StatusGreen);
    status_.SetVisible(true);
    status_.SetEnabled(true);
    status_.SetCaption(TryingToConnectCaption(settings_));
    status_.SetBackground(StatusWhite);
}

void TelnetSession::OnReadyRead() {
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    ReadAvailable(socket);
}

void TelnetSession::ReadAvailable(QTcpSocket* socket) {
    // Data that arrives while a chunk is being handled raises no second readyRead, so
    // read until nothing is left; what came meanwhile is handled after, in order.
    QPointer<QTcpSocket> guard(socket);
    // Handling a chunk may close or replace the connection. Each pass therefore checks that the
    // socket still exists and is still the current one; a dropped socket is read no further.
    while (guard && guard == socket_ && guard->bytesAvailable() > 0) {
        const QByteArray bytes = guard->readAll();
        const std::string_view raw(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        currentChunk_ = DecodeBytes(raw);
        console_.AppendReceivedText(currentChunk_);
        // Logged before it is processed, and as raw bytes: only the console and CurrentChunk get
        // the decoded text.
        chunkLog_.Append(std::string(raw));
        processor_.ProcessTelnetChunk(raw);
    }
}

void TelnetSession::OnDisconnected() {
    if (ended_)
        return;
    // Bytes that came just before the close may still be in the buffer. They must be read before
    // EndConnection, whose EndOfStream treats an incomplete line as the last one.
    ReadAvailable(qobject_cast<QTcpSocket*>(sender()));
    EndConnection();
}

void TelnetSession::OnErrorOccurred(QAbstractSocket::SocketError error) {
    // A close by the node is the close event, which follows as disconnected().
    if (error == QAbstractSocket::RemoteHostClosedError || ended_)
        return;
    // The state is settled before the message is shown, since the presenter may run an event loop
    // in which further signals of this socket arrive.
    EndConnection();
    ShowConnectionFailure();
}

void TelnetSession::EndConnection() {
    ended_ = true;
    outgoing_.clear();
    sendPause_.stop();
    sendInProgress_ = false;
    processor_.EndOfStream();
    telnetConnected_ = false;
    console_.StateLabel().SetCaption(ConsoleNotConnectedCaption);
    console_.StateLabel().SetBackground(StatusRed);
    status_.SetVisible(true);
    status_.SetCaption(NotConnectedCaption);
    status_.SetBackground(StatusRed);
    // A click on the status line then leads to the setup.
    status_.SetEnabled(true);
}

void TelnetSession::DropSocket() {
    QTcpSocket* socket = socket_;
    // Cleared before the abort, so that a ReadAvailable loop further up the stack finds its socket
    // no longer current and stops.
    socket_ = nullptr;
    ended_ = true;
    telnetConnected_ = false;
    outgoing_.clear();
    sendPause_.stop();
    sendInProgress_ = false;
    if (socket) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater(); // we may be inside one of its signals
    }
}

void TelnetSession::ShowConnectionFailure() {
    presenter_.ShowMessage({ConnectionFailureText, ConnectionFailureTitle, MessageIcon::Information,
                            MessageButtons::Ok});
}

} // namespace velkaro
