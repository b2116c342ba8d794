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

} // namespace velkaro
