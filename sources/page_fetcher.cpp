#include "sources/page_fetcher.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

#include "analysis/text.h"

namespace velkaro {

PageFetcher::PageFetcher(LabelView& activityLabel, MessagePresenter& presenter,
                         std::chrono::milliseconds transferTimeout, QObject* parent)
    : QObject(parent), activityLabel_(activityLabel), presenter_(presenter) {
    // The whole attempt, body included, gets the timeout: a server that accepts and then
    // stalls must not hold the refresh for ever.
    timeout_.setSingleShot(true);
    timeout_.setInterval(transferTimeout);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        replyTimedOut_ = true;
        if (reply_)
            reply_->abort();
    });
}

PageFetcher::~PageFetcher() { Cancel(); }

bool PageFetcher::FetchPage(const QUrl& url, std::function<void(const FetchResult&)> done) {
    if (Busy())
        return false;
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
    activityLabel_.SetCaption("trying to connect");

    QNetworkRequest request(url_);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(UserAgent));
    QNetworkReply* reply = manager_.get(request);
    reply_ = reply;
    timeout_.start();

    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        if (replyOpened_ || !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            return;
        replyOpened_ = true;
        activityLabel_.SetCaption("connected");
        activityLabel_.SetCaption("requesting");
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
    if (body_.size() > MaxPageBytes)
        RefuseTooLarge(reply);
}

void PageFetcher::RefuseTooLarge(QNetworkReply* reply) {
    replyTooLarge_ = true;
    body_.clear();
    if (reply->isRunning())
        reply->abort(); // finishes the attempt
}

void PageFetcher::AttemptFinished(QNetworkReply* reply) {
    timeout_.stop();
    ReadBody(reply); // what came with the end
    reply->deleteLater();
    reply_ = nullptr;
    QByteArray body = std::exchange(body_, {});
    if (replyTooLarge_) {
        ReportTooLarge();
        return;
    }
    // Any answer of the server counts, its error pages too; a timed-out attempt does not, nor
    // a file (Qt gives a local file a status too once it has been read).
    const bool fromServer = url_.scheme() == QLatin1String("http") || url_.scheme() == QLatin1String("https");
    const bool opened =
        fromServer && !replyTimedOut_ && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (opened) {
        // The connection broke during the body: a line cut in two must not pass for a whole one.
        const QNetworkReply::NetworkError error = reply->error();
        if (error != QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError)
            body.truncate(body.lastIndexOf('\n') + 1);
        activityLabel_.SetVisible(false);
        Complete({true, DecodeBytes(std::string_view(body.constData(), static_cast<std::size_t>(body.size())))});
        return;
    }
    if (attemptsLeft_ > 0) {
        StartAttempt();
        return;
    }
    Fail();
}

void PageFetcher::Fail() {
    presenter_.ShowMessage({"Can't connect. Make sure url is correct or even if host exists.", "W a r n i n g !",
                            MessageIcon::Critical, MessageButtons::CancelTryAgainContinue});
    activityLabel_.SetCaption("Can't connect");
    activityLabel_.SetVisible(true);
    activityLabel_.SetCaption("OFFLINE !");
    activityLabel_.SetVisible(true);
    Complete({false, {}});
}

// Another attempt would bring the same page: none is made.
void PageFetcher::ReportTooLarge() {
    presenter_.ShowMessage({"The page " + url_.toDisplayString().toStdString() + " is larger than " +
                                std::to_string(MaxPageBytes / (1024 * 1024)) + " MB and has not been read.",
                            "W a r n i n g !", MessageIcon::Exclamation, MessageButtons::Ok});
    activityLabel_.SetVisible(false);
    Complete({false, {}});
}

void PageFetcher::Complete(FetchResult result) {
    lastFetchOpened_ = result.Opened;
    auto done = std::move(done_);
    done_ = nullptr;
    if (done)
        done(result);
}

} // namespace velkaro
