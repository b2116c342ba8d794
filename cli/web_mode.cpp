#include "cli/web_mode.h"

#include <algorithm>
#include <memory>

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>

#include "display/web_refresh.h"
#include "sources/feed_polling.h"
#include "sources/feed_presets.h"

namespace velkaro {

namespace {

std::chrono::sys_seconds SystemNow() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

// Polls the feed until the end, each time after NextPollDelay.
class WebPoll {
public:
    WebPoll(const WebModeOptions& options, LivePrinter& printer, std::function<void(int)> quit)
        : options_(options), printer_(printer), quit_(std::move(quit)),
          follower_(options.Url, printer, SystemNow) {
        next_.setSingleShot(true);
        QObject::connect(&next_, &QTimer::timeout, [this] { Poll(); });
    }

    void Poll() {
        follower_.Poll([this](const FeedFetch& fetch) { Answered(fetch); });
    }

private:
    void Answered(const FeedFetch& fetch) {
        if (!printer_.OutputGood()) {
            quit_(1);
            return;
        }
        const bool spotList = fetch.Result == FeedFetch::Outcome::SpotList;
        if (options_.Once) {
            if (!spotList) printer_.Status(FeedTrouble(fetch, options_.Url));
            quit_(spotList ? 0 : 2);
            return;
        }
        const std::chrono::seconds delay = NextPollDelay(follower_.Format(), fetch.RetryAfter);
        if (!spotList)
            printer_.Status(FeedTrouble(fetch, options_.Url) + "; asking again in " +
                            std::to_string(delay.count()) + " s");
        next_.start(delay);
    }

    const WebModeOptions& options_;
    LivePrinter& printer_;
    std::function<void(int)> quit_;
    WebFeedFollower follower_;
    QTimer next_;
};

} // namespace

std::chrono::seconds NextPollDelay(std::optional<FeedFormat> format,
                                   std::optional<std::chrono::seconds> retryAfter) {
    const std::chrono::seconds interval =
        RefreshInterval(format.value_or(FeedFormat::WebPage), DefaultRefreshInterval);
    return std::max(interval, retryAfter.value_or(std::chrono::seconds(0)));
}

WebFeedFollower::WebFeedFollower(std::string url, LivePrinter& printer, Clock now)
    : url_(std::move(url)), printer_(printer), now_(std::move(now)) {}

void WebFeedFollower::Poll(std::function<void(const FeedFetch&)> done) {
    fetcher_.FetchPage(QUrl(QString::fromStdString(url_)), [this, done](const FetchResult& result) {
        const FeedFetch fetch = ReadFeedFetch(result, url_, now_());
        if (fetch.Result == FeedFetch::Outcome::SpotList) PrintNewSpots(fetch);
        done(fetch);
    });
}

void WebFeedFollower::PrintNewSpots(const FeedFetch& fetch) {
    format_ = fetch.Format;
    const std::string_view credit = FeedCredit(fetch.Format);
    if (!credit.empty() && !creditTold_) {
        printer_.Status(credit);
        creditTold_ = true;
    }
    const std::vector<FeedSpot> fresh = newSpots_.TakeNew(fetch.Spots);
    // Oldest first, as the Es engine of --events needs them.
    for (auto spot = fresh.rbegin(); spot != fresh.rend(); ++spot)
        printer_.PrintWebLine(spot->WebLine, spot->TimeUtc);
}

std::string FeedTrouble(const FeedFetch& fetch, const std::string& url) {
    switch (fetch.Result) {
    case FeedFetch::Outcome::Failed:
        return "cannot read " + url + ": " + fetch.Problem;
    case FeedFetch::Outcome::HttpError:
        return url + " answered " + fetch.Problem;
    case FeedFetch::Outcome::NotASpotList:
        return std::string(NotASpotListNotice) + " (" + fetch.Problem + ")";
    case FeedFetch::Outcome::ServerErrorPage:
        return std::string(WebServerDownNotice);
    case FeedFetch::Outcome::SpotList:
        break;
    }
    return {};
}

int RunWebMode(const WebModeOptions& options, std::ostream& out, std::ostream& err) {
    LivePrinter printer(options.Format, options.OwnLocator, out, err, options.Events);
    std::unique_ptr<WebPoll> poll;
    return RunLiveMode([&](std::function<void(int)> quit) -> LivePrinter& {
        poll = std::make_unique<WebPoll>(options, printer, std::move(quit));
        // The fetcher goes while the event loop is still there.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&poll] { poll.reset(); });
        poll->Poll();
        return printer;
    });
}

} // namespace velkaro
