#include "sources/page_fetcher.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

#include "analysis/text.h"

namespace velkaro {

PageFetcher::PageFetcher(std::chrono::milliseconds transferTimeout, QObject* parent) : QObject(parent) {
    // The whole attempt, body included, gets the timeout: a server that accepts and then
    // stalls must not hold the refresh for ever.
    timeout_.setSingleShot(true);
    timeout_.setInterval(transferTimeout);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        replyTimedOut_ = true;
        if (reply_) reply_->abort();
    });
}

PageFetcher::~PageFetcher() {
    Cancel();
}

bool PageFetcher::FetchPage(const QUrl& url, std::function<void(const FetchResult&)> done) {
    if (Busy()) return false;
    url_ = url;
    done_ = std::move(done);
    if (!done_) // a fetch nobody waits for would look idle
        done_ = [](const FetchResult&) {};
    attemptsLeft_ = Attempts;
    StartAttempt();
    return true;
}

void PageFetcher::Cancel() {
    done_ = nullptr;
    timeout_.stop();
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    reply_ = nullptr;
}

void PageFetcher::StartAttempt() {
    --attemptsLeft_;
    replyOpened_ = false;
    replyTimedOut_ = false;
    replyTooLarge_ = false;
    body_.clear();
    emit stageChanged(FetchStage::TryingToConnect);

    QNetworkRequest request(url_);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(UserAgent));
    QNetworkReply* reply = manager_.get(request);
    reply_ = reply;
    timeout_.start();

    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        if (replyOpened_ || !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) return;
        replyOpened_ = true;
        emit stageChanged(FetchStage::Requesting);
        // A page announced as too large is not read at all.
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > MaxPageBytes)
            RefuseTooLarge(reply);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { ReadBody(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { AttemptFinished(reply); });
}

// The body as it arrives, so the reply never holds more than a slice of it.
void PageFetcher::ReadBody(QNetworkReply* reply) {
    if (replyTooLarge_ || !reply->isOpen()) // refused, or aborted after its time
        return;
    body_ += reply->read(MaxPageBytes + 1 - body_.size());
    if (body_.size() > MaxPageBytes) RefuseTooLarge(reply);
}

void PageFetcher::RefuseTooLarge(QNetworkReply* reply) {
    replyTooLarge_ = true;
    body_.clear();
    if (reply->isRunning()) reply->abort(); // finishes the attempt
}

void PageFetcher::AttemptFinished(QNetworkReply* reply) {
    timeout_.stop();
    ReadBody(reply); // what came with the end
    reply->deleteLater();
    reply_ = nullptr;
    QByteArray body = std::exchange(body_, {});
    if (replyTooLarge_) {
        // Another attempt would bring the same page: none is made.
        FetchResult result;
        result.TooLarge = true;
        result.Failure = "the page " + url_.toDisplayString().toStdString() + " is larger than " +
                         std::to_string(MaxPageBytes / (1024 * 1024)) + " MB and has not been read";
        Complete(std::move(result));
        return;
    }
    // Any answer of the server counts, its error pages too; a timed-out attempt does not, nor
    // a file (Qt gives a local file a status too once it has been read).
    const bool fromServer = url_.scheme() == QLatin1String("http") || url_.scheme() == QLatin1String("https");
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool opened = fromServer && !replyTimedOut_ && status.isValid();
    if (opened) {
        FetchResult result;
        result.Opened = true;
        result.HttpStatus = status.toInt();
        result.HttpReason =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
        result.RetryAfter = reply->rawHeader("Retry-After").toStdString();
        // The connection broke during the body: a line cut in two must not pass for a whole one.
        const QNetworkReply::NetworkError error = reply->error();
        result.CutShort =
            error != QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError;
        if (result.CutShort) body.truncate(body.lastIndexOf('\n') + 1);
        result.Body = DecodeBytes(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
        Complete(std::move(result));
        return;
    }
    // A certificate that does not verify would not verify at the next attempt either.
    if (reply->error() == QNetworkReply::SslHandshakeFailedError) {
        Fail(reply->errorString().toStdString());
        return;
    }
    lastFailure_ = replyTimedOut_
                       ? "no answer within " + std::to_string((timeout_.interval() + 999) / 1000) + " s"
                       : reply->errorString().toStdString();
    if (attemptsLeft_ > 0) {
        StartAttempt();
        return;
    }
    Fail(lastFailure_);
}

void PageFetcher::Fail(const std::string& reason) {
    FetchResult result;
    result.Failure = reason;
    Complete(std::move(result));
}

void PageFetcher::Complete(FetchResult result) {
    emit stageChanged(FetchStage::Done);
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) done(result);
}

} // namespace velkaro
