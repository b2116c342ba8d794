#pragma once

#include <functional>
#include <string>

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace velkaro::testing {

// Responsible for writing a long stream to a socket as fast as the socket takes it: the
// next piece is made only when less than HighWater bytes wait unsent, so the test itself
// holds no more than that, whatever the stream's length.
class StreamFeeder {
public:
    static constexpr qint64 HighWater = 256 * 1024;
    // The next piece of the stream; an empty piece ends it.
    using Source = std::function<std::string()>;

    StreamFeeder(QTcpSocket& socket, Source next) : socket_(&socket), next_(std::move(next)) {
        QObject::connect(&socket, &QTcpSocket::bytesWritten, &context_, [this] { Fill(); });
        QTimer::singleShot(0, &context_, [this] { Fill(); });
    }

    // Every piece has been handed to the socket (it may still be sending the last ones).
    bool Done() const { return done_; }
    qint64 BytesFed() const { return fed_; }
    // Stops making pieces; what the socket holds still goes out.
    void Stop() { done_ = true; }

private:
    void Fill() {
        while (!done_ && socket_ && socket_->state() == QAbstractSocket::ConnectedState &&
               socket_->bytesToWrite() < HighWater) {
            const std::string piece = next_();
            if (piece.empty()) {
                done_ = true;
                break;
            }
            socket_->write(piece.data(), static_cast<qint64>(piece.size()));
            fed_ += static_cast<qint64>(piece.size());
        }
    }

    QObject context_;
    QPointer<QTcpSocket> socket_;
    Source next_;
    bool done_ = false;
    qint64 fed_ = 0;
};

} // namespace velkaro::testing
