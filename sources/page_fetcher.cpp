#include "sources/page_fetcher.h"

#include <QNetworkReply>
#include <QNetworkRequest>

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
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { AttemptFinished(reply); });
}

void PageFetcher::AttemptFinished(QNetworkReply* reply) {
    timeout_.stop();
    reply->deleteLater();
    reply_ = nullptr;
    // Any answer of the server counts, its error pages too; a timed-out attempt does not.
    const bool opened = !replyTimedOut_ && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (opened) {
        const QByteArray body = reply->readAll();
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

void PageFetcher::Complete(FetchResult result) {
    lastFetchOpened_ = result.Opened;
    auto done = std::move(done_);
    done_ = nullptr;
    if (done)
        done(result);
}

} // namespace velkaro
