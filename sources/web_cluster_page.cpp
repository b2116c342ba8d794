#include "sources/web_cluster_page.h"

#include "sources/web_page.h"

namespace velkaro {

namespace {

std::string HomeUrl(const QUrl& url) {
    std::string home = "http://" + url.host().toStdString();
    if (url.port() != -1) home += ":" + std::to_string(url.port());
    return home;
}

} // namespace

WebClusterPage::WebClusterPage(PageFetcher& fetcher, QUrl url)
    : fetcher_(fetcher), url_(std::move(url)), homeUrl_(HomeUrl(url_)) {}

void WebClusterPage::FetchSpotLines(std::function<void(WebPage)> done) {
    const bool started =
        fetcher_.FetchPage(url_, [this, done](const FetchResult& result) { done(ReadPage(result)); });
    // The fetcher serves the web page alone; a fetch still running brings the same page.
    if (!started) done({WebPage::Outcome::Unchanged, {}, {}});
}

WebPage WebClusterPage::ReadPage(const FetchResult& result) {
    if (!result.Opened) return {WebPage::Outcome::Failed, {}, result.Failure};
    const std::string& text = result.Body;
    if (HasWebErrorMarker(text)) {
        // The notice replaces the page drawn: the next good page must be drawn even if it
        // is the same as before, or the notice would stay while the server is back.
        lastWebPage_.clear();
        return {WebPage::Outcome::ServerDown, {}, {}};
    }
    if (text == lastWebPage_) return {WebPage::Outcome::Unchanged, {}, {}};
    lastWebPage_ = text;
    return {WebPage::Outcome::New, PageSpotLines(text, homeUrl_), {}};
}

} // namespace velkaro
