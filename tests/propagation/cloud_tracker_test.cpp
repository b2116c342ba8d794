#include <gtest/gtest.h>

#include "propagation/cloud_tracker.h"

namespace velkaro {
namespace {

// Points along the 45th parallel, every 200 km from 10° E (within LinkKm of each neighbour).
UnitVector Along(int step) {
    return ToUnitVector(DestinationPoint({45, 10}, 90, 200.0 * step));
}

std::vector<int> MembersOf(const CloudTracker& tracker, int id) {
    std::vector<int> paths;
    for (const auto& member : tracker.Find(id)->Members)
        paths.push_back(member.PathId);
    return paths;
}

TEST(CloudTracker, MidpointsLinkToAnyNearOneNotToTheCentre) {
    CloudTracker tracker;
    const int id = tracker.Create(1, Along(0));
    EXPECT_EQ(tracker.CloudsNear(Along(1)), std::vector<int>{id});
    tracker.Join(id, 2, Along(1));
    // 400 km from the first midpoint, 200 km from the second: the chain grows.
    EXPECT_EQ(tracker.CloudsNear(Along(2)), std::vector<int>{id});
    tracker.Join(id, 3, Along(2));
    EXPECT_TRUE(tracker.CloudsNear(Along(4)).empty());
    EXPECT_TRUE(tracker.CloudsNear(ToUnitVector({45, 0})).empty());
}

TEST(CloudTracker, AMidpointBetweenTwoCloudsLinksThem) {
    CloudTracker tracker;
    const int west = tracker.Create(1, Along(0));
    const int east = tracker.Create(2, Along(2));
    tracker.Join(east, 3, Along(3));
    EXPECT_EQ(tracker.CloudsNear(Along(1)), (std::vector<int>{west, east}));
    tracker.Absorb(east, west);
    tracker.Join(east, 4, Along(1));
    EXPECT_EQ(tracker.Find(west), nullptr);
    EXPECT_EQ(MembersOf(tracker, east), (std::vector<int>{2, 3, 1, 4}));
}

TEST(CloudTracker, ACloudWhoseLinksRunOutFallsApart) {
    CloudTracker tracker;
    const int id = tracker.Create(1, Along(0));
    for (int path = 2; path <= 5; ++path)
        tracker.Join(id, path, Along(path - 1));
    // Paths 2 and 3 run out at the same moment: 1 is left alone, 4-5 stay linked and, being more,
    // keep the id.
    const std::vector<int> pieces = tracker.Remove(id, {2, 3});
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(MembersOf(tracker, id), (std::vector<int>{4, 5}));
    EXPECT_EQ(MembersOf(tracker, pieces[0]), (std::vector<int>{1}));

    EXPECT_TRUE(tracker.Remove(id, {4, 5}).empty());
    EXPECT_TRUE(tracker.Find(id)->Members.empty()); // until erased
    tracker.Erase(id);
    EXPECT_EQ(tracker.Find(id), nullptr);
}

} // namespace
} // namespace velkaro
