#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

// When to try again after a connection is lost, and to which node. Used by every source that
// keeps a connection up (telnet, MQTT, the headless mode); it knows nothing of sockets. Times
// are passed in by the caller, so a test runs a day of back-off without waiting.
namespace velkaro {

// Responsible for the back-off: 5 s, 10 s, 20 s, 40 s ... up to 5 min between attempts, each
// spread by up to ±20 % so that many clients of one node do not come back at the same moment.
// A connection that lasted 2 min counts as a good one: after it the back-off starts afresh.
class ReconnectSchedule {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds FirstDelay{5};
    static constexpr std::chrono::seconds MaxDelay{5 * 60}; // before the spread
    static constexpr double Spread = 0.2;
    static constexpr std::chrono::seconds GoodConnection{2 * 60};

    // random: uniform in [0, 1); without one, a generator seeded by the system.
    explicit ReconnectSchedule(std::function<double()> random = {});

    // The connection is up.
    void Connected(Clock::time_point now);
    // The connection was lost, or an attempt to make one failed: the wait before the next
    // attempt.
    std::chrono::milliseconds Lost(Clock::time_point now);
    // The number of the attempt the last Lost scheduled: 1 after the first loss, 0 before.
    int Attempt() const { return attempt_; }
    // The user connects anew (a click, another node): the next loss waits the first delay.
    void Reset();

private:
    std::function<double()> random_;
    int attempt_ = 0;
    bool connected_ = false;
    Clock::time_point connectedAt_{};
};

// Responsible for failover among the nodes of the cluster list (when the user turned it on):
// the chosen node first; after three failed attempts in a row the next node in the list, and
// round again; back to the chosen node when it answers again. Whether it answers the caller
// finds out with an attempt of its own while connected elsewhere.
class NodeFailover {
public:
    static constexpr int FailuresBeforeNext = 3;

    // nodeCount: the nodes to go round, at least one; chosen: the user's, from 0.
    NodeFailover(std::size_t nodeCount, std::size_t chosen);

    // The node to connect to.
    std::size_t Current() const { return current_; }
    std::size_t Chosen() const { return chosen_; }
    bool OnChosen() const { return current_ == chosen_; }

    // An attempt on the current node failed: it could not connect or log in.
    void Failed();
    // The current node logged us in.
    void LoggedIn() { failures_ = 0; }
    // The chosen node answered while we were on another one: go back to it.
    void ChosenAnswered();

private:
    std::size_t count_;
    std::size_t chosen_;
    std::size_t current_;
    int failures_ = 0;
};

} // namespace velkaro
