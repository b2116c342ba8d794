#include "sources/telnet_keeper.h"

#include <utility>

#include <QTcpSocket>

namespace velkaro {

TelnetKeeper::TelnetKeeper(TelnetSession& session, ConnectionClock clock, std::function<double()> random,
                           QObject* parent)
    : QObject(parent), session_(session), clock_(std::move(clock)), schedule_(std::move(random)) {
    tick_.setInterval(clock_.Tick);
    connect(&tick_, &QTimer::timeout, this, &TelnetKeeper::OnTick);
    connect(&session_, &TelnetSession::stateChanged, this, &TelnetKeeper::OnStateChanged);
    connect(&session_, &TelnetSession::refused, this, &TelnetKeeper::OnRefused);
    connect(&session_, &TelnetSession::connectionFailed, this, [this](const QString& reason) {
        if (std::exchange(userAttemptFailed_, false)) emit connectionFailed(reason);
    });
}

void TelnetKeeper::Connect(std::vector<TelnetSettings> nodes, const TelnetOptions& options) {
    EndProbe();
    nodes_ = std::move(nodes);
    failover_ = NodeFailover(nodes_.size(), 0);
    options_ = options;
    schedule_.Reset();
    gapSince_.reset();
    loggedIn_ = false;
    active_ = true;
    userAttempt_ = true;
    status_ = TelnetStatus{};
    tick_.start();
    Attempt();
}

void TelnetKeeper::ReconnectNow() {
    if (!active_ || status_.Now != TelnetStatus::Phase::Waiting) return;
    schedule_.Reset();
    Attempt();
}

void TelnetKeeper::Stop() {
    active_ = false;
    tick_.stop();
    EndProbe();
    session_.CloseTelnet();
    TelnetStatus status = status_;
    status.Now = TelnetStatus::Phase::Closed;
    Show(status);
}

void TelnetKeeper::Attempt() {
    session_.ConnectTelnetCluster(CurrentNode(), options_, gapSince_);
}

void TelnetKeeper::OnStateChanged(TelnetState state, const QString& reason) {
    if (!active_) return;
    TelnetStatus status = status_;
    switch (state) {
    case TelnetState::Connecting:
        status.Now = TelnetStatus::Phase::Connecting;
        status.Node = CurrentNode();
        status.Attempt = userAttempt_ ? 0 : schedule_.Attempt();
        status.Since.reset();
        break;
    case TelnetState::Open:
        status.WasUp = true;
        break;
    case TelnetState::LoggedIn:
        // A node that takes the connection but never the login is no good connection.
        schedule_.Connected(clock_.SteadyNow());
        loggedIn_ = true;
        userAttempt_ = false;
        failover_.LoggedIn();
        status.Now = TelnetStatus::Phase::LoggedIn;
        status.Since = session_.LoggedInSince();
        if (!failover_.OnChosen()) probeAt_ = clock_.SteadyNow() + ProbeInterval;
        break;
    case TelnetState::Closed:
        // Without a reason the close was asked for: a new attempt is under way.
        if (!reason.isEmpty()) Lost(reason);
        return;
    }
    Show(status);
}

void TelnetKeeper::Lost(const QString& reason) {
    const auto now = clock_.SteadyNow();
    if (std::exchange(loggedIn_, false))
        gapSince_ = session_.LoggedInSince();
    else
        failover_.Failed();
    userAttemptFailed_ = std::exchange(userAttempt_, false);
    EndProbe();
    const auto delay = schedule_.Lost(now);
    retryAt_ = now + delay;
    TelnetStatus status = status_;
    status.Now = TelnetStatus::Phase::Waiting;
    status.Next = CurrentNode();
    status.Reason = reason.toStdString();
    status.Attempt = schedule_.Attempt();
    status.RetryIn = std::chrono::ceil<std::chrono::seconds>(delay);
    status.Since.reset();
    Show(status);
}

void TelnetKeeper::OnRefused(const QString& reason) {
    if (!active_) return;
    active_ = false;
    tick_.stop();
    EndProbe();
    const bool userAttempt = std::exchange(userAttempt_, false);
    TelnetStatus status = status_;
    status.Now = TelnetStatus::Phase::Stopped;
    status.Node = CurrentNode();
    status.Reason = reason.toStdString();
    status.Since.reset();
    Show(status);
    if (userAttempt) emit connectionFailed(reason);
}

void TelnetKeeper::OnTick() {
    const auto now = clock_.SteadyNow();
    if (status_.Now == TelnetStatus::Phase::Waiting) {
        if (now >= retryAt_) {
            Attempt();
            return;
        }
        TelnetStatus status = status_;
        status.RetryIn = std::chrono::ceil<std::chrono::seconds>(retryAt_ - now);
        Show(status);
        return;
    }
    if (probe_ && now >= probeDeadline_) {
        EndProbe();
        probeAt_ = now + ProbeInterval;
    } else if (!probe_ && status_.Now == TelnetStatus::Phase::LoggedIn && !failover_.OnChosen() &&
               now >= probeAt_) {
        StartProbe();
    }
}

// A bare connection to the chosen node: when it is taken, the node is back.
void TelnetKeeper::StartProbe() {
    const TelnetSettings& chosen = nodes_.front();
    const auto port = TelnetPortNumber(chosen.Port);
    if (!port) return;
    auto* probe = new QTcpSocket(this);
    probe_ = probe;
    probeDeadline_ = clock_.SteadyNow() + TelnetSession::ConnectTimeout;
    connect(probe, &QTcpSocket::connected, this, [this] {
        EndProbe();
        failover_.ChosenAnswered();
        if (std::exchange(loggedIn_, false)) gapSince_ = session_.LoggedInSince();
        userAttempt_ = false;
        Attempt();
    });
    connect(probe, &QTcpSocket::errorOccurred, this, [this] {
        EndProbe();
        probeAt_ = clock_.SteadyNow() + ProbeInterval;
    });
    probe->connectToHost(QString::fromStdString(chosen.Host), *port);
}

void TelnetKeeper::EndProbe() {
    QTcpSocket* probe = probe_;
    probe_ = nullptr;
    if (!probe) return;
    probe->disconnect(this);
    probe->abort();
    probe->deleteLater(); // we may be inside one of its signals
}

void TelnetKeeper::Show(TelnetStatus status) {
    if (status == status_) return;
    status_ = std::move(status);
    emit statusChanged(status_);
}

} // namespace velkaro
