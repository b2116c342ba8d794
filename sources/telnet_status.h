/*
 * Holds the fixed colours and texts of the connection states and builds the captions that name the
 * cluster from the settings passed in.
 */
#pragma once

#include <string>

#include "display/palette.h"
#include "sources/telnet_settings.h"

// What the status line and the console's connection label show in each state.
namespace velkaro {

inline constexpr Colour StatusWhite{255, 255, 255};
inline constexpr Colour StatusYellow{255, 255, 0};
inline constexpr Colour StatusGreen{0, 255, 0};
inline constexpr Colour StatusRed{255, 0, 0};

// "NODE", "host" and "7300" give "NODE host:7300". The fields are joined untrimmed, so blanks
// around the port show here although TelnetPortNumber accepts them.
inline std::string ClusterAddress(const TelnetSettings& settings) {
    return settings.Telnet_Call + " " + settings.Telnet_Host + ":" + settings.Telnet_Port;
}
inline std::string TryingToConnectCaption(const TelnetSettings& settings) {
    // The session shows this when it starts to connect and again when the socket is connected, so
    // an open socket alone does not change the wording.
    return " trying to connect to " + ClusterAddress(settings);
}
inline std::string ConnectedToCaption(const TelnetSettings& settings) {
    return " Connected to " + ClusterAddress(settings);
}
inline constexpr const char* NotConnectedCaption =
    " Not connected ! Click to Check Setup or check your firewall settings !";

inline constexpr const char* ConsoleConnectedCaption = " Connected";
inline constexpr const char* ConsoleNotConnectedCaption = "not connected";

inline constexpr const char* ConnectionFailureText =
    "Telnet_Error, can't connect. Make sure host and port are correct or even if host exists. Check "
    "firewall settings and your Call in setup.";
inline constexpr const char* ConnectionFailureTitle = "Attention!";

} // namespace velkaro
