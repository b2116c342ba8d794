#pragma once

#include <chrono>
#include <functional>

namespace velkaro {

// The time as the sources that keep a connection up read it. Waits (keep-alive, back-off,
// failover probes) are checked against Now at every Tick rather than run as timers of their
// own, so a test that moves Now on sees them fall due at once, without waiting.
struct ConnectionClock {
    using Steady = std::chrono::steady_clock;

    std::function<Steady::time_point()> Now;        // none: the steady clock
    std::function<std::chrono::sys_seconds()> Utc; // none: the system clock
    std::chrono::milliseconds Tick{1000};

    Steady::time_point SteadyNow() const { return Now ? Now() : Steady::now(); }
    std::chrono::sys_seconds UtcNow() const {
        return Utc ? Utc() : std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    }
};

} // namespace velkaro
