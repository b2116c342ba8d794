#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velkaro {

// How fast a replayed file hands on its lines that hold an arrival time: all at once, or at
// the pace they were recorded at, sped up by the factor.
enum class ReplaySpeed { AtOnce = 0, Recorded = 1, Times10 = 10, Times60 = 60 };

inline constexpr ReplaySpeed ReplaySpeeds[] = {ReplaySpeed::AtOnce, ReplaySpeed::Recorded,
                                               ReplaySpeed::Times10, ReplaySpeed::Times60};

inline int SpeedFactor(ReplaySpeed speed) {
    return static_cast<int>(speed);
}

// As the settings file keeps it: "at once", "1", "10", "60".
std::string ReplaySpeedText(ReplaySpeed speed);
// None for any other text, which leaves the default (at once).
std::optional<ReplaySpeed> ParseReplaySpeed(std::string_view text);

} // namespace velkaro
