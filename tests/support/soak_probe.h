#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include <unistd.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace velkaro::testing {

// Debug and sanitizer builds run several times slower: the soak cases then take fewer
// spots and allow longer pauses, so that CI stays in seconds while every case still runs.
#if VELKARO_SOAK_SLOW_BUILD
inline constexpr int SlowBuildFactor = 5;
#else
inline constexpr int SlowBuildFactor = 1;
#endif

// The stated bounds of every soak case. A tick of the event loop may wait this long for the
// program at most: a slice of socket data, a replay slice or a publish, with a repaint.
inline constexpr qint64 LargestGapBoundMs = 250 * SlowBuildFactor;
// How much the resident size may grow after the warm-up: the records the program keeps
// (the chunk log holds up to 16 MiB of what arrived, the console 5000 lines) and the
// allocator's slack. Sanitizer builds keep some freed memory back and allocate more.
inline constexpr double MemoryMarginMiB = SlowBuildFactor > 1 ? 96.0 : 48.0;

// Responsible for telling whether the event loop keeps turning: a timer that should tick
// every 10 ms, and the longest time seen between two of its ticks.
class Heartbeat {
public:
    static constexpr int IntervalMs = 10;

    Heartbeat() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(IntervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            largestGapMs_ = std::max(largestGapMs_, now - lastTickMs_);
            lastTickMs_ = now;
            ++ticks_;
        });
        Restart();
    }

    // Forgets the gaps so far (the warm-up's, say) and starts measuring afresh.
    void Restart() {
        clock_.start();
        lastTickMs_ = 0;
        largestGapMs_ = 0;
        ticks_ = 0;
        timer_.start();
    }

    // Includes the time since the last tick, so a loop stuck right now counts too.
    qint64 LargestGapMs() const { return std::max(largestGapMs_, clock_.elapsed() - lastTickMs_); }
    qint64 Ticks() const { return ticks_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastTickMs_ = 0;
    qint64 largestGapMs_ = 0;
    qint64 ticks_ = 0;
};

// The process's resident size, from /proc/self/statm.
inline std::int64_t ResidentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return -1;
    long long pages = 0;
    long long resident = -1;
    const int read = std::fscanf(statm, "%lld %lld", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}

inline double Mebibytes(std::int64_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Runs a plain event loop, as the program's own, until done() holds or the time is up.
// QTest::qWaitFor sleeps between its rounds of events, which would show up as gaps in the
// heartbeat that the program never caused.
inline bool RunEventLoopUntil(const std::function<bool()>& done,
                              std::chrono::milliseconds timeout = std::chrono::minutes(5)) {
    if (done()) return true;
    QEventLoop loop;
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    check.start();
    loop.exec();
    return done();
}

// Lets the event loop run for a while, whatever happens.
inline void RunEventLoopFor(std::chrono::milliseconds time) {
    RunEventLoopUntil([] { return false; }, time);
}

// One line of figures per case, for the report.
inline void PrintFigures(const std::string& name, std::int64_t warmBytes, std::int64_t endBytes,
                         const std::string& more = {}) {
    std::printf("[soak] %s: resident %.1f MiB after warm-up, %.1f MiB at the end (%+.1f MiB)%s%s\n",
                name.c_str(), Mebibytes(warmBytes), Mebibytes(endBytes), Mebibytes(endBytes - warmBytes),
                more.empty() ? "" : ", ", more.c_str());
}

} // namespace velkaro::testing
