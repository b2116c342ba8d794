#include "sources/reconnect_schedule.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velkaro {
namespace {

using namespace std::chrono_literals;
using Clock = ReconnectSchedule::Clock;
using std::chrono::milliseconds;

const Clock::time_point Start{};

// The random source's middle gives the delay without spread.
ReconnectSchedule Unspread() {
    return ReconnectSchedule([] { return 0.5; });
}

TEST(ReconnectSchedule, DoublesFromFiveSecondsUpToFiveMinutes) {
    ReconnectSchedule schedule = Unspread();
    EXPECT_EQ(schedule.Attempt(), 0);
    std::vector<milliseconds> delays;
    Clock::time_point now = Start;
    for (int attempt = 1; attempt <= 10; ++attempt) {
        delays.push_back(schedule.Lost(now)); // a connection attempt that failed
        EXPECT_EQ(schedule.Attempt(), attempt);
        now += delays.back();
    }
    EXPECT_EQ(delays, (std::vector<milliseconds>{5s, 10s, 20s, 40s, 80s, 160s, 300s, 300s, 300s, 300s}));

    for (int attempt = 11; attempt <= 1000; ++attempt)
        schedule.Lost(now);
    EXPECT_EQ(schedule.Lost(now), 300s); // no overflow however long the node stays away
}

TEST(ReconnectSchedule, SpreadsEachDelayByUpToTwentyPercent) {
    const struct {
        double Random;
        milliseconds First;
        milliseconds Capped;
    } cases[] = {
        {0.0, 4000ms, 240s},
        {0.25, 4500ms, 270s},
        {0.75, 5500ms, 330s},
        {0.999999, 6000ms, 360s},
    };
    for (const auto& c : cases) {
        ReconnectSchedule schedule([&] { return c.Random; });
        EXPECT_EQ(schedule.Lost(Start), c.First) << c.Random;
        for (int i = 0; i < 10; ++i)
            schedule.Lost(Start);
        EXPECT_EQ(schedule.Lost(Start), c.Capped) << c.Random;
    }

    // The system's random source stays within the spread and does spread.
    ReconnectSchedule schedule;
    std::vector<milliseconds> delays;
    for (int i = 0; i < 200; ++i) {
        schedule.Reset();
        delays.push_back(schedule.Lost(Start));
        ASSERT_GE(delays.back(), 4000ms);
        ASSERT_LE(delays.back(), 6000ms);
    }
    EXPECT_NE(std::count(delays.begin(), delays.end(), delays.front()), 200);
}

TEST(ReconnectSchedule, StartsAfreshAfterAConnectionThatLastedTwoMinutes) {
    const struct {
        std::string Name;
        Clock::duration Lasted;
        milliseconds Next;
        int Attempt;
    } cases[] = {
        {"dropped at once", 0s, 40s, 4},
        {"dropped just before two minutes", 119'999ms, 40s, 4},
        {"lasted two minutes", 120s, 5s, 1},
        {"lasted an hour", 1h, 5s, 1},
    };
    for (const auto& c : cases) {
        ReconnectSchedule schedule = Unspread();
        Clock::time_point now = Start;
        for (int i = 0; i < 3; ++i)
            now += schedule.Lost(now);
        schedule.Connected(now);
        EXPECT_EQ(schedule.Lost(now + c.Lasted), c.Next) << c.Name;
        EXPECT_EQ(schedule.Attempt(), c.Attempt) << c.Name;
    }
}

TEST(ReconnectSchedule, ALostConnectionCountsItsDurationOnlyOnce) {
    ReconnectSchedule schedule = Unspread();
    schedule.Connected(Start);
    EXPECT_EQ(schedule.Lost(Start + 1h), 5s);
    // The attempts that follow fail without a connection: the good one is behind them.
    EXPECT_EQ(schedule.Lost(Start + 2h), 10s);
    EXPECT_EQ(schedule.Lost(Start + 3h), 20s);
    schedule.Reset();
    EXPECT_EQ(schedule.Attempt(), 0);
    EXPECT_EQ(schedule.Lost(Start + 4h), 5s);
}

TEST(NodeFailover, MovesOnAfterThreeFailuresAndReturnsToTheChosenNode) {
    NodeFailover failover(4, 2);
    EXPECT_TRUE(failover.OnChosen());
    std::vector<std::size_t> tried;
    for (int attempt = 0; attempt < 9; ++attempt) {
        tried.push_back(failover.Current());
        failover.Failed();
    }
    EXPECT_EQ(tried, (std::vector<std::size_t>{2, 2, 2, 3, 3, 3, 0, 0, 0})); // round the list
    EXPECT_FALSE(failover.OnChosen());

    // A login clears the failures: three more are needed to move on.
    failover.Failed();
    failover.Failed();
    failover.LoggedIn();
    failover.Failed();
    failover.Failed();
    EXPECT_EQ(failover.Current(), 1U);
    failover.Failed();
    EXPECT_EQ(failover.Current(), 2U); // the chosen one again, by going round

    failover.Failed();
    failover.Failed();
    failover.Failed();
    ASSERT_EQ(failover.Current(), 3U);
    failover.Failed();
    failover.Failed();
    failover.ChosenAnswered();
    EXPECT_TRUE(failover.OnChosen());
    failover.Failed();
    failover.Failed();
    EXPECT_TRUE(failover.OnChosen()); // its failures start from none

    NodeFailover alone(1, 0);
    for (int attempt = 0; attempt < 7; ++attempt)
        alone.Failed();
    EXPECT_EQ(alone.Current(), 0U);
}

} // namespace
} // namespace velkaro
