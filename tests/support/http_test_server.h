#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <QUrl>

namespace velkaro {

// What the test server answers to a path.
struct HttpResponse {
    int Status = 200;
    QByteArray Body;
    std::chrono::milliseconds Delay{0}; // before the answer is sent
    bool Silent = false;                // never answers, keeps the connection open
    QByteArray Location;                // sent as the redirect target when not empty
    QByteArray ContentType = "text/html";
    std::vector<std::pair<QByteArray, QByteArray>> Headers; // further header lines: name, value
    qsizetype CutAfter = -1; // from 0: the head announces the whole body, only this much is sent

    static HttpResponse Page(QByteArray body, int status = 200);
    static HttpResponse Typed(QByteArray body, QByteArray contentType);
    static HttpResponse Slow(QByteArray body, std::chrono::milliseconds delay);
    static HttpResponse Stalled();
    static HttpResponse Redirect(QByteArray location);
    // 429 with a Retry-After header.
    static HttpResponse TooManyRequests(QByteArray retryAfter, QByteArray body, QByteArray contentType);
    // The whole body announced, the connection closed after cutAfter bytes of it.
    static HttpResponse CutShort(QByteArray body, qsizetype cutAfter, QByteArray contentType);
};

// A certificate with its key, for a server that speaks HTTPS.
struct TlsIdentity {
    QSslCertificate Certificate;
    QSslKey Key;
};
// The certificate of fixtures/tls for 127.0.0.1 and localhost, signed by the test CA.
TlsIdentity TestTlsIdentity();
// The CA of fixtures/tls, which no system trusts.
QSslCertificate TestCertificateAuthority();

// Responsible for a small HTTP/1.1 server on 127.0.0.1 (a free port) that answers GET
// requests by path, one request per connection, and records what it was asked; over TLS
// when it is given an identity.
class HttpTestServer : public QObject {
public:
    HttpTestServer();
    explicit HttpTestServer(const TlsIdentity& tls);
    quint16 Port() const { return server_->serverPort(); }
    // "http://127.0.0.1:port" (https when over TLS) followed by target (a path, with a query
    // if wanted).
    QUrl Url(const QString& target) const;
    void Serve(const QString& path, HttpResponse response);

    // Every request head received, in order.
    const std::vector<QByteArray>& Requests() const { return requests_; }
    int RequestCount(const QString& path) const;

    // A port on 127.0.0.1 that nothing listens on.
    static quint16 RefusedPort();

private:
    void Listen();
    void Accept();

    std::unique_ptr<QTcpServer> server_;
    std::map<QString, HttpResponse> responses_;
    std::vector<QByteArray> requests_;
    std::vector<QString> paths_;
};

// A fixture file of tests/fixtures, as bytes.
QByteArray FixtureBytes(const QString& relativePath);

} // namespace velkaro
