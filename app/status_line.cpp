#include "app/status_line.h"

#include <QUrl>

namespace velkaro {

namespace {

std::string SiteOf(const std::string& pageUrl) {
    const QUrl url(QString::fromStdString(pageUrl));
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString()
        .toStdString();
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

StatusLook WebFailureStatus(const std::string& pageUrl, const std::string& reason) {
    return {"Can't connect to " + SiteOf(pageUrl) + ": " + reason + " - trying again at the next refresh",
            StatusRed};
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
