#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QProcess>
#include <QTemporaryDir>

namespace velkaro::testing {

// Responsible for a real MQTT broker in tests: Debian's mosquitto on 127.0.0.1 and a free port,
// with its configuration in a temporary folder. It can be stopped and started again on the same
// port (a broker restart), and stops with the object.
class MosquittoBroker {
public:
    enum class Access { Anonymous, CallersWithPasswordOnly };

    // Starts the broker; Running() tells whether it came up. The public feed takes anonymous
    // callers; a broker for callers with a password (none has one) refuses every connection.
    explicit MosquittoBroker(Access access = Access::Anonymous);
    ~MosquittoBroker();
    MosquittoBroker(const MosquittoBroker&) = delete;
    MosquittoBroker& operator=(const MosquittoBroker&) = delete;

    int Port() const { return port_; }
    bool Running() const { return process_ && process_->state() == QProcess::Running; }
    // Starts the broker (again) on its port and waits until it accepts connections; false when it
    // does not come up (its output then goes to stderr).
    bool Start();
    // Ends the broker and waits for it.
    void Stop();

    struct Message {
        std::string Topic;
        std::string Payload;
    };
    // Publishes the messages in order (QoS 0) over a connection of its own and returns once the
    // broker has them all. Blocks; may be called from any thread.
    bool Publish(const std::vector<Message>& messages) const;

private:
    QTemporaryDir folder_;
    int port_ = 0;
    std::unique_ptr<QProcess> process_;
};

// A report as the feed sends it, for publishing.
struct FixtureReport {
    long long Sequence = 1;
    double FrequencyHz = 50313000;
    std::string Mode = "FT8";
    int ReportDb = -12;
    long long UnixTime = 1766061960; // 18 Dec 2025 12:46 UTC
    std::string SenderCall = "EA7ABC";
    std::string SenderLocator = "IM78ab";
    std::string ReceiverCall = "DL1ABC";
    std::string ReceiverLocator = "JO40aa";
    std::string Band = "6m";
};

// A report of sender heard by receiver, the rest as above.
FixtureReport ReportOf(const std::string& sender, const std::string& senderLocator,
                       const std::string& receiver, const std::string& receiverLocator, double frequencyHz,
                       const std::string& band);

// The JSON message of the report, fields in the feed's order.
std::string ReportJson(const FixtureReport& report);
// The topic the feed publishes the report on: pskr/filter/v2/{band}/{mode}/{sc}/{rc}/{sl}/{rl}/...
std::string ReportTopic(const FixtureReport& report);
inline MosquittoBroker::Message ReportMessage(const FixtureReport& report) {
    return {ReportTopic(report), ReportJson(report)};
}

} // namespace velkaro::testing
