#include "info/update_checker.h"

#include <utility>

namespace velkaro {

namespace {

// The version is quoted as the page gives it.
std::string UpdateAvailableText(const std::string& version) {
    return "Version  V" + version + "  is available !  \r\n" +
           "Do you want to open the download page in your web browser ?\r\n";
}

} // namespace

void ShowUpdateAvailable(const std::string& version, const QUrl& url, MessagePresenter& presenter,
                         UrlOpener& opener) {
    const MessageAnswer answer = presenter.ShowMessage(
        {UpdateAvailableText(version), UpdateCheckTitle, MessageIcon::Question, MessageButtons::YesNo});
    if (answer != MessageAnswer::Yes) return;
    // The user asked for the page: say so when it cannot be shown.
    if (!opener.OpenUrl(url.toString(QUrl::FullyEncoded).toStdString()))
        presenter.ShowMessage({BrowserOpenError, "Error", MessageIcon::Critical, MessageButtons::Ok});
}

UpdateChecker::UpdateChecker(UpdatePage page, MessagePresenter& presenter, UrlOpener& opener,
                             SwitchWriter switchWriter)
    : page_(std::move(page)), presenter_(presenter), opener_(opener), switchWriter_(std::move(switchWriter)) {
}

bool UpdateChecker::CheckForUpdate(std::function<void(bool newer)> done) {
    if (!HasUpdatePage()) return false;
    // Calling an empty std::function throws, so a missing callback is replaced by one that does
    // nothing.
    if (!done) done = [](bool) {};
    // Queued before the fetch is started or joined, so PageFetched finds it in either case.
    waiting_.push_back(std::move(done));
    if (!fetcher_.Busy())
        fetcher_.FetchPage(page_.Url, [this](const FetchResult& result) { PageFetched(result); });
    return true;
}

void UpdateChecker::PageFetched(const FetchResult& result) {
    // A check asked for while the question is open starts afresh.
    auto waiting = std::exchange(waiting_, {});
    if (!result.Opened)
        presenter_.ShowMessage({"Can't connect. Make sure url is correct or even if host exists.\r\n(" +
                                    page_.Url.toDisplayString().toStdString() + ": " + result.Failure + ")",
                                "W a r n i n g !", MessageIcon::Critical, MessageButtons::Ok});
    const auto offered = OfferedVersion(result.Body);
    const bool newer = offered && IsNewerVersion(*offered, page_.ProgramVersion);
    if (newer) ShowUpdateAvailable(*offered, page_.Url, presenter_, opener_);
    for (auto& done : waiting)
        done(newer);
}

void UpdateChecker::CheckForUpdatesClicked() {
    // CheckForUpdate would only return false here, and the click would go unanswered.
    if (!HasUpdatePage()) {
        presenter_.ShowMessage(
            {NoUpdatePageText, UpdateCheckTitle, MessageIcon::Information, MessageButtons::Ok});
        return;
    }
    CheckForUpdate([this](bool newer) {
        // When newer is true, PageFetched has already asked its question, so only the other
        // outcome needs a message.
        if (!newer)
            presenter_.ShowMessage({NoUpdatesText, UpdateCheckTitle, MessageIcon::None, MessageButtons::Ok});
    });
}

void UpdateChecker::AutoUpdateClicked(bool checked) {
    if (switchWriter_) switchWriter_(checked ? "on" : "off");
    if (checked) CheckForUpdate();
}

} // namespace velkaro
