#include "map/engine_clouds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/locator.h"
#include "propagation/earth.h"
#include "propagation/obliquity.h"
#include "propagation/spot_builder.h"

namespace velkaro {
namespace {

using testing::At;
using ::testing::ElementsAreArray;
using testing::EndsAround;
using testing::SpotBetween;

const std::string Own = "JO40AA";
const LatLon OwnAt = LocatorToLatLon(Own).Centre;

// A spot through a cloud at centre: its midpoint a few tens of km off, towards bearing.
EngineSpot Through(LatLon centre, double bearing, const std::string& spotter, const std::string& dx,
                   double mhz, double lengthKm, std::chrono::sys_seconds time) {
    const auto ends = EndsAround(DestinationPoint(centre, bearing, 30), bearing + 90, lengthKm);
    return SpotBetween(spotter, dx, mhz, ends.First, ends.Second, time);
}

// The map's path of a spot, as far as the match looks at it.
MapPath PathOf(const EngineSpot& spot, std::chrono::sys_seconds arrival) {
    MapPath path;
    path.SpotterCall = spot.Spotter;
    path.DXCall = spot.DXCall;
    path.SpotterLocator = spot.Locator1;
    path.DXLocator = spot.Locator2;
    path.FrequencyMHz = spot.FrequencyMHz;
    path.Arrival = arrival;
    return path;
}

// Two clouds for JO40AA: one over northern Italy within one hop that opens 6 m, one over the
// Caspian beyond it; and the scene's paths, with spots that look like the clouds' but are not.
struct Opening {
    Opening() {
        const LatLon italy{45.0, 10.5};
        const LatLon caspian{42.0, 50.0};
        const std::vector<EngineSpot> italySpots = {
            Through(italy, 0, "I1AA", "EA1AA", 50.110, 1100, At(0)),
            Through(italy, 90, "F1BB", "YU1BB", 50.150, 1300, At(1)),
            Through(italy, 180, "DL1CC", "EA3CC", 70.200, 1200, At(2)),
            Through(italy, 270, "OE1DD", "CT1DD", 50.313, 1000, At(4)),
        };
        const std::vector<EngineSpot> caspianSpots = {
            Through(caspian, 0, "UA6AA", "EX1AA", 50.200, 1500, At(6)),
            Through(caspian, 120, "4L1BB", "UN1BB", 50.210, 1400, At(7)),
            Through(caspian, 240, "R7CC", "EK1CC", 50.220, 1600, At(8)),
        };
        for (const EngineSpot& spot : italySpots) {
            engine.Feed(spot);
            scene.push_back(PathOf(spot, spot.ArrivalTime));
            italyPaths.push_back(scene.size() - 1);
        }
        // The other end spots the first contact: the engine merges it into that contact's path.
        EngineSpot back = italySpots[0];
        std::swap(back.Spotter, back.DXCall);
        std::swap(back.Locator1, back.Locator2);
        back.ArrivalTime = At(5);
        engine.Feed(back);
        scene.push_back(PathOf(back, back.ArrivalTime));
        italyPaths.push_back(scene.size() - 1);
        // A spot that comes in late: the engine takes it at its own time, the log at its arrival.
        EngineSpot late = Through(italy, 45, "HB9EE", "EA5EE", 50.120, 1150, At(6));
        engine.Feed(late);
        scene.push_back(PathOf(late, At(3)));
        italyPaths.push_back(scene.size() - 1);
        for (int i = 0; i < 3; ++i) {
            engine.Feed(caspianSpots[i]);
            scene.push_back(PathOf(caspianSpots[i], caspianSpots[i].ArrivalTime));
            caspianPaths.push_back(scene.size() - 1);
        }
        // The call sign as the cluster wrote it.
        MapPath lowerCase = PathOf(italySpots[1], At(1));
        lowerCase.SpotterCall = "f1bb";
        scene.push_back(lowerCase);
        italyPaths.push_back(scene.size() - 1);

        // Not the clouds' spots: the same two calls on another band, or an hour before.
        MapPath otherBand = PathOf(italySpots[0], At(0));
        otherBand.FrequencyMHz = 144.300;
        scene.push_back(otherBand);
        scene.push_back(PathOf(italySpots[3], At(-60)));
        MapPath otherCall = PathOf(italySpots[2], At(2));
        otherCall.DXCall = "EA3CD";
        scene.push_back(otherCall);
    }

    const MapCloud& CloudOver(const std::vector<MapCloud>& clouds, LatLon centre) {
        for (const MapCloud& cloud : clouds)
            if (DistanceKm(cloud.Centre, centre) < 100) return cloud;
        ADD_FAILURE() << "no cloud near " << centre.Latitude << " " << centre.Longitude;
        return clouds.front();
    }

    EsEngine engine{{Own, std::chrono::minutes(15), {50, 70, 144}}};
    std::vector<MapPath> scene;
    std::vector<std::size_t> italyPaths;
    std::vector<std::size_t> caspianPaths;
};

TEST(MapCloudsOf, GivesEachCloudItsFiguresItsOwnViewAndItsSpots) {
    Opening opening;
    const std::vector<MapCloud> clouds = MapCloudsOf(opening.engine, opening.scene, At(10));
    ASSERT_EQ(clouds.size(), 2u);
    for (const EsEngine::CloudView& engineCloud : opening.engine.Clouds()) {
        SCOPED_TRACE(engineCloud.Figures.Locator);
        const MapCloud& cloud = opening.CloudOver(clouds, engineCloud.Figures.Centre);
        EXPECT_EQ(cloud.Id, engineCloud.Figures.Id);
        EXPECT_EQ(cloud.Locator, engineCloud.Figures.Locator);
        EXPECT_DOUBLE_EQ(cloud.FoEsMHz, engineCloud.Figures.FoEsMHz);
        EXPECT_DOUBLE_EQ(cloud.RadiusKm, engineCloud.Figures.RadiusKm);
        // The longest hop reflects about 5.45 times foEs.
        EXPECT_NEAR(cloud.MufMHz / cloud.FoEsMHz, 5.45, 0.05);
        EXPECT_NEAR(cloud.AzimuthDeg, InitialBearing(OwnAt, cloud.Centre), 0.01);
        EXPECT_EQ(cloud.FarLocator, engineCloud.View.FarLocator);
        EXPECT_EQ(cloud.Paths, engineCloud.Figures.Paths);
        EXPECT_EQ(cloud.Spotters, engineCloud.Figures.Spotters);
    }

    const MapCloud& italy = opening.CloudOver(clouds, {45.0, 10.5});
    EXPECT_EQ(italy.Locator, "JN55");
    ASSERT_TRUE(italy.OwnMufMHz);
    EXPECT_GT(*italy.OwnMufMHz, 50);
    EXPECT_GT(italy.ElevationDeg, 3);
    EXPECT_EQ(italy.BandsMHz, (std::vector<int>{50, 70}));
    EXPECT_EQ(italy.FirstSeen, "12:00Z");
    EXPECT_EQ(italy.LastSeen, "12:06Z");
    EXPECT_DOUBLE_EQ(italy.AgeMinutes, 4);
    EXPECT_THAT(italy.PathIndices, ElementsAreArray(opening.italyPaths));

    const MapCloud& caspian = opening.CloudOver(clouds, {42.0, 50.0});
    EXPECT_FALSE(caspian.OwnMufMHz) << "beyond one hop for JO40AA";
    EXPECT_EQ(caspian.FirstSeen, "12:06Z");
    EXPECT_EQ(caspian.LastSeen, "12:08Z");
    EXPECT_DOUBLE_EQ(caspian.AgeMinutes, 2);
    EXPECT_THAT(caspian.PathIndices, ElementsAreArray(opening.caspianPaths));

    // The alert is the Italian cloud's: the other lies beyond one hop.
    EXPECT_EQ(AlertingCloudOf(opening.engine, clouds),
              std::optional<std::size_t>(static_cast<std::size_t>(&italy - clouds.data())));
}

TEST(AlertingCloudOf, PrefersAConfirmedAlertThenTheHighestBandThenTheLatest) {
    std::vector<MapCloud> clouds(3);
    clouds[0].Id = 4;
    clouds[1].Id = 7;
    clouds[2].Id = 9;
    auto alert = [](int cloud, int band, AlertTier tier, int minute) {
        return ActiveAlert{cloud, band, tier, At(minute), std::nullopt, std::nullopt};
    };
    using enum AlertTier;
    const struct {
        const char* Name;
        std::vector<ActiveAlert> Alerts;
        std::optional<std::size_t> Expected;
    } cases[] = {
        {"no alerts", {}, std::nullopt},
        {"one", {alert(7, 50, Early, 0)}, 1},
        {"confirmed beats a higher early band", {alert(4, 144, Early, 0), alert(9, 50, Confirmed, 0)}, 2},
        {"the higher band of two confirmed", {alert(4, 50, Confirmed, 0), alert(7, 70, Confirmed, 0)}, 1},
        {"the later of two alike", {alert(9, 50, Confirmed, 3), alert(4, 50, Confirmed, 5)}, 0},
        {"an alert of a cloud not shown counts not",
         {alert(5, 144, Confirmed, 0), alert(4, 50, Early, 0)},
         0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlertingCloudOf(c.Alerts, clouds), c.Expected) << c.Name;
}

} // namespace
} // namespace velkaro
