#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "sources/keep_alive.h"
#include "sources/node_text.h"

namespace velkaro {

// The telnet node to log in to, as the settings file holds it (all text).
struct TelnetSettings {
    std::string NodeName; // the cluster's display name, as a rule its call sign
    std::string Host;
    std::string Port;
    std::string OwnCall; // the user's call sign, upper case, sent at login
    friend bool operator==(const TelnetSettings&, const TelnetSettings&) = default;
};

// "name host:port", as the status line and messages name the node.
inline std::string NodeAddress(const TelnetSettings& settings) {
    return settings.NodeName + " " + settings.Host + ":" + settings.Port;
}

// How a connection behaves once it is up.
struct TelnetOptions {
    // Sent after every login; none: DefaultCommandsAfterLogin of the node's kind.
    std::optional<std::vector<std::string>> CommandsAfterLogin;
    // After a reconnect, ask a DXSpider node for the spots that came meanwhile.
    bool FillGaps = true;
    // Without a byte from the node for this long, a bare line end asks it for its prompt.
    std::chrono::seconds KeepAliveQuietTime = KeepAlive::DefaultQuietTime;
};

// DXSpider cuts its spot lines to the width the user's profile holds; the columns need 80.
inline std::vector<std::string> DefaultCommandsAfterLogin(NodeKind kind) {
    if (kind == NodeKind::DXSpider) return {"set/width 80"};
    return {};
}

} // namespace velkaro
