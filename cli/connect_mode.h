#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/live_printer.h"
#include "cli/output_format.h"
#include "sources/connection_clock.h"
#include "sources/telnet_keeper.h"
#include "sources/telnet_session.h"

namespace velkaro {

// velkaro-analyse --connect HOST:PORT --call CALL --locator LOC [--format ...].
struct ConnectModeOptions {
    std::string Address; // HOST:PORT, or [HOST]:PORT for an IPv6 address
    std::string Call;
    std::string OwnLocator; // checked already
    OutputFormat Format = OutputFormat::Text;
    std::optional<EsEngineSettings> Events{}; // --events: the Es engine's events instead of the spots
};

// The host and the port of HOST:PORT; nothing when either is missing or the port is no number.
std::optional<TelnetSettings> NodeOfAddress(std::string_view address, std::string_view call);

// Responsible for the headless live mode on a telnet node: it logs in with the session and
// keeper the program uses (keep-alive, reconnect with back-off, the gap filled), prints each
// spot as it arrives, and tells on the error stream what the connection does, one line per
// change. It ends (through quit) when the node refuses the call or the output cannot be written.
class ConnectMode {
public:
    ConnectMode(const TelnetSettings& node, LivePrinter& printer, std::function<void(int status)> quit,
                ConnectionClock clock = {});

    void Start();

private:
    void Tell(const TelnetStatus& status);

    TelnetSettings node_;
    LivePrinter& printer_;
    ConnectionClock clock_;
    std::function<void(int)> quit_;
    TelnetSession session_;
    TelnetKeeper keeper_;
    std::string told_; // the last status line, without the seconds that count down
};

// Checks the options, then runs the mode until SIGINT or SIGTERM (status 0), a refusal by the
// node (1) or an output that cannot be written (1); 2 for bad usage.
int RunConnectMode(const ConnectModeOptions& options, std::ostream& out, std::ostream& err);

} // namespace velkaro
