#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include "tests/support/stream_feeder.h"

namespace velkaro::testing {

// Responsible for a web server on 127.0.0.1 (a free port) that answers every GET as the
// test tells it: whole, cut short in the middle of the body, endlessly long (made as it is
// sent, never held), or slowly, a few bytes at a time.
class MisbehavingWebServer : public QObject {
public:
    // Writes the answer to the connection of a request.
    using Answer = std::function<void(QTcpSocket&)>;

    MisbehavingWebServer();
    QUrl Url(const QString& target) const;
    void SetAnswer(Answer answer) { answer_ = std::move(answer); }
    int Requests() const { return requests_; }
    // The bytes of all answers written to the sockets so far.
    qint64 BytesSent() const;

    // The head of a 200 answer; without a length (below 0) the body ends with the connection.
    static QByteArray Head(qint64 contentLength);
    static Answer Whole(QByteArray page);
    // The head announces the whole page, then the connection closes after cutAt bytes of it.
    static Answer CutShort(QByteArray page, qsizetype cutAt);
    // bodyBytes of body, each piece from next() (which must not run dry), announced in the
    // head or not.
    Answer Endless(qint64 bodyBytes, bool announced, StreamFeeder::Source next);
    // The page in pieces of pieceBytes, one every intervalMs.
    static Answer Trickle(QByteArray page, int pieceBytes, int intervalMs);

private:
    void Accept();

    QTcpServer server_;
    Answer answer_;
    int requests_ = 0;
    // Kept while the server lives: a feeder may be writing when its connection closes.
    std::vector<std::unique_ptr<StreamFeeder>> feeders_;
};

} // namespace velkaro::testing
