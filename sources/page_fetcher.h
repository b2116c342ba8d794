#pragma once

#include <chrono>
#include <functional>
#include <string>

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QNetworkReply;

namespace velkaro {

struct FetchResult {
    bool Opened = false;    // the server answered with a page (an error page of it included)
    std::string Body;       // decoded; empty when not opened
    int HttpStatus = 0;     // of the answer, when opened
    std::string HttpReason; // the words after the status code ("Too Many Requests")
    std::string RetryAfter; // the answer's Retry-After header, as sent
    bool CutShort = false;  // the connection broke during the body: Body holds its complete lines
    bool TooLarge = false;  // not opened: larger than MaxPageBytes
    std::string Failure;    // why nothing was opened, in the user's words
};

// How far a fetch has come, for an activity label.
enum class FetchStage { TryingToConnect, Requesting, Done };

// Responsible for fetching one web page by HTTP or HTTPS GET, always from the origin
// server. Up to 11 attempts, each given 30 seconds. The fetch runs from the event loop:
// FetchPage returns at once and the window goes on painting and handling clicks. The body
// is read as it arrives; a page larger than MaxPageBytes is not read on but refused, and a
// body cut short by the server keeps only its complete lines. HTTPS goes through Qt's TLS
// backend with the system's certificates; a certificate that does not verify ends the fetch.
class PageFetcher : public QObject {
    Q_OBJECT
public:
    static constexpr int Attempts = 11;
    static constexpr std::chrono::milliseconds DefaultTransferTimeout{30000};
    static constexpr char UserAgent[] = "VELKARO";
    // Far more than any page the program reads (a web cluster page is some 50 kB).
    static constexpr qint64 MaxPageBytes = 8 * 1024 * 1024;

    explicit PageFetcher(std::chrono::milliseconds transferTimeout = DefaultTransferTimeout,
                         QObject* parent = nullptr);
    ~PageFetcher() override;

    // Starts fetching url; done is called once, from the event loop, unless Cancel comes
    // first. Returns false, and never calls done, while another fetch of this one runs.
    bool FetchPage(const QUrl& url, std::function<void(const FetchResult&)> done);
    void Cancel();
    bool Busy() const { return static_cast<bool>(done_); }
signals:
    // Emitted as each attempt goes on, and once the fetch has ended.
    void stageChanged(velkaro::FetchStage stage);

private:
    void StartAttempt();
    void ReadBody(QNetworkReply* reply);
    void RefuseTooLarge(QNetworkReply* reply);
    void AttemptFinished(QNetworkReply* reply);
    void Complete(FetchResult result);
    void Fail(const std::string& reason);

    QNetworkAccessManager manager_;
    QTimer timeout_;
    QUrl url_;
    std::function<void(const FetchResult&)> done_;
    QPointer<QNetworkReply> reply_;
    int attemptsLeft_ = 0;
    bool replyOpened_ = false;
    bool replyTimedOut_ = false;
    bool replyTooLarge_ = false;
    QByteArray body_;
    std::string lastFailure_;
};

} // namespace velkaro
