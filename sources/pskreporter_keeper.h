#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QTimer>

#include "sources/connection_clock.h"
#include "sources/pskreporter_client.h"
#include "sources/pskreporter_rate.h"
#include "sources/reconnect_schedule.h"

namespace velkaro {

// What the connection to the PSKreporter broker is doing, as the status line and
// velkaro-analyse tell it.
struct PskReporterStatus {
    enum class Phase {
        Closed,     // no connection asked for
        Connecting, // an attempt is under way, until the broker has granted the subscriptions
        Connected,  // reports flow
        Waiting,    // lost, or the attempt failed: the next one is due in RetryIn
    };
    Phase Now = Phase::Closed;
    std::string Host;
    int Port = 0;
    std::vector<std::string> Bands;
    std::vector<std::string> Topics; // subscribed to, one per band
    std::string Reason;              // Waiting: why, in plain words
    int Attempt = 0;                 // the automatic attempt, from 1; 0 for the user's own
    std::chrono::seconds RetryIn{0};
    int ReportsPerMinute = 0;
    std::optional<std::chrono::sys_seconds> LastReport; // when the newest report arrived (UTC)
    std::chrono::sys_seconds At{};                      // when this status was taken (UTC)
    friend bool operator==(const PskReporterStatus&, const PskReporterStatus&) = default;
};

// Responsible for keeping a PskReporterClient connected: after every loss the user did not ask
// for (closed by the broker, refused, a name not found, no answer) it tries again with the
// back-off of ReconnectSchedule, the same feed and the same subscriptions. The client's own
// signals carry the reports and their lines; merging carries on across a reconnect, so a pair
// shown before the loss is not shown twice.
//
// Waits are measured on the ConnectionClock at its ticks, and so are the reports per minute and
// the last report's arrival (not on the client's figures, which follow the machine's clock): a
// test that moves the clock sees the status follow.
class PskReporterKeeper : public QObject {
    Q_OBJECT

public:
    // An attempt that has not brought the granted subscriptions by then has failed.
    static constexpr std::chrono::seconds ConnectTimeout{30};

    // random: for the back-off's spread, uniform in [0, 1); none: the system's.
    explicit PskReporterKeeper(PskReporterClient& client, ConnectionClock clock = {},
                               std::function<double()> random = {}, QObject* parent = nullptr);

    // The user's connection, the back-off starting afresh. False, with nothing changed, for a
    // feed the client refuses (see PskReporterClient::Connect).
    bool Connect(const PskReporterFeed& feed);
    // While waiting: the next attempt now, the back-off starting afresh.
    void ReconnectNow();
    // The user ends the connection.
    void Stop();

    const PskReporterStatus& Status() const { return status_; }

signals:
    // Emitted whenever the status changes: at once for a change of phase, and at the tick
    // after a report; each second while connected or waiting, so that the ages it tells grow.
    void statusChanged(const velkaro::PskReporterStatus& status);
    // Emitted when the user's own attempt (not an automatic one) fails, with the cause; the
    // keeper goes on trying.
    void connectionFailed(const QString& reason);

private:
    void OnStateChanged(PskReporterClient::State state, const QString& reason);
    void OnReport();
    void OnTick();
    void Attempt();
    void Lost(const QString& reason);
    // The status with the figures and the time brought up to date.
    PskReporterStatus Current(PskReporterStatus status) const;
    std::int64_t SteadyMs() const;
    void Show(PskReporterStatus status);

    PskReporterClient& client_;
    ConnectionClock clock_;
    ReconnectSchedule schedule_;
    PskReporterFeed feed_;
    PskReporterStatus status_;
    ReportRate rate_;
    std::optional<std::chrono::sys_seconds> lastReport_;
    bool active_ = false;      // a connection is wanted
    bool userAttempt_ = false; // the attempt under way is the user's own
    ConnectionClock::Steady::time_point attemptDeadline_{};
    ConnectionClock::Steady::time_point retryAt_{};
    QTimer tick_;
};

} // namespace velkaro
