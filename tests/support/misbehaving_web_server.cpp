/*
 * Answers HTTP requests in ways a test chooses, driven by Qt's event loop, which must run for
 * anything to happen. Accept gathers the request head of each connection and, once it is complete,
 * hands the socket to the stored Answer. The answers built here write a head, send or schedule the
 * body and close the connection themselves.
 */
#include "tests/support/misbehaving_web_server.h"

#include <stdexcept>

#include <QTimer>

namespace velkaro::testing {

MisbehavingWebServer::MisbehavingWebServer() {
    // Port 0 lets the system pick a free port, which Url reads back from server_.
    if (!server_.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("test server cannot listen");
    connect(&server_, &QTcpServer::newConnection, this, &MisbehavingWebServer::Accept);
}

QUrl MisbehavingWebServer::Url(const QString& target) const {
    // The target goes in last, so a %20 in it is not taken for a place marker.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(target));
}

qint64 MisbehavingWebServer::BytesSent() const {
    qint64 bytes = 0;
    for (const auto& feeder : feeders_)
        bytes += feeder->BytesFed();
    return bytes;
}

QByteArray MisbehavingWebServer::Head(qint64 contentLength) {
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";
    if (contentLength >= 0) head += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    return head + "Connection: close\r\n\r\n";
}

MisbehavingWebServer::Answer MisbehavingWebServer::Whole(QByteArray page) {
    return [page](QTcpSocket& socket) {
        socket.write(Head(page.size()) + page);
        socket.disconnectFromHost();
    };
}

MisbehavingWebServer::Answer MisbehavingWebServer::CutShort(QByteArray page, qsizetype cutAt) {
    return [page, cutAt](QTcpSocket& socket) {
        // With a page of 100 bytes and cutAt 40, the head announces 100 and 40 follow.
        socket.write(Head(page.size()) + page.left(cutAt));
        socket.disconnectFromHost(); // after what was written has gone out
    };
}

MisbehavingWebServer::Answer MisbehavingWebServer::Endless(qint64 bodyBytes, bool announced,
                                                           StreamFeeder::Source next) {
    // Keeps this for feeders_, so the answer must not run once the server is gone.
    return [this, bodyBytes, announced, next](QTcpSocket& socket) {
        socket.write(Head(announced ? bodyBytes : -1));
        auto source = [&socket, left = bodyBytes, next]() mutable {
            // The close waits for the next turn of the event loop instead of happening inside the
            // feeder's call. With the socket as context, it is dropped if the socket goes first.
            if (left <= 0) {
                // The end of the body, when the head gave no length.
                QTimer::singleShot(0, &socket, [&socket] { socket.disconnectFromHost(); });
                return std::string();
            }
            std::string piece = next();
            // Trims the last piece so the body comes to exactly bodyBytes: with 10 left, a piece
            // of 16 becomes 10.
            if (static_cast<qint64>(piece.size()) > left) piece.resize(static_cast<std::size_t>(left));
            left -= static_cast<qint64>(piece.size());
            return piece;
        };
        feeders_.push_back(std::make_unique<StreamFeeder>(socket, source));
    };
}

MisbehavingWebServer::Answer MisbehavingWebServer::Trickle(QByteArray page, int pieceBytes, int intervalMs) {
    return [page, pieceBytes, intervalMs](QTcpSocket& socket) {
        socket.write(Head(page.size()));
        // A child of the socket, so it is deleted along with it.
        auto* timer = new QTimer(&socket);
        timer->setInterval(intervalMs);
        // Shared, because the count must outlive this call and last from tick to tick.
        auto sent = std::make_shared<qsizetype>(0);
        connect(timer, &QTimer::timeout, &socket, [&socket, timer, page, pieceBytes, sent] {
            // mid stops at the end of the page: 10 bytes in pieces of 4 go out as 4, 4 and 2,
            // while the count reaches 12.
            socket.write(page.mid(*sent, pieceBytes));
            *sent += pieceBytes;
            if (*sent >= page.size()) {
                timer->stop();
                socket.disconnectFromHost();
            }
        });
        timer->start();
    };
}

void MisbehavingWebServer::Accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // A head may come in several reads, so what has arrived is kept on the socket itself.
            QByteArray head = socket->property("head").toByteArray() + socket->readAll();
            if (socket->property("answered").toBool()) return;
            socket->setProperty("head", head);
            if (!head.contains("\r\n\r\n")) return;
            // Set before the answer runs, so later data cannot start a second one.
            socket->setProperty("answered", true);
            ++requests_;
            if (answer_) answer_(*socket);
        });
    }
}

} // namespace velkaro::testing
