#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/output_format.h"
#include "propagation/es_engine.h"
#include "sources/pskreporter_client.h"
#include "sources/pskreporter_keeper.h"

// velkaro-analyse --mqtt: the PSKreporter reception reports followed without a window.
namespace velkaro {

struct MqttModeOptions {
    PskReporterFeed Feed;
    std::string OwnLocator; // upper case
    OutputFormat Format = OutputFormat::Text;
    std::optional<EsEngineSettings> Events{}; // --events: the Es engine's events instead of the spots
};

// The line the error stream gets when the connection's status changes from before to now:
// connecting, connected with the topics, lost with its cause and the wait. Nothing when only
// the figures or the wait's count-down changed, or when closed.
std::optional<std::string> MqttStatusLine(const PskReporterStatus& before, const PskReporterStatus& now);

// Subscribes to the feed's bands and prints each report that gets a line (merged as the tabs
// merge them), with the report's own time, until the process is asked to end; reconnects
// after every loss. Returns 0; 1 when the output cannot be written; 2 for a feed that cannot be
// subscribed to (see PskReporterClient::Connect).
int RunMqttMode(const MqttModeOptions& options, std::ostream& out, std::ostream& err);

} // namespace velkaro
