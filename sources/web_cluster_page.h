#pragma once

#include <functional>
#include <string>

#include <QUrl>

#include "display/web_refresh.h"
#include "sources/page_fetcher.h"

namespace velkaro {

// Responsible for the web cluster page: fetches it, recognises the server's error pages
// and a page already drawn, and cuts a new page into its spot lines.
class WebClusterPage {
public:
    WebClusterPage(PageFetcher& fetcher, QUrl url);

    // Starts fetching; done is called once, from the event loop, unless Cancel comes first.
    void FetchSpotLines(std::function<void(WebPage)> done);
    void Cancel() { fetcher_.Cancel(); }

    // Lets the next page through even when it has not changed.
    void ForgetLastWebPage() { lastWebPage_.clear(); }
    const QUrl& Url() const { return url_; }

private:
    WebPage ReadPage(const FetchResult& result);

    PageFetcher& fetcher_;
    QUrl url_;
    std::string homeUrl_;
    std::string lastWebPage_; // the raw text of the last page drawn
};

} // namespace velkaro
