#include "cli/mqtt_mode.h"

#include <chrono>
#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QDateTime>

#include "cli/live_printer.h"
#include "sources/pskreporter_options.h"

namespace velkaro {

namespace {

std::string BrokerOf(const PskReporterStatus& status) {
    return status.Host + ":" + std::to_string(status.Port);
}

// Follows the feed: one client, kept connected, its lines printed.
class MqttFollower {
public:
    MqttFollower(const MqttModeOptions& options, LivePrinter& printer, std::function<void(int)> quit)
        : options_(options), printer_(printer), quit_(std::move(quit)), keeper_(client_) {
        QObject::connect(&client_, &PskReporterClient::spotLineReady,
                         [this](const std::string& line, const QDateTime& utc) { Print(line, utc); });
        QObject::connect(&client_, &PskReporterClient::malformedMessage,
                         [this](const QString& reason, qint64 count) {
                             printer_.Status("skipped a message: " + reason.toStdString() + " (" +
                                             std::to_string(count) + " so far)");
                         });
        QObject::connect(&keeper_, &PskReporterKeeper::statusChanged,
                         [this](const PskReporterStatus& status) {
                             if (const auto line = MqttStatusLine(shown_, status)) printer_.Status(*line);
                             shown_ = status;
                         });
    }

    void Start() {
        if (!keeper_.Connect(options_.Feed)) quit_(2);
    }

private:
    void Print(const std::string& line, const QDateTime& utc) {
        printer_.PrintLiveLine(line, std::chrono::sys_seconds{std::chrono::seconds{utc.toSecsSinceEpoch()}});
        if (!printer_.OutputGood()) quit_(1);
    }

    const MqttModeOptions& options_;
    LivePrinter& printer_;
    std::function<void(int)> quit_;
    PskReporterClient client_;
    PskReporterKeeper keeper_;
    PskReporterStatus shown_;
};

} // namespace

std::optional<std::string> MqttStatusLine(const PskReporterStatus& before, const PskReporterStatus& now) {
    if (now.Now == before.Now && now.Attempt == before.Attempt && now.Reason == before.Reason)
        return std::nullopt;
    switch (now.Now) {
    case PskReporterStatus::Phase::Connecting: {
        std::string line = "connecting to " + BrokerOf(now) + " for " + JoinPskBands(now.Bands, ", ");
        if (now.Attempt > 0) line += " (attempt " + std::to_string(now.Attempt) + ")";
        return line;
    }
    case PskReporterStatus::Phase::Connected:
        return "connected to " + BrokerOf(now) + ", subscribed to " + JoinPskBands(now.Topics, ", ");
    case PskReporterStatus::Phase::Waiting:
        return "lost " + BrokerOf(now) + " (" + now.Reason + "); reconnecting in " +
               std::to_string(now.RetryIn.count()) + " s (attempt " + std::to_string(now.Attempt) + ")";
    case PskReporterStatus::Phase::Closed:
        break;
    }
    return std::nullopt;
}

int RunMqttMode(const MqttModeOptions& options, std::ostream& out, std::ostream& err) {
    LivePrinter printer(options.Format, options.OwnLocator, out, err, options.Events);
    std::unique_ptr<MqttFollower> follower;
    return RunLiveMode([&](std::function<void(int)> quit) -> LivePrinter& {
        follower = std::make_unique<MqttFollower>(options, printer, std::move(quit));
        // The client goes while the event loop is still there.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&follower] { follower.reset(); });
        follower->Start();
        return printer;
    });
}

} // namespace velkaro
