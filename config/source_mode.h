#pragma once

#include <string_view>

namespace velkaro {

// Where the spots come from.
enum class SourceMode {
    Web,         // the web cluster page, fetched once a minute
    Telnet,      // a telnet DX-cluster node that pushes its spots
    File,        // a file of recorded cluster lines, replayed
    PskReporter, // the reception reports of the PSKreporter MQTT feed
};

// The reserved call signs choose a source instead of naming a station: "!NOCALL!" the web
// page, "!FILE!" a replayed file (any letter case); every other call sign the telnet node.
SourceMode SourceModeForCall(std::string_view call);
bool IsReservedCall(std::string_view call);

// The reception reports, when they are to be used, stand instead of a cluster (the telnet node
// or the web page) that the call sign chose; a replay of "!FILE!" still replays.
SourceMode WithPskReporter(SourceMode mode, bool usePskReporter);

} // namespace velkaro
