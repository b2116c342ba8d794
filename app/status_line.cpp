#include "app/status_line.h"

#include <algorithm>
#include <cstdio>

#include <QUrl>

#include "analysis/arrival_time.h"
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

std::string UtcMinute(std::chrono::sys_seconds time) {
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::hh_mm_ss clock(std::chrono::floor<std::chrono::minutes>(time - day));
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02dZ", static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()));
    return text;
}

StatusLook TelnetStatusLook(const TelnetStatus& status, std::optional<std::chrono::sys_seconds> lastSpot) {
    using Phase = TelnetStatus::Phase;
    const std::string attempt = " (attempt " + std::to_string(status.Attempt) + ")";
    switch (status.Now) {
    case Phase::Connecting:
        return {TryingToConnectCaption(status.Node) + (status.Attempt > 0 ? attempt : ""), StatusWhite};
    case Phase::LoggedIn: {
        std::string text = ConnectedToCaption(status.Node);
        if (status.Since) text += " since " + UtcMinute(*status.Since);
        if (lastSpot) text += ", last spot " + UtcMinute(*lastSpot);
        return {text, StatusYellow};
    }
    case Phase::Waiting: {
        const std::string next = status.Next == status.Node ? "" : " to " + NodeAddress(status.Next);
        const std::string in = " in " + std::to_string(status.RetryIn.count()) + " s" + attempt;
        if (status.WasUp)
            return {" Connection to " + NodeAddress(status.Node) + " lost (" + status.Reason +
                        ") \u2013 reconnecting" + next + in,
                    StatusOrange};
        return {" Can't connect to " + NodeAddress(status.Node) + " (" + status.Reason + ") \u2013 trying" +
                    (next.empty() ? " again" : next) + in,
                StatusOrange};
    }
    case Phase::Stopped:
        return {" Not connected to " + NodeAddress(status.Node) + ": " + status.Reason +
                    " \u2013 click to check the setup",
                StatusRed};
    case Phase::Closed:
        break;
    }
    return {" Not connected to " + NodeAddress(status.Node), StatusRed};
}

std::string ConnectionFailureText(const TelnetSettings& node, const std::string& reason, bool retrying) {
    std::string text =
        "Can't connect to the telnet cluster " + node.NodeName + " (" + node.Host + ", port " + node.Port +
        "): " + reason +
        ".\r\n\r\nMake sure host and port are correct, and check the firewall settings and your "
        "call in the setup.";
    if (retrying) text += "\r\n\r\nThe program tries again by itself; the status line shows how it goes.";
    return text;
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

StatusLook PacedReplayStatus(const std::string& fileName, int speedFactor, std::chrono::sys_seconds reached,
                             std::int64_t spots) {
    // "12:46" of "2026-06-14T12:46:05Z"
    const std::string time = FormatArrivalTime(reached).substr(11, 5);
    return {" Replaying " + fileName + " at \u00d7" + std::to_string(speedFactor) + ": " + time + " UTC, " +
                SpotsText(spots),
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
