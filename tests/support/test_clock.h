#pragma once

#include <chrono>

#include "sources/connection_clock.h"

namespace velkaro::testing {

// Time that moves only when the test moves it, for the sources that keep a connection up:
// their waits fall due at the next tick after the test has moved past them.
struct TestClock {
    ConnectionClock::Steady::time_point Steady{std::chrono::hours{1}};
    std::chrono::sys_seconds Utc =
        std::chrono::sys_days{std::chrono::year{2026} / std::chrono::December / 18} + std::chrono::hours{21} +
        std::chrono::minutes{30};

    void Advance(std::chrono::seconds by) {
        Steady += by;
        Utc += by;
    }
    // Ticks often, so that what falls due happens soon after the test has moved the time.
    ConnectionClock Clock() {
        return {[this] { return Steady; }, [this] { return Utc; }, std::chrono::milliseconds{10}};
    }
};

} // namespace velkaro::testing
