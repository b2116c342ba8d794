#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QUrl>

#include "info/update_page.h"
#include "info/url_opener.h"
#include "sources/page_fetcher.h"
#include "ui/message_presenter.h"

namespace velkaro {

inline constexpr char UpdateCheckTitle[] = "UpdateCheck";
inline constexpr char NoUpdatesText[] = "No updates available. You have the latest version !";
inline constexpr char NoUpdatePageText[] =
    "This build of VELKARO has no update page, so it cannot check for a newer version.";

// Asks whether to open the download page; Yes opens url in the default browser.
void ShowUpdateAvailable(const std::string& version, const QUrl& url, MessagePresenter& presenter,
                         UrlOpener& opener);

// Responsible for the update check behind the setup dialog's "&Check for Updates" button
// and check box: fetches the update page (with its own fetcher, so a web refresh may run
// alongside), compares the version it offers with the program's own, and asks whether to
// open the page when that one is newer.
class UpdateChecker {
public:
    // Keeps the check box's state where the settings are: "on" or "off".
    using SwitchWriter = std::function<void(std::string_view value)>;

    UpdateChecker(UpdatePage page, MessagePresenter& presenter, UrlOpener& opener, SwitchWriter switchWriter);
    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

    bool HasUpdatePage() const { return !page_.Url.isEmpty(); }
    bool Checking() const { return fetcher_.Busy(); }
    // Its fetcher, whose progress an activity label may follow.
    PageFetcher& Fetcher() { return fetcher_; }

    // Starts a check. done(newer) is called once from the event loop, after the question has
    // been answered when the page offered a newer version. A check asked for while one runs
    // shares that one's fetch and result. Returns false, and never calls done, when the build
    // has no update page.
    bool CheckForUpdate(std::function<void(bool newer)> done = {});

    // The "&Check for Updates" button: a check that always ends in an answer.
    void CheckForUpdatesClicked();
    // The check box, whenever its state changes (the settings load included): the switch is
    // written at once; checking it runs a check that says nothing when nothing is newer.
    void AutoUpdateClicked(bool checked);

private:
    void PageFetched(const FetchResult& result);

    UpdatePage page_;
    MessagePresenter& presenter_;
    UrlOpener& opener_;
    SwitchWriter switchWriter_;
    PageFetcher fetcher_;
    std::vector<std::function<void(bool)>> waiting_;
};

} // namespace velkaro
