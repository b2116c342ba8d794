#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "sources/connection_clock.h"
#include "sources/reconnect_schedule.h"
#include "sources/telnet_session.h"
#include "sources/telnet_settings.h"

class QTcpSocket;

namespace velkaro {

// What the connection to the telnet cluster is doing, as the status line and velkaro-analyse
// tell it.
struct TelnetStatus {
    enum class Phase {
        Closed,     // no connection asked for
        Connecting, // an attempt is under way: the socket opening, or open and logging in
        LoggedIn,   // the node's prompt has come
        Waiting,    // lost, or the attempt failed: the next one is due in RetryIn
        Stopped,    // given up: trying again is of no use
    };
    Phase Now = Phase::Closed;
    TelnetSettings Node; // the node connected to, or tried last
    TelnetSettings Next; // Waiting: the node of the next attempt
    std::string Reason;  // Waiting, Stopped: why, in plain words
    bool WasUp = false;  // a connection has been made since the user's own attempt
    int Attempt = 0;     // the automatic attempt, from 1; 0 for the user's own
    std::chrono::seconds RetryIn{0};
    std::optional<std::chrono::sys_seconds> Since; // LoggedIn: when the login completed (UTC)
    friend bool operator==(const TelnetStatus&, const TelnetStatus&) = default;
};

// Responsible for keeping the connection to a telnet cluster up: after every loss the user
// did not ask for (closed by the node, reset, silence, a failed name lookup or connection) it
// tries again with the back-off of ReconnectSchedule, over the nodes given for failover, and
// back to the chosen one when it answers again; it stops when the node turns the call away.
// A reconnect asks the node for the spots missed meanwhile. It drives one TelnetSession, whose
// own signals carry the spots and the text.
class TelnetKeeper : public QObject {
    Q_OBJECT

public:
    // While on another node, the chosen one is tried this often.
    static constexpr std::chrono::minutes ProbeInterval{2};

    // random: for the back-off's spread, uniform in [0, 1); none: the system's.
    explicit TelnetKeeper(TelnetSession& session, ConnectionClock clock = {},
                          std::function<double()> random = {}, QObject* parent = nullptr);

    // The user's connection, starting afresh: nodes.front() is the chosen node; the others are
    // taken in turn, three failed attempts each, when the chosen one cannot be reached (none
    // given: no failover).
    void Connect(std::vector<TelnetSettings> nodes, const TelnetOptions& options);
    // While waiting: the next attempt now, the back-off starting afresh.
    void ReconnectNow();
    // The user ends the connection.
    void Stop();

    const TelnetStatus& Status() const { return status_; }

signals:
    // Emitted whenever the status changes, also each second of a wait.
    void statusChanged(const velkaro::TelnetStatus& status);
    // Emitted when the user's own attempt (not an automatic one) could not be made.
    void connectionFailed(const QString& reason);

private:
    void OnStateChanged(TelnetState state, const QString& reason);
    void OnRefused(const QString& reason);
    void OnTick();
    void Attempt();
    void Lost(const QString& reason);
    void StartProbe();
    void EndProbe();
    void Show(TelnetStatus status);
    const TelnetSettings& CurrentNode() const { return nodes_.at(failover_.Current()); }

    TelnetSession& session_;
    ConnectionClock clock_;
    ReconnectSchedule schedule_;
    std::vector<TelnetSettings> nodes_;
    NodeFailover failover_{1, 0};
    TelnetOptions options_;
    TelnetStatus status_;
    bool active_ = false;      // a connection is wanted
    bool userAttempt_ = false; // the attempt under way is the user's own
    bool userAttemptFailed_ = false;
    bool loggedIn_ = false; // the current connection has logged in
    std::optional<std::chrono::sys_seconds> gapSince_;
    ConnectionClock::Steady::time_point retryAt_{};
    ConnectionClock::Steady::time_point probeAt_{};
    ConnectionClock::Steady::time_point probeDeadline_{};
    QPointer<QTcpSocket> probe_;
    QTimer tick_;
};

} // namespace velkaro
