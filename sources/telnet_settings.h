#pragma once

#include <string>

namespace velkaro {

// The settings the telnet source reads, all as text, as the settings file holds them.
struct TelnetSettings {
    std::string Telnet_Call; // the cluster's display name, as a rule its call sign
    std::string Telnet_Host;
    std::string Telnet_Port;
    std::string OwnCall; // the user's call sign, upper case, sent at login
};

} // namespace velkaro
