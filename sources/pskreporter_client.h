#pragma once

#include <string>
#include <vector>

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "sources/pskreporter_merge.h"
#include "sources/pskreporter_rate.h"
#include "sources/pskreporter_report.h"

class QHostInfo;
class QSocketNotifier;
struct mosquitto;
struct mosquitto_message;

namespace velkaro {

// Where the reports come from and which of them.
struct PskReporterFeed {
    std::string Host = DefaultPskReporterHost;
    int Port = DefaultPskReporterPort;
    std::vector<std::string> Bands = DefaultPskReporterBands;
};

// Responsible for the connection to a PSKreporter MQTT broker: it subscribes to the chosen bands,
// reads each message into a report and hands it on with its cluster line. There is no
// reconnection of its own: after Lost a new connection is made only by Connect.
//
// libmosquitto is driven from the Qt event loop through its socket (notifiers for reading and,
// while it has something to send, for writing; a one-second timer for its keep-alive), not from
// a thread of its own. Every callback then runs on the Qt thread, with nothing to lock and no
// queue between threads that a flood could fill; a flood is read a slice at a time, so the loop
// keeps turning, and what is not read yet waits in the socket and the broker's queue for us.
// The broker's name is looked up with QHostInfo, so the loop never waits on DNS either.
//
// Signals are emitted outside libmosquitto's calls: a slot may call Connect or Disconnect, but
// must not delete the client (deleteLater is fine).
class PskReporterClient : public QObject {
    Q_OBJECT

public:
    enum class State { Disconnected, Connecting, Connected, Lost };
    Q_ENUM(State)

    // At most this many messages are read per turn of the event loop.
    static constexpr int MessagesPerSlice = 100;
    // A broker that answers nothing for this long (a connect, or a ping) counts as lost.
    static constexpr int KeepAliveSeconds = 60;

    explicit PskReporterClient(QObject* parent = nullptr);
    ~PskReporterClient() override;

    // Closes any connection, then connects to the broker and subscribes to the topics of the
    // feed's bands, and to nothing else (the feed's fair-use rule). The outcome arrives through
    // stateChanged. False, with nothing changed, for a feed without a host, with a port outside
    // 1 to 65535 or without a valid band (see PskTopicsForBands).
    bool Connect(const PskReporterFeed& feed);
    // Closes the connection; nothing more is emitted for it.
    void Disconnect();

    // Forgets the pairs shown so far, for tabs that start afresh: the next report of each pair
    // gets a line at once.
    void ForgetShownPairs() { merger_ = ReportMerger{}; }

    State CurrentState() const { return state_; }
    // The topics subscribed to by the last Connect.
    const std::vector<std::string>& Topics() const { return topics_; }
    qint64 ReportCount() const { return reports_; }
    qint64 MalformedCount() const { return malformed_; }
    int ReportsPerMinute() const;
    // When the newest report arrived (UTC, this machine's clock); invalid before the first.
    QDateTime LastReportArrival() const { return lastArrival_; }

signals:
    // Emitted when the state changes: Connecting with the broker's address; Connected once the
    // broker has granted the subscriptions, so that reports flow; Lost with its cause (the name
    // not found, the connection refused, closed by the broker, no answer within the keep-alive
    // time, a refusal by the broker); Disconnected after Disconnect.
    void stateChanged(velkaro::PskReporterClient::State state, const QString& reason);
    // Emitted for every well-formed report, merged or not, with its own time.
    void reportReceived(const velkaro::PskReport& report, const QDateTime& utc);
    // Emitted for a report that gets a line in the tabs (see ReportMerger): its cluster line, with
    // the count of reports it stands for, and the report's time (UTC).
    void spotLineReady(const std::string& line, const QDateTime& utc);
    // Emitted when a message is skipped, with the reason and the number skipped so far.
    void malformedMessage(const QString& reason, qint64 count);
    // Emitted at most once a second, when the reports per minute or the last arrival changed.
    void activity(int reportsPerMinute, const QDateTime& lastArrival);

private:
    // What libmosquitto's callbacks report, handled once its call has returned.
    struct Event {
        enum class Kind { Connected, Subscribed, Message, Disconnected } What;
        int Code = 0;             // CONNACK or disconnect code
        std::vector<int> Granted; // per topic, for Subscribed
        std::string Payload;      // for Message
        std::string ErrnoText;    // for Disconnected with a system error
    };

    static void OnConnectCallback(mosquitto* mosq, void* self, int code);
    static void OnSubscribeCallback(mosquitto* mosq, void* self, int mid, int count, const int* granted);
    static void OnMessageCallback(mosquitto* mosq, void* self, const mosquitto_message* message);
    static void OnDisconnectCallback(mosquitto* mosq, void* self, int code);

    void OnLookedUp(const QHostInfo& info, unsigned generation);
    void StartConnection(const QString& address, unsigned generation);
    void OnReadable();
    void OnWritable();
    void OnTick();
    void HandleEvents();
    void HandleMessage(const std::string& payload);
    void Subscribe();
    void SyncNotifiers();
    void DropNotifiers();
    void CloseConnection();
    void Lose(const QString& cause);
    void SetState(State state, const QString& reason);
    void ReportActivity();
    QString Address() const;

    PskReporterFeed feed_;
    std::vector<std::string> topics_;
    State state_ = State::Disconnected;
    unsigned generation_ = 0; // changes whenever a connection is closed, so stale work notices
    int lookupId_ = -1;
    mosquitto* mosq_ = nullptr;
    QPointer<QSocketNotifier> reader_;
    QPointer<QSocketNotifier> writer_;
    int notifiedSocket_ = -1;
    QTimer tick_;
    std::vector<Event> events_;
    qint64 messagesRead_ = 0;

    ReportMerger merger_;
    ReportRate rate_;
    QElapsedTimer clock_;
    qint64 reports_ = 0;
    qint64 malformed_ = 0;
    QDateTime lastArrival_;
    int shownRate_ = -1;
    QDateTime shownArrival_;
};

} // namespace velkaro
