#include "sources/pskreporter_client.h"

#include <cerrno>
#include <cstring>
#include <mutex>

#include <QHostAddress>
#include <QHostInfo>
#include <QSocketNotifier>
#include <QTimeZone>

#include <mosquitto.h>

namespace velkaro {

namespace {

void InitialiseLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

QString ErrorText(int code, const std::string& errnoText) {
    switch (code) {
    case MOSQ_ERR_ERRNO:
        return QString::fromStdString(errnoText);
    case MOSQ_ERR_CONN_LOST:
        return QStringLiteral("closed by the broker");
    case MOSQ_ERR_KEEPALIVE:
        return QStringLiteral("no answer from the broker within %1 s")
            .arg(PskReporterClient::KeepAliveSeconds);
    case MOSQ_ERR_PROTOCOL:
        return QStringLiteral("the broker broke the MQTT protocol");
    default:
        return QString::fromUtf8(mosquitto_strerror(code));
    }
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// IPv4 first: a broker that listens on one address family alone most likely has that one.
QString BrokerAddress(const QHostInfo& info) {
    const QList<QHostAddress> addresses = info.addresses();
    for (const QHostAddress& address : addresses)
        if (address.protocol() == QAbstractSocket::IPv4Protocol) return address.toString();
    return addresses.isEmpty() ? QString() : addresses.front().toString();
}

} // namespace

PskReporterClient::PskReporterClient(QObject* parent) : QObject(parent) {
    InitialiseLibrary();
    clock_.start();
    tick_.setInterval(1000);
    connect(&tick_, &QTimer::timeout, this, &PskReporterClient::OnTick);
}

PskReporterClient::~PskReporterClient() {
    CloseConnection();
}

bool PskReporterClient::Connect(const PskReporterFeed& feed) {
    const auto topics = PskTopicsForBands(feed.Bands);
    if (!topics || feed.Host.empty() || feed.Port < 1 || feed.Port > 65535) return false;
    CloseConnection();
    feed_ = feed;
    topics_ = *topics;
    const unsigned generation = generation_;
    const QString host = QString::fromStdString(feed_.Host);
    // An address is taken as it is: a lookup would ask for its name.
    if (QHostAddress address; address.setAddress(host))
        QTimer::singleShot(0, this, [this, generation, host] { StartConnection(host, generation); });
    else
        lookupId_ = QHostInfo::lookupHost(
            host, this, [this, generation](const QHostInfo& info) { OnLookedUp(info, generation); });
    tick_.start();
    SetState(State::Connecting, "connecting to " + Address());
    return true;
}

void PskReporterClient::Disconnect() {
    CloseConnection();
    if (state_ != State::Disconnected) SetState(State::Disconnected, QStringLiteral("disconnected"));
}

int PskReporterClient::ReportsPerMinute() const {
    return rate_.PerMinute(clock_.elapsed());
}

void PskReporterClient::OnConnectCallback(mosquitto*, void* self, int code) {
    static_cast<PskReporterClient*>(self)->events_.push_back({Event::Kind::Connected, code, {}, {}, {}});
}

void PskReporterClient::OnSubscribeCallback(mosquitto*, void* self, int, int count, const int* granted) {
    static_cast<PskReporterClient*>(self)->events_.push_back(
        {Event::Kind::Subscribed, 0, std::vector<int>(granted, granted + count), {}, {}});
}

void PskReporterClient::OnMessageCallback(mosquitto*, void* self, const mosquitto_message* message) {
    auto* client = static_cast<PskReporterClient*>(self);
    const auto* bytes = static_cast<const char*>(message->payload);
    std::string payload =
        bytes ? std::string(bytes, static_cast<std::size_t>(message->payloadlen)) : std::string();
    client->events_.push_back({Event::Kind::Message, 0, {}, std::move(payload), {}});
    ++client->messagesRead_;
}

void PskReporterClient::OnDisconnectCallback(mosquitto*, void* self, int code) {
    const int error = errno;
    static_cast<PskReporterClient*>(self)->events_.push_back(
        {Event::Kind::Disconnected, code, {}, {}, ErrnoText(error)});
}

void PskReporterClient::OnLookedUp(const QHostInfo& info, unsigned generation) {
    if (generation != generation_) return;
    lookupId_ = -1;
    const QString address = BrokerAddress(info);
    if (info.error() != QHostInfo::NoError || address.isEmpty()) {
        Lose("the broker's name was not found (" + info.errorString() + ")");
        return;
    }
    StartConnection(address, generation);
}

void PskReporterClient::StartConnection(const QString& address, unsigned generation) {
    if (generation != generation_) return;
    mosq_ = mosquitto_new(nullptr, true, this);
    if (!mosq_) {
        Lose(QString::fromUtf8(mosquitto_strerror(MOSQ_ERR_NOMEM)));
        return;
    }
    mosquitto_connect_callback_set(mosq_, &PskReporterClient::OnConnectCallback);
    mosquitto_subscribe_callback_set(mosq_, &PskReporterClient::OnSubscribeCallback);
    mosquitto_message_callback_set(mosq_, &PskReporterClient::OnMessageCallback);
    mosquitto_disconnect_callback_set(mosq_, &PskReporterClient::OnDisconnectCallback);
    const int code =
        mosquitto_connect_async(mosq_, address.toUtf8().constData(), feed_.Port, KeepAliveSeconds);
    const int error = errno;
    HandleEvents();
    if (generation != generation_) return;
    if (code != MOSQ_ERR_SUCCESS) {
        Lose(ErrorText(code, ErrnoText(error)));
        return;
    }
    SyncNotifiers();
}

void PskReporterClient::OnReadable() {
    const unsigned generation = generation_;
    for (int i = 0; i < MessagesPerSlice; ++i) {
        const qint64 before = messagesRead_;
        const int code = mosquitto_loop_read(mosq_, 1);
        const int error = errno;
        HandleEvents();
        if (generation != generation_) return;
        if (code != MOSQ_ERR_SUCCESS) {
            Lose(ErrorText(code, ErrnoText(error)));
            return;
        }
        // A packet that was no message, or one not complete yet: the notifier comes back.
        if (messagesRead_ == before) break;
    }
    SyncNotifiers();
}

void PskReporterClient::OnWritable() {
    const unsigned generation = generation_;
    const int code = mosquitto_loop_write(mosq_, 1);
    const int error = errno;
    HandleEvents();
    if (generation != generation_) return;
    if (code != MOSQ_ERR_SUCCESS) {
        Lose(ErrorText(code, ErrnoText(error)));
        return;
    }
    SyncNotifiers();
}

void PskReporterClient::OnTick() {
    const unsigned generation = generation_;
    if (mosq_ && mosquitto_socket(mosq_) >= 0) {
        const int code = mosquitto_loop_misc(mosq_);
        const int error = errno;
        HandleEvents();
        if (generation == generation_) {
            if (code != MOSQ_ERR_SUCCESS)
                Lose(ErrorText(code, ErrnoText(error)));
            else
                SyncNotifiers();
        }
    }
    ReportActivity();
}

void PskReporterClient::HandleEvents() {
    const unsigned generation = generation_;
    std::vector<Event> events;
    events.swap(events_);
    for (const Event& event : events) {
        if (generation != generation_) return; // a slot closed this connection: the rest belongs to it
        switch (event.What) {
        case Event::Kind::Connected:
            if (event.Code != 0)
                Lose("the broker refused the connection (" +
                     QString::fromUtf8(mosquitto_connack_string(event.Code)) + ")");
            else
                Subscribe();
            break;
        case Event::Kind::Subscribed: {
            QString refused;
            for (std::size_t i = 0; i < event.Granted.size() && i < topics_.size(); ++i)
                if (event.Granted[i] > 2) refused = QString::fromStdString(topics_[i]);
            if (!refused.isEmpty()) {
                Lose("the broker refused the subscription to " + refused);
            } else {
                QStringList topics;
                for (const std::string& topic : topics_)
                    topics << QString::fromStdString(topic);
                SetState(State::Connected,
                         "connected to " + Address() + ", subscribed to " + topics.join(", "));
            }
            break;
        }
        case Event::Kind::Message:
            HandleMessage(event.Payload);
            break;
        case Event::Kind::Disconnected:
            Lose(event.Code == 0 ? QStringLiteral("closed by the broker")
                                 : ErrorText(event.Code, event.ErrnoText));
            break;
        }
    }
}

void PskReporterClient::HandleMessage(const std::string& payload) {
    const unsigned generation = generation_;
    ReportParse parse = ParsePskReport(payload);
    if (!parse.Report) {
        ++malformed_;
        emit malformedMessage(QString::fromStdString(parse.Rejection), malformed_);
        return;
    }
    const PskReport& report = *parse.Report;
    ++reports_;
    rate_.Add(clock_.elapsed());
    lastArrival_ = QDateTime::currentDateTimeUtc();
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(report.UnixTime, QTimeZone::utc());
    emit reportReceived(report, utc);
    if (generation != generation_) return;
    if (const auto count = merger_.Offer(report)) emit spotLineReady(PskSpotLine(report, *count), utc);
}

void PskReporterClient::Subscribe() {
    std::vector<char*> topics;
    for (std::string& topic : topics_)
        topics.push_back(topic.data());
    const int code = mosquitto_subscribe_multiple(mosq_, nullptr, static_cast<int>(topics.size()),
                                                  topics.data(), 0, 0, nullptr);
    const int error = errno;
    if (code != MOSQ_ERR_SUCCESS) Lose(ErrorText(code, ErrnoText(error)));
}

void PskReporterClient::SyncNotifiers() {
    const int socket = mosq_ ? mosquitto_socket(mosq_) : -1;
    if (socket != notifiedSocket_) {
        DropNotifiers();
        if (socket >= 0) {
            reader_ = new QSocketNotifier(socket, QSocketNotifier::Read, this);
            connect(reader_, &QSocketNotifier::activated, this, &PskReporterClient::OnReadable);
            writer_ = new QSocketNotifier(socket, QSocketNotifier::Write, this);
            connect(writer_, &QSocketNotifier::activated, this, &PskReporterClient::OnWritable);
        }
        notifiedSocket_ = socket;
    }
    if (writer_) writer_->setEnabled(mosquitto_want_write(mosq_));
}

void PskReporterClient::DropNotifiers() {
    // A notifier may be the one whose signal is being handled: it goes once that is over.
    for (QSocketNotifier* notifier : {reader_.data(), writer_.data()}) {
        if (notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
    reader_ = nullptr;
    writer_ = nullptr;
    notifiedSocket_ = -1;
}

void PskReporterClient::CloseConnection() {
    ++generation_;
    if (lookupId_ >= 0) QHostInfo::abortHostLookup(lookupId_);
    lookupId_ = -1;
    DropNotifiers();
    tick_.stop();
    if (mosq_) {
        // A polite goodbye where the socket takes it at once; the broker copes without it.
        mosquitto_disconnect(mosq_);
        mosquitto_destroy(mosq_);
        mosq_ = nullptr;
    }
    events_.clear();
}

void PskReporterClient::Lose(const QString& cause) {
    CloseConnection();
    SetState(State::Lost, cause);
}

void PskReporterClient::SetState(State state, const QString& reason) {
    state_ = state;
    emit stateChanged(state, reason);
}

void PskReporterClient::ReportActivity() {
    const int rate = ReportsPerMinute();
    if (rate == shownRate_ && lastArrival_ == shownArrival_) return;
    shownRate_ = rate;
    shownArrival_ = lastArrival_;
    emit activity(rate, lastArrival_);
}

QString PskReporterClient::Address() const {
    return QString::fromStdString(feed_.Host) + ":" + QString::number(feed_.Port);
}

} // namespace velkaro
