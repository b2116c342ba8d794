#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sources/node_text.h"

// After a reconnect the node is asked for its recent spots (sh/dx): those that came while the
// connection was down fill the gap, the others are on screen already.
namespace velkaro {

// What makes two reports the same spot.
struct SpotIdentity {
    std::string Spotter; // upper case, without the colon
    std::string DXCall;  // upper case
    double FrequencyKHz = 0;
    std::chrono::sys_seconds TimeUtc{}; // to the minute
};

// Same spotter and DX call, the same minute, frequencies at most 1 kHz apart.
bool SameSpot(const SpotIdentity& a, const SpotIdentity& b);

// The identity of a "DX de " line in the node's columns (a live spot, or a history spot's
// line). The line gives hours and minutes only; the date is the one that puts the spot nearest
// to `near`, its arrival, so that a spot from just before midnight that arrives after it keeps
// its day. Nothing for a line without a time.
std::optional<SpotIdentity> IdentifySpotLine(std::string_view line, std::chrono::sys_seconds near);

// The spots of a history answer (newest first, as nodes answer) that are not among those shown
// and not older than notBefore (the minute the lost connection logged in: anything earlier came
// before it), each once, oldest first: drawn one after the other on top, the newest ends on top.
std::vector<HistorySpot> SpotsMissed(const std::vector<HistorySpot>& answer,
                                     const std::vector<SpotIdentity>& shown,
                                     std::chrono::sys_seconds notBefore);

} // namespace velkaro
