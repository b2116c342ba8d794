#include "app/status_line.h"

#include <algorithm>

#include <QUrl>

#include "sources/feed_format.h"
#include "sources/pskreporter_options.h"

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

std::string BrokerText(const PskReporterStatus& status) {
    return "PSKreporter " + status.Host + ":" + std::to_string(status.Port);
}

std::string ReportsText(const PskReporterStatus& status) {
    std::string text = std::to_string(status.ReportsPerMinute) +
                       (status.ReportsPerMinute == 1 ? " report/min" : " reports/min");
    if (!status.LastReport) return text + ", no report yet";
    const auto age = std::max(status.At - *status.LastReport, std::chrono::seconds{0});
    // Seconds while they are worth counting; an opening that has faded shows in minutes.
    if (age < std::chrono::minutes{2})
        return text + ", last report " + std::to_string(age.count()) + " s ago";
    return text + ", last report " + std::to_string(std::chrono::floor<std::chrono::minutes>(age).count()) +
           " min ago";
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

StatusLook PskReporterStatusLook(const PskReporterStatus& status) {
    switch (status.Now) {
    case PskReporterStatus::Phase::Connecting: {
        std::string text = BrokerText(status) + " – connecting";
        if (status.Attempt > 0) text += " (attempt " + std::to_string(status.Attempt) + ")";
        return {text, StatusWhite};
    }
    case PskReporterStatus::Phase::Connected:
        return {BrokerText(status) + " – " + JoinPskBands(status.Bands, ", ") + " – " + ReportsText(status),
                StatusYellow};
    case PskReporterStatus::Phase::Waiting:
        return {BrokerText(status) + " lost (" + status.Reason + ") – reconnecting in " +
                    std::to_string(status.RetryIn.count()) + " s (attempt " + std::to_string(status.Attempt) +
                    ")",
                StatusRed};
    case PskReporterStatus::Phase::Closed:
        break;
    }
    return {};
}

std::string PskReporterFailureText(const PskReporterStatus& status, const std::string& reason) {
    return "Can't connect to the PSKreporter broker " + status.Host + ":" + std::to_string(status.Port) +
           ": " + reason + ". Make sure host and port are correct in the setup; VELKARO keeps trying.";
}

} // namespace velkaro
