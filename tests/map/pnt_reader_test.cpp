#include "map/pnt_reader.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "map/plane_lines.h"

namespace velkaro {
namespace {

struct Record {
    int Code, LatitudeMinutes, LongitudeMinutes;
};

// The bytes of a PNT file: little-endian signed 16-bit triplets.
std::string PntBytes(const std::vector<Record>& records) {
    std::string bytes;
    for (const Record& r : records)
        for (int value : {r.Code, r.LatitudeMinutes, r.LongitudeMinutes}) {
            const auto word = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
            bytes += static_cast<char>(word & 0xFF);
            bytes += static_cast<char>(word >> 8);
        }
    return bytes;
}

MATCHER_P2(IsAt, latitude, longitude, "") {
    return arg.Latitude == latitude && arg.Longitude == longitude;
}

TEST(ReadPntPolylines, SplitsPolylinesAtCodesOf1000AndMoreAndReadsArcMinutes) {
    const PntContents contents = ReadPntPolylines(PntBytes({
        {1001, 3000, 480},
        {2, 3030, 510},
        {1, 3060, -90}, // 50°N 8°E onwards
        {1002, -5400, -10800},
        {5, -2700, 10800}, // the globe's corners
        {5001, 30, 15},
        {3, 45, 30},
        {4, 60, 45},
        {1, 30, 15}, // a closed island
    }));
    EXPECT_EQ(contents.SkippedRecords, 0U);
    EXPECT_FALSE(contents.Truncated);
    ASSERT_EQ(contents.Polylines.size(), 3U);
    EXPECT_THAT(contents.Polylines[0],
                testing::ElementsAre(IsAt(50.0, 8.0), IsAt(50.5, 8.5), IsAt(51.0, -1.5)));
    EXPECT_THAT(contents.Polylines[1], testing::ElementsAre(IsAt(-90.0, -180.0), IsAt(-45.0, 180.0)));
    EXPECT_THAT(contents.Polylines[2],
                testing::ElementsAre(IsAt(0.5, 0.25), IsAt(0.75, 0.5), IsAt(1.0, 0.75), IsAt(0.5, 0.25)));
}

TEST(ReadPntPolylines, JunkRecordsAreSkippedAndEndTheirLine) {
    const PntContents contents = ReadPntPolylines(PntBytes({
        {1001, 600, 600},
        {1, 660, 600},
        {0, 700, 700},
        {2, 720, 600},
        {2, 780, 600}, // code 0
        {7, 10, 10},
        {999, 20, 20},
        {-3, 30, 30}, // no code at all
        {1002, 600, 600},
        {1, 5401, 600},
        {1, 660, 600},
        {1, 720, -10801}, // off the globe
        {1003, 60, 60},   // a single point
    }));
    EXPECT_EQ(contents.SkippedRecords, 6U);
    ASSERT_EQ(contents.Polylines.size(), 2U);
    EXPECT_THAT(contents.Polylines[0], testing::ElementsAre(IsAt(10.0, 10.0), IsAt(11.0, 10.0)));
    EXPECT_THAT(contents.Polylines[1], testing::ElementsAre(IsAt(12.0, 10.0), IsAt(13.0, 10.0)));
}

TEST(ReadPntPolylines, ATruncatedFileKeepsItsWholeRecords) {
    const std::string whole = PntBytes({{1001, 600, 600}, {1, 660, 600}, {1, 720, 600}});
    for (std::size_t cut : {whole.size() - 1, whole.size() - 5}) {
        SCOPED_TRACE(cut);
        const PntContents contents = ReadPntPolylines(std::string_view(whole).substr(0, cut));
        EXPECT_TRUE(contents.Truncated);
        ASSERT_EQ(contents.Polylines.size(), 1U);
        EXPECT_THAT(contents.Polylines[0], testing::ElementsAre(IsAt(10.0, 10.0), IsAt(11.0, 10.0)));
    }
    EXPECT_TRUE(ReadPntPolylines(whole.substr(0, 7)).Polylines.empty());
    EXPECT_TRUE(ReadPntPolylines("").Polylines.empty());
    EXPECT_FALSE(ReadPntPolylines("").Truncated);
}

// A square ring of half-width d degrees around a point, a point every half degree.
GeoPolyline Ring(LatLon centre, double d) {
    const LatLon corners[] = {{centre.Latitude - d, centre.Longitude - d},
                              {centre.Latitude - d, centre.Longitude + d},
                              {centre.Latitude + d, centre.Longitude + d},
                              {centre.Latitude + d, centre.Longitude - d}};
    GeoPolyline ring;
    for (int side = 0; side < 4; ++side) {
        const LatLon a = corners[side];
        const LatLon b = corners[(side + 1) % 4];
        const int steps = static_cast<int>(4 * d);
        for (int i = 0; i < steps; ++i)
            ring.push_back({a.Latitude + (b.Latitude - a.Latitude) * i / steps,
                            a.Longitude + (b.Longitude - a.Longitude) * i / steps});
    }
    ring.push_back(ring.front());
    return ring;
}

TEST(ProjectPolylines, FillsRingsExceptAroundTheAntipode) {
    const LatLon own{50, 8};
    const AzimuthalProjection projection(own);
    const struct {
        const char* What;
        GeoPolyline Line;
        bool Fill;
    } cases[] = {
        {"around the own station", Ring(own, 3), true},
        {"elsewhere", Ring({40, -30}, 5), true},
        {"far out, clear of the antipode", Ring({-30, -150}, 5), true},
        {"around the antipode", Ring({-50, -172}, 15), false},
        {"an open line", {{40, 0}, {41, 1}, {42, 0}, {43, 1}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto lines = ProjectPolylines(projection, {c.Line}, true);
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_EQ(lines[0].Fill, c.Fill);
        EXPECT_EQ(lines[0].Points.size(), c.Line.size());
    }
    EXPECT_FALSE(ProjectPolylines(projection, {Ring(own, 3)}, false)[0].Fill);
}

TEST(ProjectPolylines, BreaksALineWhereItPassesTheAntipode) {
    const AzimuthalProjection projection({50, 8});
    // Along the antipode's parallel, through it: the two sides land at opposite ends of the rim.
    GeoPolyline line;
    for (double lon = -180; lon <= -164; lon += 0.5)
        line.push_back({-50, lon});
    const auto lines = ProjectPolylines(projection, {line}, true);
    ASSERT_GE(lines.size(), 2U);
    for (const PlaneLine& piece : lines) {
        EXPECT_FALSE(piece.Fill);
        for (std::size_t i = 1; i < piece.Points.size(); ++i)
            EXPECT_LE(std::hypot(piece.Points[i].EastKm - piece.Points[i - 1].EastKm,
                                 piece.Points[i].NorthKm - piece.Points[i - 1].NorthKm),
                      LineBreakKm);
    }
    EXPECT_EQ(lines.front().Points.front().EastKm, projection.Project(line.front()).EastKm);
    EXPECT_EQ(lines.back().Points.back().EastKm, projection.Project(line.back()).EastKm);
}

} // namespace
} // namespace velkaro
