#include "sources/feed_new_spots.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/http_test_server.h"

namespace velkaro {
namespace {

using namespace std::chrono;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr sys_days June15 = 2024y / June / 15;

std::vector<std::int64_t> Ids(const std::vector<FeedSpot>& spots) {
    std::vector<std::int64_t> ids;
    for (const FeedSpot& spot : spots)
        ids.push_back(spot.Id.value_or(-1));
    return ids;
}

std::vector<std::string> Lines(const std::vector<FeedSpot>& spots) {
    std::vector<std::string> lines;
    for (const FeedSpot& spot : spots)
        lines.push_back(spot.WebLine);
    return lines;
}

FeedSpot Unnumbered(std::string line, minutes time) {
    return {std::move(line), June15 + time, std::nullopt};
}

TEST(NewSpotFilter, ASpotWithAnIdIsNewAboveTheHighestSeen) {
    const FeedAnswer first = ReadDxSummitJson(FixtureBytes("feeds/dxsummit_refresh_1.json").toStdString());
    const FeedAnswer second = ReadDxSummitJson(FixtureBytes("feeds/dxsummit_refresh_2.json").toStdString());
    NewSpotFilter filter;
    EXPECT_FALSE(filter.HighestId());
    EXPECT_THAT(Ids(filter.TakeNew(first.Spots)), ElementsAre(102, 101, 100)); // the first answer is all new
    EXPECT_EQ(filter.HighestId(), 102);
    EXPECT_THAT(Ids(filter.TakeNew(second.Spots)), ElementsAre(104, 103)); // newest first, as listed
    EXPECT_EQ(filter.HighestId(), 104);
    EXPECT_THAT(filter.TakeNew(second.Spots), IsEmpty()); // the same answer again
    EXPECT_THAT(filter.TakeNew({}), IsEmpty());
    // A spot listed late under a lower id than one already seen does not come again.
    EXPECT_THAT(filter.TakeNew({{"late", June15, 99}, {"new", June15, 105}}),
                ElementsAre(::testing::Field(&FeedSpot::Id, 105)));
}

TEST(NewSpotFilter, ASpotWithoutAnIdIsNewWhenItsLineWasNotSeen) {
    NewSpotFilter filter;
    EXPECT_THAT(Lines(filter.TakeNew({Unnumbered("b", 12h + 41min), Unnumbered("a", 12h + 40min)})),
                ElementsAre("b", "a"));
    EXPECT_THAT(Lines(filter.TakeNew({Unnumbered("c", 12h + 42min), Unnumbered("b", 12h + 41min),
                                      Unnumbered("a", 12h + 40min)})),
                ElementsAre("c"));
    // An answer that lists nothing forgets nothing: the next full one brings no old spot again.
    EXPECT_THAT(filter.TakeNew({}), IsEmpty());
    EXPECT_THAT(Lines(filter.TakeNew({Unnumbered("c", 12h + 42min), Unnumbered("b", 12h + 41min)})),
                IsEmpty());
    // A line is forgotten once an answer lists only later spots; the old page's lines
    // without a time carry the fetch and so are always in reach.
    EXPECT_THAT(Lines(filter.TakeNew(
                    {Unnumbered("", 13h), Unnumbered("d", 12h + 45min), Unnumbered("c", 12h + 42min)})),
                ElementsAre("", "d"));
    EXPECT_THAT(Lines(filter.TakeNew({Unnumbered("", 13h + 1min), Unnumbered("b", 12h + 41min)})),
                ElementsAre("b"));
    EXPECT_THAT(Lines(filter.TakeNew({Unnumbered("", 13h + 2min), Unnumbered("b", 12h + 41min)})), IsEmpty());
}

TEST(NewSpotFilter, HamQthAnswersAcrossRefreshes) {
    const std::string older = "QX1AA^50313.0^QZ2BB^JN58KH<ES>IM78AB^1240 2024-06-15^^^EU^6m^Spain^281\n";
    const std::string newer = "QX3CC^50150.0^QZ4DD^JO40XY<ES>^1241 2024-06-15^^^EU^6m^Spain^281\n";
    // The same DX and comment spotted again a minute later is another spot.
    const std::string again = "QX1AA^50313.0^QZ2BB^JN58KH<ES>IM78AB^1242 2024-06-15^^^EU^6m^Spain^281\n";
    NewSpotFilter filter;
    EXPECT_EQ(filter.TakeNew(ReadHamQthCsv(older).Spots).size(), 1U);
    const std::vector<FeedSpot> fresh = filter.TakeNew(ReadHamQthCsv(again + newer + older).Spots);
    ASSERT_EQ(fresh.size(), 2U);
    EXPECT_EQ(fresh[0].TimeUtc, June15 + 12h + 42min);
    EXPECT_EQ(fresh[1].TimeUtc, June15 + 12h + 41min);
    EXPECT_THAT(filter.TakeNew(ReadHamQthCsv(again + newer + older).Spots), IsEmpty());
    EXPECT_FALSE(filter.HighestId());
}

} // namespace
} // namespace velkaro
