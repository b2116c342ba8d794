#include "sources/pskreporter_merge.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sources/pskreporter_rate.h"

namespace velkaro {
namespace {

PskReport PairReport(const std::string& sender, const std::string& receiver, std::int64_t time,
                     double frequencyHz = 50313000) {
    PskReport report;
    report.SenderCall = sender;
    report.ReceiverCall = receiver;
    report.UnixTime = time;
    report.FrequencyHz = frequencyHz;
    return report;
}

TEST(ReportMerger, GivesAPairOneLinePerTenMinutesWithTheCountOfItsReports) {
    constexpr std::int64_t T = 1766061960;
    const struct {
        PskReport Report;
        std::optional<int> Shown; // the count of a shown line; nothing when merged
    } steps[] = {
        {PairReport("EA7ABC", "DL1ABC", T), 1},                 // first of its pair
        {PairReport("EA7ABC", "DL1ABC", T + 15), std::nullopt}, // repeats merge
        {PairReport("EA7ABC", "DL1ABC", T + 30), std::nullopt},
        {PairReport("EA7ABC", "OK1XYZ", T + 30), 1},             // another receiver is another pair
        {PairReport("DL1ABC", "EA7ABC", T + 31), 1},             // so is the other direction
        {PairReport("EA7ABC", "DL1ABC", T + 40, 144174000), 1},  // and the pair on another band
        {PairReport("EA7ABC", "DL1ABC", T + 10), std::nullopt},  // late, inside the window
        {PairReport("EA7ABC", "DL1ABC", T + 599), std::nullopt}, // one second short of ten minutes
        {PairReport("EA7ABC", "DL1ABC", T + 600), 5},            // four merged and this one
        {PairReport("EA7ABC", "DL1ABC", T + 615), std::nullopt},
        {PairReport("EA7ABC", "DL1ABC", T + 1200), 2},
        {PairReport("EA7ABC", "OK1XYZ", T + 629),
         std::nullopt},                                // still within ten minutes of its last report
        {PairReport("EA7ABC", "OK1XYZ", T + 1229), 1}, // quiet for ten minutes: afresh
    };
    ReportMerger merger;
    int step = 0;
    for (const auto& s : steps) {
        EXPECT_EQ(merger.Offer(s.Report), s.Shown) << "step " << step;
        ++step;
    }
}

TEST(ReportMerger, ForgetsQuietPairsWithoutChangingWhatItDecides) {
    constexpr std::int64_t T = 1766061960;
    ReportMerger merger;
    // A pair that reports every ten seconds through a flood of pairs heard once each.
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t time = T + i / 10; // ten reports a second for 2,000 s
        EXPECT_EQ(merger.Offer(PairReport("QX" + std::to_string(i), "DL1ABC", time)), 1);
        if (i % 100 == 50) {
            const std::optional<int> steady = merger.Offer(PairReport("EA7ABC", "DL1ABC", time));
            if (i == 50)
                EXPECT_EQ(steady, 1);
            else if ((time - T - 5) % 600 == 0) // a line every ten minutes, for the 60 reports since the last
                EXPECT_EQ(steady, 60) << i;
            else
                EXPECT_EQ(steady, std::nullopt) << i;
        }
    }
    // Only the last ten minutes' pairs (6,000 of them) and the steady one are kept, with the
    // sweep's slack: far fewer than the 20,001 seen.
    EXPECT_LT(merger.PairCount(), 13000U);
}

TEST(ReportRate, CountsTheArrivalsOfTheLastMinute) {
    ReportRate rate;
    EXPECT_EQ(rate.PerMinute(0), 0);
    rate.Add(500);
    rate.Add(900);
    rate.Add(30'000);
    const struct {
        std::int64_t NowMs;
        int PerMinute;
    } cases[] = {
        {1'000, 2},  {30'000, 3}, {59'999, 3},     {60'000, 1}, // the first second has gone out
        {89'999, 1}, {90'000, 0}, {10'000'000, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rate.PerMinute(c.NowMs), c.PerMinute) << c.NowMs;

    // A second an hour later reuses the slot of an old one without adding to it.
    rate.Add(3'600'700);
    EXPECT_EQ(rate.PerMinute(3'600'999), 1);
}

} // namespace
} // namespace velkaro
