#include "sources/reconnect_schedule.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace velkaro {

ReconnectSchedule::ReconnectSchedule(std::function<double()> random) : random_(std::move(random)) {
    if (!random_)
        random_ = [engine = std::mt19937(std::random_device{}())]() mutable {
            return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
        };
}

void ReconnectSchedule::Connected(Clock::time_point now) {
    connected_ = true;
    connectedAt_ = now;
}

std::chrono::milliseconds ReconnectSchedule::Lost(Clock::time_point now) {
    if (connected_ && now - connectedAt_ >= GoodConnection) attempt_ = 0;
    connected_ = false;
    ++attempt_;
    // Doubling stops at the cap, so the count of attempts can grow without bound.
    const double doublings = std::min(attempt_ - 1, 16);
    const double delayMs =
        std::min(std::chrono::duration<double, std::milli>(FirstDelay).count() * std::pow(2.0, doublings),
                 std::chrono::duration<double, std::milli>(MaxDelay).count());
    const double spread = 1.0 + Spread * (2.0 * random_() - 1.0);
    return std::chrono::milliseconds{std::llround(delayMs * spread)};
}

void ReconnectSchedule::Reset() {
    attempt_ = 0;
    connected_ = false;
}

NodeFailover::NodeFailover(std::size_t nodeCount, std::size_t chosen)
    : count_(std::max<std::size_t>(nodeCount, 1)), chosen_(chosen % count_), current_(chosen_) {}

void NodeFailover::Failed() {
    if (++failures_ < FailuresBeforeNext) return;
    failures_ = 0;
    current_ = (current_ + 1) % count_;
}

void NodeFailover::ChosenAnswered() {
    current_ = chosen_;
    failures_ = 0;
}

} // namespace velkaro
