#include "cli/connect_mode.h"

#include <memory>

#include <QCoreApplication>

#include "analysis/text.h"

namespace velkaro {

namespace {

std::string Where(const TelnetSettings& node) {
    return node.Host.find(':') != std::string::npos ? "[" + node.Host + "]:" + node.Port
                                                    : node.Host + ":" + node.Port;
}

} // namespace

std::optional<TelnetSettings> NodeOfAddress(std::string_view address, std::string_view call) {
    std::string_view host;
    std::string_view port;
    if (address.starts_with('[')) {
        const auto close = address.find("]:");
        if (close == std::string_view::npos) return std::nullopt;
        host = address.substr(1, close - 1);
        port = address.substr(close + 2);
    } else {
        const auto colon = address.rfind(':');
        if (colon == std::string_view::npos) return std::nullopt;
        host = address.substr(0, colon);
        port = address.substr(colon + 1);
    }
    if (host.empty() || !TelnetPortNumber(port)) return std::nullopt;
    return TelnetSettings{std::string(host), std::string(host), std::string(port), AsciiUpper(call)};
}

ConnectMode::ConnectMode(const TelnetSettings& node, LivePrinter& printer,
                         std::function<void(int status)> quit, ConnectionClock clock)
    : node_(node), printer_(printer), clock_(clock), quit_(std::move(quit)), session_(clock),
      keeper_(session_, clock) {
    QObject::connect(&session_, &TelnetSession::spotLineReceived, &session_,
                     [this](const std::string& line, std::optional<std::chrono::sys_seconds> madeAt) {
                         // Each spot as it comes, or the Es events it causes.
                         printer_.PrintLiveLine(line, madeAt.value_or(clock_.UtcNow()));
                         if (!printer_.OutputGood()) quit_(1);
                     });
    QObject::connect(&keeper_, &TelnetKeeper::statusChanged, &keeper_,
                     [this](const TelnetStatus& status) { Tell(status); });
}

void ConnectMode::Start() {
    keeper_.Connect({node_}, TelnetOptions{});
}

void ConnectMode::Tell(const TelnetStatus& status) {
    using Phase = TelnetStatus::Phase;
    const std::string where = Where(status.Node);
    std::string line;
    switch (status.Now) {
    case Phase::Connecting:
        line = "connecting to " + where +
               (status.Attempt > 0 ? " (attempt " + std::to_string(status.Attempt) + ")" : "");
        break;
    case Phase::LoggedIn:
        line = "logged in at " + where + " as " + status.Node.OwnCall;
        break;
    case Phase::Waiting: {
        const std::string again = " in " + std::to_string(status.RetryIn.count()) + " s (attempt " +
                                  std::to_string(status.Attempt) + ")";
        line =
            (status.WasUp ? "lost the connection to " + where + " (" + status.Reason + ") \u2013 reconnecting"
                          : "can't connect to " + where + " (" + status.Reason + ") \u2013 trying again") +
            again;
        // The wait counts down each second; it is told once, as it begins.
        const std::string untimed = line.substr(0, line.rfind(" in "));
        if (told_ == untimed + std::to_string(status.Attempt)) return;
        told_ = untimed + std::to_string(status.Attempt);
        printer_.Status(line);
        return;
    }
    case Phase::Stopped:
        line = "not connected to " + where + ": " + status.Reason + " \u2013 not trying again";
        break;
    case Phase::Closed:
        return;
    }
    if (line == told_) return;
    told_ = line;
    printer_.Status(line);
    if (status.Now == Phase::Stopped) quit_(1);
}

int RunConnectMode(const ConnectModeOptions& options, std::ostream& out, std::ostream& err) {
    if (TrimSpaces(options.Call).empty()) {
        err << "velkaro-analyse: --connect needs --call: the call sign to log in with\n";
        return 2;
    }
    const auto node = NodeOfAddress(options.Address, TrimSpaces(options.Call));
    if (!node) {
        err << "velkaro-analyse: '" << options.Address
            << "' is no node address: expected HOST:PORT such as dx.example.org:7300\n";
        return 2;
    }
    LivePrinter printer(options.Format, options.OwnLocator, out, err, options.Events);
    std::unique_ptr<ConnectMode> mode;
    return RunLiveMode([&](std::function<void(int)> quit) -> LivePrinter& {
        mode = std::make_unique<ConnectMode>(*node, printer, std::move(quit));
        // The sockets go while the event loop is still there.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&mode] { mode.reset(); });
        mode->Start();
        return printer;
    });
}

} // namespace velkaro
