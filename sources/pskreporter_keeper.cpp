#include "sources/pskreporter_keeper.h"

#include <utility>

namespace velkaro {

namespace {

std::chrono::seconds WholeSeconds(ConnectionClock::Steady::duration wait) {
    return std::chrono::ceil<std::chrono::seconds>(wait);
}

} // namespace

PskReporterKeeper::PskReporterKeeper(PskReporterClient& client, ConnectionClock clock,
                                     std::function<double()> random, QObject* parent)
    : QObject(parent), client_(client), clock_(std::move(clock)), schedule_(std::move(random)) {
    tick_.setInterval(clock_.Tick);
    connect(&tick_, &QTimer::timeout, this, &PskReporterKeeper::OnTick);
    connect(&client_, &PskReporterClient::stateChanged, this, &PskReporterKeeper::OnStateChanged);
    connect(&client_, &PskReporterClient::reportReceived, this, &PskReporterKeeper::OnReport);
}

bool PskReporterKeeper::Connect(const PskReporterFeed& feed) {
    // The client's own rules, checked first so that a refused feed leaves everything as it was.
    if (feed.Host.empty() || feed.Port < 1 || feed.Port > 65535 || !PskTopicsForBands(feed.Bands))
        return false;
    feed_ = feed;
    schedule_.Reset();
    rate_ = ReportRate{};
    lastReport_.reset();
    active_ = true;
    userAttempt_ = true;
    tick_.start();
    Attempt();
    return true;
}

void PskReporterKeeper::ReconnectNow() {
    if (!active_ || status_.Now != PskReporterStatus::Phase::Waiting) return;
    schedule_.Reset();
    Attempt();
}

void PskReporterKeeper::Stop() {
    active_ = false;
    userAttempt_ = false;
    tick_.stop();
    client_.Disconnect();
    PskReporterStatus status = status_;
    status.Now = PskReporterStatus::Phase::Closed;
    Show(Current(status));
}

void PskReporterKeeper::Attempt() {
    client_.Connect(feed_);
}

void PskReporterKeeper::OnStateChanged(PskReporterClient::State state, const QString& reason) {
    if (!active_) return;
    PskReporterStatus status = status_;
    switch (state) {
    case PskReporterClient::State::Connecting:
        attemptDeadline_ = clock_.SteadyNow() + ConnectTimeout;
        status.Now = PskReporterStatus::Phase::Connecting;
        status.Host = feed_.Host;
        status.Port = feed_.Port;
        status.Bands = feed_.Bands;
        status.Topics = client_.Topics();
        status.Reason.clear();
        status.Attempt = userAttempt_ ? 0 : schedule_.Attempt();
        status.RetryIn = std::chrono::seconds{0};
        break;
    case PskReporterClient::State::Connected:
        schedule_.Connected(clock_.SteadyNow());
        userAttempt_ = false;
        status.Now = PskReporterStatus::Phase::Connected;
        break;
    case PskReporterClient::State::Lost:
        Lost(reason);
        return;
    case PskReporterClient::State::Disconnected:
        return; // asked for here: by Stop, or after an attempt that took too long
    }
    Show(Current(status));
}

void PskReporterKeeper::OnReport() {
    rate_.Add(SteadyMs());
    lastReport_ = clock_.UtcNow();
}

void PskReporterKeeper::OnTick() {
    const auto now = clock_.SteadyNow();
    switch (status_.Now) {
    case PskReporterStatus::Phase::Waiting:
        if (now >= retryAt_) {
            Attempt();
            return;
        }
        {
            PskReporterStatus status = status_;
            status.RetryIn = WholeSeconds(retryAt_ - now);
            Show(Current(status));
        }
        return;
    case PskReporterStatus::Phase::Connecting:
        if (now >= attemptDeadline_) {
            client_.Disconnect();
            Lost("no answer from the broker within " + QString::number(ConnectTimeout.count()) + " s");
        }
        return;
    case PskReporterStatus::Phase::Connected:
        Show(Current(status_));
        return;
    case PskReporterStatus::Phase::Closed:
        return;
    }
}

void PskReporterKeeper::Lost(const QString& reason) {
    const auto now = clock_.SteadyNow();
    const bool userAttemptFailed = std::exchange(userAttempt_, false);
    const auto delay = schedule_.Lost(now);
    retryAt_ = now + delay;
    PskReporterStatus status = status_;
    status.Now = PskReporterStatus::Phase::Waiting;
    status.Reason = reason.toStdString();
    status.Attempt = schedule_.Attempt();
    status.RetryIn = WholeSeconds(delay);
    Show(Current(status));
    if (userAttemptFailed) emit connectionFailed(reason);
}

PskReporterStatus PskReporterKeeper::Current(PskReporterStatus status) const {
    status.ReportsPerMinute = rate_.PerMinute(SteadyMs());
    status.LastReport = lastReport_;
    status.At = clock_.UtcNow();
    return status;
}

std::int64_t PskReporterKeeper::SteadyMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock_.SteadyNow().time_since_epoch())
        .count();
}

void PskReporterKeeper::Show(PskReporterStatus status) {
    if (status == status_) return;
    status_ = std::move(status);
    emit statusChanged(status_);
}

} // namespace velkaro
