#include "propagation/engine_spot.h"

#include "analysis/text.h"

namespace velkaro {

namespace {

std::string CallSign(std::string_view field) {
    std::string_view call = TrimSpaces(field);
    if (call.ends_with(':')) call.remove_suffix(1);
    return AsciiUpper(TrimSpaces(call));
}

} // namespace

EngineSpot MakeEngineSpot(const Spot& spot, std::chrono::sys_seconds arrivalTime) {
    return {CallSign(spot.Spotter),
            CallSign(spot.DXCall),
            spot.FrequencyMHz,
            spot.Locator1,
            spot.Locator2,
            spot.Mode,
            arrivalTime};
}

} // namespace velkaro
