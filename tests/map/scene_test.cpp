#include <gtest/gtest.h>

#include "analysis/spot_analyser.h"
#include "map/map_scene.h"
#include "map/scene_geometry.h"
#include "map/spot_paths.h"
#include "map/tooltip.h"

namespace velkaro {
namespace {

const LatLon Own = LocatorToLatLon("JO40AA").Centre;

MapPath Path(LatLon spotter, LatLon dx, double mhz = 50.313) {
    MapPath path;
    path.SpotterCall = "DL1ABC";
    path.DXCall = "EA7ABC";
    path.SpotterLocator = "JN58KH";
    path.DXLocator = "IM78AB";
    path.Spotter = spotter;
    path.DX = dx;
    path.Midpoint = GreatCircleArc(spotter, dx, 2)[1];
    path.MidLocator = "JN03UL";
    path.FrequencyMHz = mhz;
    path.Time = "1246Z";
    path.MufMHz = 52.29;
    path.FotMHz = 50.05;
    path.FarLocator = "IM86IQ";
    return path;
}

MapCloud Cloud(LatLon centre, double radiusKm) {
    MapCloud cloud;
    cloud.Id = 7;
    cloud.Centre = centre;
    cloud.Locator = "JN65";
    cloud.RadiusKm = radiusKm;
    cloud.FoEsMHz = 24.14;
    cloud.MufMHz = 131.5;
    cloud.OwnMufMHz = 151.2;
    cloud.AzimuthDeg = 140.2;
    cloud.ElevationDeg = 3.1;
    cloud.FarLocator = "JN92";
    cloud.Paths = 5;
    cloud.Spotters = 4;
    cloud.BandsMHz = {50, 70};
    cloud.FirstSeen = "12:31Z";
    cloud.LastSeen = "12:46Z";
    return cloud;
}

// A path from west to east through a big cloud, a small cloud inside the big one, and a
// lone cloud; seen at home on a 1200 × 900 view.
struct Scene {
    Scene() {
        scene.OwnStation = Own;
        scene.Paths.push_back(Path({45, 0}, {45, 20}));
        scene.Clouds.push_back(Cloud({45, 10}, 400));
        scene.Clouds.push_back(Cloud({44, 11}, 60));
        scene.Clouds.push_back(Cloud({55, 25}, 100));
        scene.Clouds[0].PathIndices = {0};
        geometry = ProjectScene(scene, projection);
    }
    ScreenPoint At(LatLon point) const { return viewport.ToScreen(projection.Project(point)); }

    MapScene scene;
    AzimuthalProjection projection{Own};
    MapViewport viewport{1200, 900};
    SceneGeometry geometry;
};

TEST(ItemAt, FindsMidpointsThenTheSmallestCloudUnderThePointThenPathLines) {
    Scene f;
    const ScreenPoint onPath = f.At(GreatCircleArc({45, 0}, {45, 20}, 8)[1]); // west of the clouds
    const struct {
        const char* What;
        ScreenPoint Point;
        MapItem Item;
    } cases[] = {
        {"on the path", onPath, {MapItemKind::Path, 0}},
        {"3 px beside it", {onPath.X, onPath.Y + 3}, {MapItemKind::Path, 0}},
        {"on its midpoint", f.At(f.scene.Paths[0].Midpoint), {MapItemKind::Path, 0}},
        {"on its line inside the big cloud",
         f.At(GreatCircleArc({45, 0}, {45, 20}, 8)[3]),
         {MapItemKind::Cloud, 0}},
        {"inside the big cloud only", f.At({47.5, 8}), {MapItemKind::Cloud, 0}},
        {"inside both clouds", f.At({44, 11.2}), {MapItemKind::Cloud, 1}},
        {"the lone cloud", f.At({55, 25}), {MapItemKind::Cloud, 2}},
        {"nothing", f.At({60, -20}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const MapItem item = ItemAt(f.geometry, f.viewport, c.Point);
        EXPECT_EQ(item.Kind, c.Item.Kind);
        EXPECT_EQ(item.Index, c.Item.Index);
    }
    EXPECT_EQ(ItemAt(f.geometry, f.viewport, {onPath.X, onPath.Y + 8}).Kind, MapItemKind::None);
}

TEST(ItemAt, ACloudDrawnTinyIsStillHitAtItsCentre) {
    Scene f;
    f.viewport.ZoomBy(1e-6, {600, 450}); // the whole Earth: the lone cloud is a dot
    f.scene.Paths.clear();
    f.geometry = ProjectScene(f.scene, f.projection);
    const ScreenPoint centre = f.At({55, 25});
    EXPECT_EQ(ItemAt(f.geometry, f.viewport, {centre.X + 3, centre.Y}).Index, 2U);
}

TEST(ItemAt, ACloudOfNoRadiusIsStillADisc) {
    Scene f;
    f.scene.Clouds[2].RadiusKm = 0; // one path makes it
    f.geometry = ProjectScene(f.scene, f.projection);
    EXPECT_EQ(ItemAt(f.geometry, f.viewport, f.At(PointAtDistance({55, 25}, 90, 35))),
              (MapItem{MapItemKind::Cloud, 2}));
    EXPECT_EQ(ItemAt(f.geometry, f.viewport, f.At(PointAtDistance({55, 25}, 90, 80))).Kind,
              MapItemKind::None);
}

TEST(TooltipText, NamesThePathOrTheCloudWithTheirFigures) {
    Scene f;
    EXPECT_EQ(TooltipText(f.scene, {MapItemKind::Path, 0}), "DL1ABC \u2192 EA7ABC\n"
                                                            "6 m, 50.313 MHz at 1246Z\n"
                                                            "MUF 52 MHz, FOT 50 MHz\n"
                                                            "JN58KH \u2192 IM78AB over JN03UL");
    f.scene.Paths[0].FotMHz = 0;
    f.scene.Paths[0].DoubleHop = true;
    f.scene.Paths[0].FrequencyMHz = 144.3;
    EXPECT_EQ(TooltipText(f.scene, {MapItemKind::Path, 0}), "DL1ABC \u2192 EA7ABC\n"
                                                            "2 m, 144.300 MHz at 1246Z\n"
                                                            "MUF 52 MHz, FOT: below your horizon\n"
                                                            "JN58KH \u2192 IM78AB over JN03UL\n"
                                                            "double hop");
    EXPECT_EQ(TooltipText(f.scene, {MapItemKind::Cloud, 0}),
              "Cloud 7 over JN65\n"
              "foEs 24.1 MHz, MUF 132 MHz\n"
              "your MUF 151 MHz, AZ 140\u00B0 EL 3.1\u00B0 \u2192 JN92\n"
              "radius 400 km, 5 paths, 4 spotters\n"
              "bands 50, 70 MHz\n"
              "seen 12:31Z to 12:46Z");
    MapCloud& lone = f.scene.Clouds[2];
    lone.OwnMufMHz.reset();
    lone.Paths = 1;
    lone.Spotters = 1;
    lone.BandsMHz.clear();
    lone.FarLocator.clear();
    EXPECT_EQ(TooltipText(f.scene, {MapItemKind::Cloud, 2}),
              "Cloud 7 over JN65\n"
              "foEs 24.1 MHz, MUF 132 MHz\n"
              "beyond one hop for you, AZ 140\u00B0 EL 3.1\u00B0\n"
              "radius 100 km, 1 path, 1 spotter\n"
              "seen 12:31Z to 12:46Z");
    EXPECT_EQ(TooltipText(f.scene, {}), "");
    EXPECT_EQ(TooltipText(f.scene, {MapItemKind::Cloud, 3}), "");
}

TEST(BandOf, NamesTheEsBands) {
    const struct {
        double MHz;
        const char* Name;
    } cases[] = {{28.885, "10 m"}, {50.313, "6 m"},   {70.2, "4 m"},   {144.3, "2 m"},
                 {40.68, "8 m"},   {27.555, "other"}, {432.2, "other"}};
    for (const auto& c : cases)
        EXPECT_EQ(BandName(BandOf(c.MHz)), c.Name) << c.MHz;
}

TEST(BeamOf, PointsAtTheSelectedCloudElseTheAlertingOneElseTheSelectedPath) {
    Scene f;
    EXPECT_FALSE(BeamOf(f.scene));
    f.scene.Selected = {MapItemKind::Path, 0};
    EXPECT_EQ(BeamOf(f.scene)->FarLocator, "IM86IQ");
    f.scene.AlertingCloud = 2;
    EXPECT_EQ(BeamOf(f.scene)->Target.Latitude, 55);
    f.scene.Selected = {MapItemKind::Cloud, 1};
    EXPECT_EQ(BeamOf(f.scene)->Target.Latitude, 44);
    f.scene.Selected = {MapItemKind::Cloud, 9}; // gone: the alert still points
    EXPECT_EQ(BeamOf(f.scene)->Target.Latitude, 55);
}

TEST(SpotsOf, ListsAPathOrTheKnownPathsOfACloudOnce) {
    Scene f;
    f.scene.Paths.push_back(f.scene.Paths[0]);
    f.scene.Clouds[0].PathIndices = {1, 0, 1, 5};
    EXPECT_EQ(SpotsOf(f.scene, {MapItemKind::Cloud, 0}), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(SpotsOf(f.scene, {MapItemKind::Path, 1}), (std::vector<std::size_t>{1}));
    EXPECT_TRUE(SpotsOf(f.scene, {MapItemKind::Path, 2}).empty());
    EXPECT_TRUE(SpotsOf(f.scene, {}).empty());
}

std::optional<MapPath> PathOfLine(const std::string& line) {
    SpotAnalyser analyser(TelnetColumns, "JO40AA");
    analyser.AnalyseSpotLine(line);
    return MapPathOf(analyser.CurrentSpot(), "JO40AA");
}

TEST(MapPathOf, TakesTwoLocatorSpotsOnTheEsBandsThatNoOtherModeClaims) {
    const auto es = PathOfLine("DL1ABC:    50313.0  EA7ABC       JN58KH<ES>IM78AB tnx fb sig    1246Z");
    ASSERT_TRUE(es);
    EXPECT_EQ(es->SpotterCall, "DL1ABC");
    EXPECT_EQ(es->DXCall, "EA7ABC");
    EXPECT_EQ(es->SpotterLocator, "JN58KH");
    EXPECT_EQ(es->DXLocator, "IM78AB");
    EXPECT_NEAR(es->Spotter.Latitude, 48.3125, 1e-9);
    EXPECT_NEAR(es->Midpoint.Latitude, 43.495, 1e-3);
    EXPECT_NEAR(es->Midpoint.Longitude, 1.745, 1e-3);
    EXPECT_EQ(es->MidLocator, "JN03UL");
    EXPECT_NEAR(es->MufMHz, 52.29, 0.01);
    EXPECT_NEAR(es->FotMHz, 50.05, 0.01);
    EXPECT_EQ(es->FarLocator, "IM86IQ");
    EXPECT_EQ(es->Time, "1246Z");
    EXPECT_FALSE(es->DoubleHop);

    const auto doubleHop =
        PathOfLine("DL1ABC:    50100.0  EI7ABC       JN58KH es IL18AB               1246Z");
    ASSERT_TRUE(doubleHop);
    EXPECT_TRUE(doubleHop->DoubleHop);
    EXPECT_TRUE(
        PathOfLine("F5XYZ:     50110.0  9A1AA        jn03 jn85 59+                  1247Z")); // untagged

    for (const char* other : {
             "SM5XYZ:   144370.0  OH1ABC       KP20<MS>KP03 26 pings          1251Z",
             "DL1OPQ:   144300.0  OK8ABC       JO62SH<TR>JO70DA tropo 57      1322Z",
             "OZ1CQA:    14025.0  SV5HKL       JO65 JM75 cw 599               1303Z",
             "DL1ABC:    50313.0  EA7ABC       JN58KH<ES> tnx                 1246Z",
         })
        EXPECT_FALSE(PathOfLine(other)) << other;
}

} // namespace
} // namespace velkaro
