#include <gtest/gtest.h>

#include "propagation/path_window.h"
#include "spot_builder.h"

namespace velkaro {
namespace {

using testing::At;

Path PathOf(const std::string& spotter, const std::string& dx, double mhz, const std::string& locator1,
            const std::string& locator2, std::chrono::sys_seconds time, const std::string& mode = "??") {
    return *MakePath({spotter, dx, mhz, locator1, locator2, mode, time});
}

TEST(PathWindow, ASpotOfTheOtherEndIsTheSamePath) {
    PathWindow window(std::chrono::minutes(15));
    const auto first = window.Add(PathOf("DL1AA", "EA7BB", 50.110, "JO40AA", "IM78AB", At(0)));
    EXPECT_FALSE(first.Merged);
    const int id = first.Entry->Id;
    const double longPathBound = first.Entry->FoEsBoundMHz;

    // B-A, a little higher and later, tagged: one path with the higher frequency, the later time,
    // both spotters and the tag; its locators stay those it was first heard with.
    const auto second = window.Add(PathOf("EA7BB", "DL1AA", 50.313, "IM78AB", "JO40AA", At(4), "ES"));
    EXPECT_TRUE(second.Merged);
    EXPECT_EQ(second.Entry->Id, id);
    EXPECT_DOUBLE_EQ(second.Entry->FrequencyMHz, 50.313);
    EXPECT_GT(second.Entry->FoEsBoundMHz, longPathBound);
    EXPECT_EQ(second.Entry->LastSeen, At(4));
    EXPECT_EQ(second.Entry->FirstSeen, At(0));
    EXPECT_EQ(second.Entry->Spotters, (std::vector<std::string>{"DL1AA", "EA7BB"}));
    EXPECT_EQ(second.Entry->Mode, "ES");
    EXPECT_EQ(second.Entry->Locator1, "JO40AA");

    // A lower repeat keeps the highest frequency but moves the time on.
    window.Add(PathOf("DL1AA", "EA7BB", 50.100, "JO40AA", "IM78AB", At(12)));
    EXPECT_DOUBLE_EQ(window.Find(id)->FrequencyMHz, 50.313);
    EXPECT_EQ(window.Find(id)->LastSeen, At(12));
    EXPECT_EQ(window.All().size(), 1u);
}

TEST(PathWindow, OtherBandsOtherCallsAndLateRepeatsAreOtherPaths) {
    PathWindow window(std::chrono::minutes(15));
    window.Add(PathOf("DL1AA", "EA7BB", 50.313, "JO40AA", "IM78AB", At(0)));
    EXPECT_FALSE(window.Add(PathOf("DL1AA", "EA7BB", 70.154, "JO40AA", "IM78AB", At(1))).Merged);
    EXPECT_FALSE(window.Add(PathOf("DL1AA", "EA7CC", 50.313, "JO40AA", "IM78AB", At(1))).Merged);
    EXPECT_TRUE(window.Add(PathOf("EA7BB", "DL1AA", 50.313, "IM78AB", "JO40AA", At(10))).Merged);
    EXPECT_FALSE(window.Add(PathOf("EA7BB", "DL1AA", 50.313, "IM78AB", "JO40AA", At(20, 1))).Merged);
    EXPECT_EQ(window.All().size(), 4u);
}

TEST(PathWindow, PathsRunOutAWindowAfterTheirLatestSpot) {
    PathWindow window(std::chrono::minutes(15));
    window.Add(PathOf("DL1AA", "EA7BB", 50.313, "JO40AA", "IM78AB", At(0)));
    window.Add(PathOf("G4AA", "I5BB", 50.313, "IO91AA", "JN53AA", At(5)));
    window.Add(PathOf("EA7BB", "DL1AA", 50.313, "IM78AB", "JO40AA", At(8))); // keeps the first one
    EXPECT_EQ(window.NextExpiry(), At(20));
    EXPECT_TRUE(window.ExpireUpTo(At(19, 59)).empty());
    const auto expired = window.ExpireUpTo(At(22));
    ASSERT_EQ(expired.size(), 1u);
    EXPECT_EQ(expired[0].Call1, "G4AA");
    EXPECT_EQ(window.NextExpiry(), At(23));
    EXPECT_EQ(window.ExpireUpTo(At(23)).size(), 1u);
    EXPECT_FALSE(window.NextExpiry());
    // Once gone, a repeat starts a new path.
    EXPECT_FALSE(window.Add(PathOf("DL1AA", "EA7BB", 50.313, "JO40AA", "IM78AB", At(24))).Merged);
}

} // namespace
} // namespace velkaro
