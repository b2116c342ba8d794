#include "sources/web_cluster_page.h"

#include <unordered_set>

#include "sources/feed_polling.h"
#include "sources/feed_presets.h"

namespace velkaro {

namespace {

FeedFetch Unread(FeedFetch::Outcome outcome, std::string problem) {
    FeedFetch fetch;
    fetch.Result = outcome;
    fetch.Problem = std::move(problem);
    return fetch;
}

bool Succeeded(int httpStatus) {
    return httpStatus >= 200 && httpStatus < 300;
}

std::string HttpError(const FetchResult& fetched) {
    std::string text = "HTTP " + std::to_string(fetched.HttpStatus);
    if (!fetched.HttpReason.empty()) text += " " + fetched.HttpReason;
    return text;
}

} // namespace

FeedFetch ReadFeedFetch(const FetchResult& fetched, std::string_view url, std::chrono::sys_seconds now) {
    if (!fetched.Opened)
        return Unread(fetched.TooLarge ? FeedFetch::Outcome::NotASpotList : FeedFetch::Outcome::Failed,
                      fetched.Failure);
    const FeedFormat format = DetectFeedFormat(fetched.Body);
    FeedFetch fetch;
    fetch.Format = format;
    // A feed that speaks JSON or CSV and answers with a page (a maintenance notice, a server's
    // error page) has sent no spots, whatever the page's lines look like.
    const std::optional<FeedFormat> expected = PresetFormatOfPath(url);
    if (expected && *expected != FeedFormat::WebPage && format == FeedFormat::WebPage) {
        fetch.Result =
            Succeeded(fetched.HttpStatus) ? FeedFetch::Outcome::NotASpotList : FeedFetch::Outcome::HttpError;
        fetch.Problem =
            Succeeded(fetched.HttpStatus) ? "a web page, not a list of spots" : HttpError(fetched);
        if (fetched.HttpStatus == 429 || fetched.HttpStatus == 503)
            fetch.RetryAfter = RetryAfterDelay(fetched.RetryAfter, now);
        return fetch;
    }
    FeedAnswer answer = ReadFeedAnswer(fetched.Body, format, {HomeUrlOf(url), now});
    // The old page's server names its trouble on a page of its own, whatever the status.
    if (answer.Kind == AnswerKind::ServerErrorPage) {
        fetch.Result = FeedFetch::Outcome::ServerErrorPage;
        fetch.Problem = std::move(answer.Problem);
        return fetch;
    }
    if (!Succeeded(fetched.HttpStatus)) {
        fetch.Result = FeedFetch::Outcome::HttpError;
        fetch.Problem = HttpError(fetched);
        if (fetched.HttpStatus == 429 || fetched.HttpStatus == 503)
            fetch.RetryAfter = RetryAfterDelay(fetched.RetryAfter, now);
        return fetch;
    }
    if (fetched.CutShort && format != FeedFormat::WebPage) {
        fetch.Result = FeedFetch::Outcome::NotASpotList;
        fetch.Problem = "the answer was cut short";
        return fetch;
    }
    if (answer.Kind == AnswerKind::NotASpotList) {
        fetch.Result = FeedFetch::Outcome::NotASpotList;
        fetch.Problem = std::move(answer.Problem);
        return fetch;
    }
    fetch.Result = FeedFetch::Outcome::SpotList;
    fetch.Spots = std::move(answer.Spots);
    return fetch;
}

bool IsWebFeedUrl(std::string_view text) {
    const QUrl url(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QUrl::StrictMode);
    return url.isValid() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
}

WebClusterPage::WebClusterPage(PageFetcher& fetcher, QUrl url, Clock now)
    : fetcher_(fetcher), url_(std::move(url)), now_(std::move(now)) {}

void WebClusterPage::FetchSpotLines(std::function<void(WebPage)> done) {
    const bool started =
        fetcher_.FetchPage(url_, [this, done](const FetchResult& result) { done(ReadPage(result)); });
    // The fetcher serves the web source alone; a fetch still running brings the same answer.
    if (!started) done({WebPage::Outcome::Unchanged, {}, {}, {}});
}

void WebClusterPage::SetUrl(QUrl url) {
    url_ = std::move(url);
    received_ = {};
    ForgetLastWebPage();
    shownFormat_.reset();
}

void WebClusterPage::ForgetLastWebPage() {
    lastWebPage_.clear();
    newSpots_ = {};
    feedDrawn_ = false;
}

WebPage WebClusterPage::ReadPage(const FetchResult& result) {
    FeedFetch fetch = ReadFeedFetch(result, url_.toString().toStdString(), now_());
    switch (fetch.Result) {
    case FeedFetch::Outcome::Failed:
        return {WebPage::Outcome::Failed, {}, fetch.Problem, {}};
    case FeedFetch::Outcome::HttpError:
        return {WebPage::Outcome::HttpError, {}, fetch.Problem, fetch.RetryAfter};
    case FeedFetch::Outcome::NotASpotList:
        return {WebPage::Outcome::NotASpotList, {}, fetch.Problem, {}};
    case FeedFetch::Outcome::ServerErrorPage:
        // The notice replaces what was drawn: the next good answer must be drawn even if it
        // brings nothing new, or the notice would stay while the server is back.
        ForgetLastWebPage();
        return {WebPage::Outcome::ServerDown, {}, {}, {}};
    case FeedFetch::Outcome::SpotList:
        break;
    }
    std::unordered_set<std::string> fresh;
    for (FeedSpot& spot : received_.TakeNew(fetch.Spots))
        fresh.insert(std::move(spot.WebLine));
    if (!BringsSomethingNew(fetch, result.Body)) return {WebPage::Outcome::Unchanged, {}, {}, {}};
    shownFormat_ = fetch.Format;
    WebPage page{WebPage::Outcome::New, {}, {}, {}};
    page.Lines.reserve(fetch.Spots.size());
    for (FeedSpot& spot : fetch.Spots) {
        const bool isNew = fresh.contains(spot.WebLine);
        page.Lines.push_back({std::move(spot.WebLine), spot.TimeUtc, isNew});
    }
    return page;
}

bool WebClusterPage::BringsSomethingNew(const FeedFetch& fetch, const std::string& body) {
    if (fetch.Format == FeedFormat::WebPage) {
        if (body == lastWebPage_) return false;
        lastWebPage_ = body;
        return true;
    }
    const bool newSpots = !newSpots_.TakeNew(fetch.Spots).empty();
    if (!newSpots && feedDrawn_) return false;
    feedDrawn_ = true;
    return true;
}

} // namespace velkaro
