#include "tests/support/mosquitto_broker.h"

#include <cstdio>
#include <mutex>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>

#include <mosquitto.h>

#include "tests/support/event_guard.h"

namespace velkaro::testing {

namespace {

constexpr const char* BrokerProgram = "/usr/sbin/mosquitto";

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int FreePort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(probe);
    return port;
}

void InitialiseLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

} // namespace

MosquittoBroker::MosquittoBroker(Access access) {
    // Another test may take the free port before the broker binds it: then it tries another.
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = FreePort();
        QFile config(folder_.filePath("mosquitto.conf"));
        if (!config.open(QIODevice::WriteOnly)) return;
        // The tests count every report, so the broker may not drop QoS 0 messages for a client
        // that reads slower than the publisher writes (by default it drops them beyond 1,000
        // queued).
        config.write(("listener " + std::to_string(port_) +
                      " 127.0.0.1\n"
                      "allow_anonymous " +
                      (access == Access::Anonymous ? "true" : "false") +
                      "\n"
                      "max_queued_messages 0\n"
                      "persistence false\n")
                         .c_str());
        config.close();
        if (Start()) return;
    }
}

MosquittoBroker::~MosquittoBroker() {
    Stop();
}

bool MosquittoBroker::Start() {
    if (Running()) return true;
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->start(BrokerProgram, {"-c", folder_.filePath("mosquitto.conf")});
    // The broker says it runs once its listener is bound. A connection that succeeds says less:
    // another server may hold the port, or a connect may meet itself on it.
    QByteArray output;
    QDeadlineTimer guard(EventGuardMs);
    while (!guard.hasExpired() && process_->state() != QProcess::NotRunning) {
        process_->waitForReadyRead(static_cast<int>(guard.remainingTime()));
        output += process_->readAll();
        if (output.contains(" running")) return true;
    }
    output += process_->readAll();
    std::fprintf(stderr, "mosquitto did not come up on port %d: %s\n", port_, output.toStdString().c_str());
    Stop();
    return false;
}

void MosquittoBroker::Stop() {
    if (!process_) return;
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(EventGuardMs)) {
            process_->kill();
            process_->waitForFinished(EventGuardMs);
        }
    }
    process_.reset();
}

bool MosquittoBroker::Publish(const std::vector<Message>& messages) const {
    InitialiseLibrary();
    // The last message goes with QoS 1: the broker acknowledges it only after it has taken every
    // one before it. Closing earlier, with the broker's answers unread, would reset the
    // connection, and the broker would drop what it had not read yet.
    struct Progress {
        int LastMid = -1;
        bool Acknowledged = false;
    } progress;
    mosquitto* publisher = mosquitto_new(nullptr, true, &progress);
    if (!publisher) return false;
    mosquitto_publish_callback_set(publisher, [](mosquitto*, void* data, int mid) {
        auto* seen = static_cast<Progress*>(data);
        seen->Acknowledged = seen->Acknowledged || mid == seen->LastMid;
    });
    bool sent = mosquitto_connect(publisher, "127.0.0.1", port_, 60) == MOSQ_ERR_SUCCESS;
    for (std::size_t i = 0; sent && i < messages.size(); ++i) {
        const Message& message = messages[i];
        const bool last = i + 1 == messages.size();
        sent = mosquitto_publish(publisher, last ? &progress.LastMid : nullptr, message.Topic.c_str(),
                                 static_cast<int>(message.Payload.size()), message.Payload.data(),
                                 last ? 1 : 0, false) == MOSQ_ERR_SUCCESS;
    }
    QDeadlineTimer guard(EventGuardMs);
    while (sent && !progress.Acknowledged && !messages.empty() && !guard.hasExpired())
        sent = mosquitto_loop(publisher, 100, 1) == MOSQ_ERR_SUCCESS;
    sent = sent && (progress.Acknowledged || messages.empty());
    mosquitto_disconnect(publisher);
    mosquitto_destroy(publisher);
    return sent;
}

FixtureReport ReportOf(const std::string& sender, const std::string& senderLocator,
                       const std::string& receiver, const std::string& receiverLocator, double frequencyHz,
                       const std::string& band) {
    FixtureReport report;
    report.SenderCall = sender;
    report.SenderLocator = senderLocator;
    report.ReceiverCall = receiver;
    report.ReceiverLocator = receiverLocator;
    report.FrequencyHz = frequencyHz;
    report.Band = band;
    return report;
}

std::string ReportJson(const FixtureReport& report) {
    char json[1024];
    std::snprintf(json, sizeof json,
                  "{\"sq\":%lld,\"f\":%.0f,\"md\":\"%s\",\"rp\":%d,\"t\":%lld,\"t_tx\":%lld,\"sc\":\"%s\","
                  "\"sl\":\"%s\","
                  "\"rc\":\"%s\",\"rl\":\"%s\",\"sa\":281,\"ra\":230,\"b\":\"%s\"}",
                  report.Sequence, report.FrequencyHz, report.Mode.c_str(), report.ReportDb, report.UnixTime,
                  report.UnixTime - 15, report.SenderCall.c_str(), report.SenderLocator.c_str(),
                  report.ReceiverCall.c_str(), report.ReceiverLocator.c_str(), report.Band.c_str());
    return json;
}

std::string ReportTopic(const FixtureReport& report) {
    return "pskr/filter/v2/" + report.Band + "/" + report.Mode + "/" + report.SenderCall + "/" +
           report.ReceiverCall + "/" + report.SenderLocator.substr(0, 4) + "/" +
           report.ReceiverLocator.substr(0, 4) + "/281/230";
}

} // namespace velkaro::testing
