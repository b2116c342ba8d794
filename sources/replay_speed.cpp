#include "sources/replay_speed.h"

namespace velkaro {

std::string ReplaySpeedText(ReplaySpeed speed) {
    if (speed == ReplaySpeed::AtOnce) return "at once";
    return std::to_string(SpeedFactor(speed));
}

std::optional<ReplaySpeed> ParseReplaySpeed(std::string_view text) {
    for (ReplaySpeed speed : ReplaySpeeds)
        if (text == ReplaySpeedText(speed)) return speed;
    return std::nullopt;
}

} // namespace velkaro
