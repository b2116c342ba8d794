#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "display/palette.h"
#include "sources/pskreporter_keeper.h"
#include "sources/telnet_keeper.h"

// What the status line shows for each state of a source.
namespace velkaro {

inline constexpr Colour StatusWhite{255, 255, 255};
inline constexpr Colour StatusYellow{255, 255, 0};
inline constexpr Colour StatusOrange{255, 176, 0}; // lost, and trying again by itself
inline constexpr Colour StatusRed{255, 0, 0};

struct StatusLook {
    std::string Text;
    Colour Background;
    friend bool operator==(const StatusLook&, const StatusLook&) = default;
};

inline constexpr const char* ConnectionFailureTitle = "Attention!";

std::string TryingToConnectCaption(const TelnetSettings& node);
std::string ConnectedToCaption(const TelnetSettings& node);

// "12:46Z".
std::string UtcMinute(std::chrono::sys_seconds time);

// The telnet connection as the status line shows it: trying (white), connected since when
// and the last spot (yellow), lost and when it tries again (orange), given up (red).
StatusLook TelnetStatusLook(const TelnetStatus& status, std::optional<std::chrono::sys_seconds> lastSpot);
// What a click on the status line does then.
inline constexpr const char* ReconnectNowHint = "Click to reconnect now";
inline constexpr const char* CheckSetupHint = "Click to check the setup";

// The box when the user's own connection cannot be made: the node, the cause, what to check;
// retrying: the program tries again by itself.
std::string ConnectionFailureText(const TelnetSettings& node, const std::string& reason, bool retrying);

// The web feed being listened to: its scheme and host (and its port, where it has one).
StatusLook ListenStatus(const std::string& pageUrl);
// A refresh that brought nothing to show; nextTry is when the next one asks again.
StatusLook WebFailureStatus(const std::string& pageUrl, const std::string& reason,
                            std::chrono::seconds nextTry);
// httpError names the status ("HTTP 429 Too Many Requests").
StatusLook WebRefusedStatus(const std::string& pageUrl, const std::string& httpError,
                            std::chrono::seconds nextTry);
StatusLook NotASpotListStatus(const std::string& problem, std::chrono::seconds nextTry);
// The line the feed whose data is shown asks for, after what the status line says.
StatusLook WithCredit(StatusLook look, std::string_view credit);

// A recorded file being replayed: its name, how far through it is and the spots so far.
StatusLook ReplayStatus(const std::string& fileName, std::int64_t bytesDone, std::int64_t bytesTotal,
                        std::int64_t spots);
// The same at a pace: the time the replay has reached instead of the part read.
StatusLook PacedReplayStatus(const std::string& fileName, int speedFactor, std::chrono::sys_seconds reached,
                             std::int64_t spots);
StatusLook ReplayFinishedStatus(const std::string& fileName, std::int64_t spots);
StatusLook ReplayFailedStatus(const std::string& fileName);

// The PSKreporter broker: white while connecting, yellow with its figures while reports flow,
// red while waiting to try again. Nothing to show when closed.
StatusLook PskReporterStatusLook(const PskReporterStatus& status);

// The box when the user's own connection to the broker fails.
std::string PskReporterFailureText(const PskReporterStatus& status, const std::string& reason);

} // namespace velkaro
