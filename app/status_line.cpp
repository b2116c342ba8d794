#include "app/status_line.h"

#include <QUrl>

#include "sources/feed_format.h"

namespace velkaro {

namespace {

std::string SiteOf(const std::string& pageUrl) {
    const QUrl url(QString::fromStdString(pageUrl));
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString()
        .toStdString();
}

std::string TryingAgain(std::chrono::seconds nextTry) {
    return " - trying again in " + std::to_string(nextTry.count()) + " s";
}

std::string SpotsText(std::int64_t spots) {
    return std::to_string(spots) + (spots == 1 ? " spot" : " spots");
}

} // namespace

std::string TryingToConnectCaption(const TelnetSettings& node) {
    return " trying to connect to " + NodeAddress(node);
}

std::string ConnectedToCaption(const TelnetSettings& node) {
    return " Connected to " + NodeAddress(node);
}

StatusLook TelnetStatus(TelnetState state, const TelnetSettings& node) {
    switch (state) {
    case TelnetState::Connecting:
    case TelnetState::Open:
        return {TryingToConnectCaption(node), StatusWhite};
    case TelnetState::LoggedIn:
        return {ConnectedToCaption(node), StatusYellow};
    case TelnetState::Closed:
        break;
    }
    return {NotConnectedCaption, StatusRed};
}

StatusLook ListenStatus(const std::string& pageUrl) {
    return {"Listen to " + SiteOf(pageUrl), StatusYellow};
}

StatusLook WebFailureStatus(const std::string& pageUrl, const std::string& reason,
                            std::chrono::seconds nextTry) {
    return {"Can't connect to " + SiteOf(pageUrl) + ": " + reason + TryingAgain(nextTry), StatusRed};
}

StatusLook WebRefusedStatus(const std::string& pageUrl, const std::string& httpError,
                            std::chrono::seconds nextTry) {
    return {"The spot feed at " + SiteOf(pageUrl) + " answered " + httpError + TryingAgain(nextTry),
            StatusRed};
}

StatusLook NotASpotListStatus(const std::string& problem, std::chrono::seconds nextTry) {
    std::string text(NotASpotListNotice);
    if (!problem.empty()) text += " (" + problem + ")";
    return {text + TryingAgain(nextTry), StatusRed};
}

StatusLook WithCredit(StatusLook look, std::string_view credit) {
    if (!credit.empty()) look.Text += " - " + std::string(credit);
    return look;
}

StatusLook ReplayStatus(const std::string& fileName, std::int64_t bytesDone, std::int64_t bytesTotal,
                        std::int64_t spots) {
    const std::int64_t percent = bytesTotal > 0 ? bytesDone * 100 / bytesTotal : 100;
    return {" Replaying " + fileName + ": " + std::to_string(percent) + " % read, " + SpotsText(spots),
            StatusWhite};
}

StatusLook ReplayFinishedStatus(const std::string& fileName, std::int64_t spots) {
    return {" finished: " + SpotsText(spots) + " from " + fileName, StatusYellow};
}

StatusLook ReplayFailedStatus(const std::string& fileName) {
    return {" Replay of " + fileName + " stopped: the file could not be read", StatusRed};
}

} // namespace velkaro
