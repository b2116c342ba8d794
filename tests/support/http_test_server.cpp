#include "tests/support/http_test_server.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>

#include <stdexcept>

namespace velkaro {

namespace {

QByteArray ReasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

QByteArray Answer(const HttpResponse& response) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.Status) + " " + ReasonPhrase(response.Status) +
                      "\r\nContent-Type: " + response.ContentType +
                      "\r\nContent-Length: " + QByteArray::number(response.Body.size()) + "\r\nConnection: close\r\n";
    if (!response.Location.isEmpty())
        head += "Location: " + response.Location + "\r\n";
    for (const auto& [name, value] : response.Headers)
        head += name + ": " + value + "\r\n";
    return head + "\r\n" + (response.CutAfter >= 0 ? response.Body.left(response.CutAfter) : response.Body);
}

} // namespace

HttpResponse HttpResponse::Page(QByteArray body, int status) {
    HttpResponse response;
    response.Status = status;
    response.Body = std::move(body);
    return response;
}

HttpResponse HttpResponse::Typed(QByteArray body, QByteArray contentType) {
    HttpResponse response = Page(std::move(body));
    response.ContentType = std::move(contentType);
    return response;
}

HttpResponse HttpResponse::Slow(QByteArray body, std::chrono::milliseconds delay) {
    HttpResponse response = Page(std::move(body));
    response.Delay = delay;
    return response;
}

HttpResponse HttpResponse::Stalled() {
    HttpResponse response;
    response.Silent = true;
    return response;
}

HttpResponse HttpResponse::Redirect(QByteArray location) {
    HttpResponse response = Page("moved", 302);
    response.Location = std::move(location);
    return response;
}

HttpResponse HttpResponse::TooManyRequests(QByteArray retryAfter, QByteArray body, QByteArray contentType) {
    HttpResponse response = Typed(std::move(body), std::move(contentType));
    response.Status = 429;
    response.Headers.emplace_back("Retry-After", std::move(retryAfter));
    return response;
}

HttpResponse HttpResponse::CutShort(QByteArray body, qsizetype cutAfter, QByteArray contentType) {
    HttpResponse response = Typed(std::move(body), std::move(contentType));
    response.CutAfter = cutAfter;
    return response;
}

TlsIdentity TestTlsIdentity() {
    return {QSslCertificate(FixtureBytes("tls/server.crt")),
            QSslKey(FixtureBytes("tls/server.key"), QSsl::Rsa)};
}

QSslCertificate TestCertificateAuthority() {
    return QSslCertificate(FixtureBytes("tls/test_ca.crt"));
}

HttpTestServer::HttpTestServer() : server_(std::make_unique<QTcpServer>()) {
    Listen();
}

HttpTestServer::HttpTestServer(const TlsIdentity& tls) {
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(tls.Certificate);
    configuration.setPrivateKey(tls.Key);
    server->setSslConfiguration(configuration);
    server_ = std::move(server);
    Listen();
}

void HttpTestServer::Listen() {
    if (!server_->listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("test server cannot listen");
    // A TLS connection is pending once its handshake is done.
    connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, &HttpTestServer::Accept);
}

QUrl HttpTestServer::Url(const QString& target) const {
    const bool tls = dynamic_cast<const QSslServer*>(server_.get()) != nullptr;
    return QUrl(
        QStringLiteral("%1://127.0.0.1:%2%3").arg(tls ? "https" : "http").arg(Port()).arg(target));
}

// Replaces an earlier response for the same path, which lets a test change the page between two
// refreshes.
void HttpTestServer::Serve(const QString& path, HttpResponse response) { responses_[path] = std::move(response); }

int HttpTestServer::RequestCount(const QString& path) const {
    return static_cast<int>(std::count(paths_.begin(), paths_.end(), path));
}

// Takes a free port and closes it again, so that connecting to it is refused as long as no other
// program starts listening there.
quint16 HttpTestServer::RefusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void HttpTestServer::Accept() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (socket->property("answered").toBool())
                return;
            QByteArray head = socket->property("head").toByteArray() + socket->readAll();
            socket->setProperty("head", head);
            if (!head.contains("\r\n\r\n"))
                return;
            socket->setProperty("answered", true);
            requests_.push_back(head);
            const QByteArray target = head.left(head.indexOf("\r\n")).split(' ').value(1);
            const QString path = QString::fromLatin1(target.left(target.indexOf('?') < 0 ? target.size()
                                                                                         : target.indexOf('?')));
            paths_.push_back(path);
            const auto found = responses_.find(path);
            const HttpResponse response = found != responses_.end() ? found->second : HttpResponse::Page("no page", 404);
            if (response.Silent)
                return;
            QTimer::singleShot(response.Delay, socket, [socket, answer = Answer(response)] {
                socket->write(answer);
                socket->disconnectFromHost();
            });
        });
    }
}

QByteArray FixtureBytes(const QString& relativePath) {
    QFile file(QStringLiteral(VELKARO_FIXTURES_DIR "/") + relativePath);
    // Throwing keeps a missing fixture from passing as an empty page, which is a valid test case.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + relativePath.toStdString());
    return file.readAll();
}

} // namespace velkaro
