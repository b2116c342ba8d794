#pragma once

#include <chrono>
#include <string>

#include "analysis/spot.h"

namespace velkaro {

// What the Es engine takes from one analysed spot: who heard whom, where and on what, and
// when the spot arrived (UTC).
struct EngineSpot {
    std::string Spotter; // call sign without the colon the cluster puts after it
    std::string DXCall;
    double FrequencyMHz = 0;
    std::string Locator1; // as the analysis left them: six characters, or four plus "??" or "LL"
    std::string Locator2;
    std::string Mode; // "??", "ES", "MS", "TR", "EME", "SAT" or "MUF"
    std::chrono::sys_seconds ArrivalTime{};
};

EngineSpot MakeEngineSpot(const Spot& spot, std::chrono::sys_seconds arrivalTime);

} // namespace velkaro
