#pragma once

#include <string>
#include <vector>

#include <QUrl>

#include "display/label_view.h"
#include "display/tab_panes.h"
#include "display/web_spot_source.h"
#include "sources/page_fetcher.h"

namespace velkaro {

inline constexpr std::string_view WebServerDownNotice = "The Webserver may be down !";

// Responsible for the web cluster page: fetches it, recognises the server's error pages
// and a page already shown, and cuts a new page into its spot lines.
class WebClusterPage : public WebSpotSource {
public:
    // The shown panes get the notice of an error page; the activity label the progress.
    WebClusterPage(PageFetcher& fetcher, QUrl url, TabPanes& panes, LabelView& activityLabel);

    void ExtractWebSpotLines(std::function<void()> done) override;
    void CancelExtraction() override;
    bool WebNothingNew() const override { return webNothingNew_; }
    const std::vector<std::string>& WebLines() const override { return webLines_; }

    void SetWebNothingNew(bool nothingNew) { webNothingNew_ = nothingNew; }
    // The raw text of the last page that was processed.
    const std::string& LastWebPage() const { return lastWebPage_; }
    // Lets the next page through even when it has not changed.
    void ForgetLastWebPage() { lastWebPage_.clear(); }
    const QUrl& Url() const { return url_; }

private:
    void ProcessPage(const FetchResult& result);
    void ShowServerDown();

    PageFetcher& fetcher_;
    QUrl url_;
    std::string homeUrl_;
    TabPanes& panes_;
    LabelView& activityLabel_;
    std::string lastWebPage_;
    bool webNothingNew_ = true;
    std::vector<std::string> webLines_;
};

} // namespace velkaro
