#pragma once

#include <string>

namespace velkaro {

// The telnet node to log in to, as the settings file holds it (all text).
struct TelnetSettings {
    std::string NodeName; // the cluster's display name, as a rule its call sign
    std::string Host;
    std::string Port;
    std::string OwnCall; // the user's call sign, upper case, sent at login
};

// "name host:port", as the status line and messages name the node.
inline std::string NodeAddress(const TelnetSettings& settings) {
    return settings.NodeName + " " + settings.Host + ":" + settings.Port;
}

} // namespace velkaro
