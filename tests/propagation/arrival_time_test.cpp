#include <gtest/gtest.h>

#include "analysis/arrival_time.h"

namespace velkaro {
namespace {

using namespace std::chrono;

sys_seconds Utc(int y, unsigned m, unsigned d, int h, int min, int s) {
    return sys_days(year(y) / month(m) / day(d)) + hours(h) + minutes(min) + seconds(s);
}

TEST(ArrivalTime, SplitsTheRecordedPrefix) {
    const struct {
        const char* Line;
        std::optional<sys_seconds> Time;
        const char* Rest;
        bool Bad;
    } cases[] = {
        {"2026-06-14T12:46:05Z DX de IK2ABC: 50313.0", Utc(2026, 6, 14, 12, 46, 5), "DX de IK2ABC: 50313.0",
         false},
        {"2026-06-14T12:46:05Z ", Utc(2026, 6, 14, 12, 46, 5), "", false},
        {"2026-06-14T12:46:05Z", Utc(2026, 6, 14, 12, 46, 5), "", false},
        {"2024-02-29T23:59:59Z  two blanks", Utc(2024, 2, 29, 23, 59, 59), " two blanks", false},
        {"DX de IK2ABC: 50313.0", std::nullopt, "DX de IK2ABC: 50313.0", false},
        {"", std::nullopt, "", false},
        {"2026 is no date", std::nullopt, "2026 is no date", false},
        {"1234-", std::nullopt, "1234-", true},
        {"2026-06-14T25:00:00Z DX de", std::nullopt, "2026-06-14T25:00:00Z DX de", true},
        {"2026-06-31T12:00:00Z DX de", std::nullopt, "2026-06-31T12:00:00Z DX de", true},
        {"2025-02-29T12:00:00Z DX de", std::nullopt, "2025-02-29T12:00:00Z DX de", true},
        {"2026-06-14T12:60:00Z DX de", std::nullopt, "2026-06-14T12:60:00Z DX de", true},
        {"2026-06-14 12:46:05Z DX de", std::nullopt, "2026-06-14 12:46:05Z DX de", true},
        {"2026-06-14T12:46:05+02:00 DX", std::nullopt, "2026-06-14T12:46:05+02:00 DX", true},
        {"2026-06-14T12:46:05ZDX de", std::nullopt, "2026-06-14T12:46:05ZDX de", true},
    };
    for (const auto& c : cases) {
        const RecordedLine split = SplitArrivalTime(c.Line);
        EXPECT_EQ(split.ArrivalTime, c.Time) << c.Line;
        EXPECT_EQ(split.Line, c.Rest) << c.Line;
        EXPECT_EQ(split.BadArrivalTime, c.Bad) << c.Line;
    }
}

TEST(ArrivalTime, FormatsWhatItParses) {
    for (const sys_seconds time :
         {Utc(2026, 6, 14, 12, 46, 5), Utc(1999, 12, 31, 23, 59, 59), Utc(2030, 1, 1, 0, 0, 0)}) {
        const std::string prefix = ArrivalPrefix(time);
        EXPECT_EQ(prefix.size(), 21u) << prefix;
        EXPECT_EQ(SplitArrivalTime(prefix + "DX de X").ArrivalTime, time) << prefix;
    }
    EXPECT_EQ(FormatArrivalTime(Utc(2026, 6, 4, 2, 6, 5)), "2026-06-04T02:06:05Z");
}

TEST(ArrivalTime, DatesAndSpotTimes) {
    EXPECT_EQ(ParseDate("2026-06-14"), sys_days(year(2026) / 6 / 14));
    for (const char* bad : {"2026-6-14", "2026-06-31", "2026-13-01", "14.06.2026", "2026-06-14T", ""})
        EXPECT_FALSE(ParseDate(bad)) << bad;
    EXPECT_EQ(ParseSpotTime("1246Z"), hours(12) + minutes(46));
    EXPECT_EQ(ParseSpotTime("0000"), minutes(0));
    for (const char* bad : {"2400", "1260", "12:46", "124", "12467", "", "Z"})
        EXPECT_FALSE(ParseSpotTime(bad)) << bad;
}

TEST(ArrivalClock, SpotTimesOnTheDayRollingOverAtMidnight) {
    ArrivalClock clock(sys_days(year(2026) / 6 / 14));
    EXPECT_EQ(clock.Latest(), Utc(2026, 6, 14, 0, 0, 0));
    EXPECT_EQ(clock.At(hours(23) + minutes(58)), Utc(2026, 6, 14, 23, 58, 0));
    EXPECT_EQ(clock.At(hours(23) + minutes(57)), Utc(2026, 6, 14, 23, 57, 0)); // a little out of order
    EXPECT_EQ(clock.At(minutes(1)), Utc(2026, 6, 15, 0, 1, 0));                // past midnight
    EXPECT_EQ(clock.At(hours(23) + minutes(59)), Utc(2026, 6, 14, 23, 59, 0)); // a late one from before
    EXPECT_EQ(clock.At(minutes(3)), Utc(2026, 6, 15, 0, 3, 0));
    EXPECT_EQ(clock.Latest(), Utc(2026, 6, 15, 0, 3, 0));
    // A recorded time puts the clock there.
    clock.Set(Utc(2026, 7, 1, 10, 0, 30));
    EXPECT_EQ(clock.At(hours(10) + minutes(1)), Utc(2026, 7, 1, 10, 1, 0));
}

// A line's recorded time wins; without one its spot time counts, and without that the latest.
TEST(ArrivalClock, ALinesArrivalIsItsRecordedTimeElseItsSpotTime) {
    ArrivalClock clock(sys_days(year(2026) / 6 / 14));
    EXPECT_EQ(clock.ArrivalOf(std::nullopt, "1246Z"), Utc(2026, 6, 14, 12, 46, 0));
    EXPECT_EQ(clock.ArrivalOf(Utc(2026, 6, 20, 8, 0, 5), "1246Z"), Utc(2026, 6, 20, 8, 0, 5));
    EXPECT_EQ(clock.ArrivalOf(std::nullopt, " 0802 "), Utc(2026, 6, 20, 8, 2, 0)); // on the recorded day
    EXPECT_EQ(clock.ArrivalOf(std::nullopt, ""), Utc(2026, 6, 20, 8, 2, 0));
    EXPECT_EQ(clock.ArrivalOf(std::nullopt, "12:46"), Utc(2026, 6, 20, 8, 2, 0));
}

TEST(ArrivalClock, TheFirstSpotKeepsTheGivenDayWhateverItsTime) {
    ArrivalClock late(sys_days(year(2026) / 6 / 14));
    EXPECT_EQ(late.At(hours(23) + minutes(59)), Utc(2026, 6, 14, 23, 59, 0));
}

} // namespace
} // namespace velkaro
