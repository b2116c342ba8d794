#include "sources/web_cluster_page.h"

#include <stdexcept>

#include "sources/give_up_on_failure.h"
#include "sources/web_page.h"

namespace velkaro {

namespace {

std::string HomeUrl(const QUrl& url) {
    std::string home = "http://" + url.host().toStdString();
    if (url.port() != -1)
        home += ":" + std::to_string(url.port());
    return home;
}

} // namespace

WebClusterPage::WebClusterPage(PageFetcher& fetcher, QUrl url, TabPanes& panes, LabelView& activityLabel)
    : fetcher_(fetcher), url_(std::move(url)), homeUrl_(HomeUrl(url_)), panes_(panes), activityLabel_(activityLabel) {}

void WebClusterPage::ExtractWebSpotLines(std::function<void()> done) {
    activityLabel_.SetCaption("DOWNLOADING");
    activityLabel_.SetVisible(true);
    const bool started = fetcher_.FetchPage(url_, [this, done = std::move(done)](const FetchResult& result) {
        ProcessPage(result);
        if (done)
            done();
    });
    if (!started)
        throw std::runtime_error("The web cluster page is already being fetched.");
}

void WebClusterPage::CancelExtraction() { fetcher_.Cancel(); }

void WebClusterPage::ProcessPage(const FetchResult& result) {
    if (!result.Opened) {
        // The fetcher has warned (and shown "OFFLINE !" when it could not connect); the
        // panes and lines stay.
        webNothingNew_ = true;
        return;
    }
    const std::string& text = result.Body;
    if (HasWebErrorMarker(text)) {
        ShowServerDown();
        // The notice replaced the shown page: the next good page must be drawn even if
        // it is the same as before, or the notice would stay while the server is back.
        lastWebPage_.clear();
        webNothingNew_ = true;
        activityLabel_.SetCaption("OFFLINE !");
        activityLabel_.SetVisible(true);
        return;
    }
    if (text == lastWebPage_) {
        webNothingNew_ = true;
        activityLabel_.SetVisible(false);
        return;
    }
    webNothingNew_ = false;
    lastWebPage_ = text;
    GiveUpOnFailure([&] { webLines_ = PageSpotLines(text, homeUrl_); });
    activityLabel_.SetVisible(false);
}

// Only the shown panes get the notice: the back panes keep the last page for the next redraw.
void WebClusterPage::ShowServerDown() {
    GiveUpOnFailure([&] {
        for (int tab = 0; tab < TabCount; ++tab)
            panes_.Shown(tab).Clear();
    });
    GiveUpOnFailure([&] {
        for (int tab = 0; tab < TabCount; ++tab)
            panes_.Shown(tab).AppendColouredText(WebServerDownNotice, NormalColour);
    });
}

} // namespace velkaro
