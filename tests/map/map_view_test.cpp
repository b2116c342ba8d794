#include "ui/map_view.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "map/scene_geometry.h"

namespace velkaro {
namespace {

const LatLon Own = LocatorToLatLon("JO40AA").Centre;

MapScene OneOfEach() {
    MapScene scene;
    scene.OwnLocator = "JO40AA";
    scene.OwnStation = Own;
    MapPath path;
    path.SpotterCall = "DL1ABC";
    path.DXCall = "EA7ABC";
    path.SpotterLocator = "JN58KH";
    path.DXLocator = "IM78AB";
    path.Spotter = LocatorToLatLon("JN58KH").Centre;
    path.DX = LocatorToLatLon("IM78AB").Centre;
    path.Midpoint = GreatCircleArc(path.Spotter, path.DX, 2)[1];
    path.MidLocator = "JN03UL";
    path.FrequencyMHz = 50.313;
    path.Time = "1246Z";
    path.MufMHz = 52.3;
    path.FotMHz = 50.0;
    scene.Paths.push_back(path);
    MapCloud cloud;
    cloud.Id = 3;
    cloud.Centre = {55.0, 22.0};
    cloud.Locator = "KO15";
    cloud.RadiusKm = 200;
    cloud.MufMHz = 90;
    cloud.PathIndices = {0};
    scene.Clouds.push_back(cloud);
    return scene;
}

// A map tab of 900 × 600 whose canvas shows OneOfEach, without coastline data.
struct Tab {
    Tab() {
        view.resize(1200, 700);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.SetScene(OneOfEach());
    }
    MapCanvas& Canvas() { return *view.Canvas(); }
    QPoint At(LatLon point) {
        const ScreenPoint s = Canvas().Viewport().ToScreen(projection.Project(point));
        return {static_cast<int>(std::lround(s.X)), static_cast<int>(std::lround(s.Y))};
    }
    QPoint OnPath() {
        return At(GreatCircleArc(OneOfEach().Paths[0].Spotter, OneOfEach().Paths[0].DX, 8)[2]);
    }

    MapView view{LoadedCoast{}};
    AzimuthalProjection projection{Own};
};

TEST(MapView, AClickSelectsAPathOrACloudAndListsItsSpots) {
    Tab tab;
    QSignalSpy selected(&tab.view, &MapView::selectionChanged);

    QTest::mouseClick(&tab.Canvas(), Qt::LeftButton, {}, tab.OnPath());
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.last()[0].value<MapItem>(), (MapItem{MapItemKind::Path, 0}));
    EXPECT_EQ(tab.Canvas().Selection(), (MapItem{MapItemKind::Path, 0}));
    ASSERT_EQ(tab.view.SpotList()->topLevelItemCount(), 1);
    const QTreeWidgetItem* row = tab.view.SpotList()->topLevelItem(0);
    EXPECT_EQ(row->text(0), "1246Z");
    EXPECT_EQ(row->text(1), "DL1ABC");
    EXPECT_EQ(row->text(2), "EA7ABC");
    EXPECT_EQ(row->text(3), "50.313");
    EXPECT_EQ(row->text(4), "JN58KH IM78AB");
    EXPECT_EQ(row->text(5), "52");
    EXPECT_TRUE(tab.view.Details()->text().startsWith("DL1ABC \u2192 EA7ABC\n6 m"));

    QTest::mouseClick(&tab.Canvas(), Qt::LeftButton, {}, tab.At({55.0, 22.0}));
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.last()[0].value<MapItem>(), (MapItem{MapItemKind::Cloud, 0}));
    EXPECT_EQ(tab.view.SpotList()->topLevelItemCount(), 1); // the cloud's one path
    EXPECT_TRUE(tab.view.Details()->text().startsWith("Cloud 3 over KO15"));

    // A new scene keeps the selection where it still exists, and drops it where not.
    tab.view.SetScene(OneOfEach());
    EXPECT_EQ(tab.Canvas().Selection(), (MapItem{MapItemKind::Cloud, 0}));
    MapScene withoutClouds = OneOfEach();
    withoutClouds.Clouds.clear();
    tab.view.SetScene(withoutClouds);
    EXPECT_EQ(tab.Canvas().Selection().Kind, MapItemKind::None);
    EXPECT_EQ(tab.view.SpotList()->topLevelItemCount(), 0);

    QTest::mouseClick(&tab.Canvas(), Qt::LeftButton, {}, tab.At({65.0, -20.0}));
    ASSERT_EQ(selected.count(), 3);
    EXPECT_EQ(selected.last()[0].value<MapItem>().Kind, MapItemKind::None);

    // The program selects too, e.g. for a clicked alert; an item the scene lacks is nothing.
    tab.view.Select({MapItemKind::Path, 0});
    EXPECT_EQ(tab.view.SpotList()->topLevelItemCount(), 1);
    tab.view.Select({MapItemKind::Cloud, 0});
    EXPECT_EQ(tab.Canvas().Selection().Kind, MapItemKind::None);
    EXPECT_EQ(tab.view.SpotList()->topLevelItemCount(), 0);
    EXPECT_EQ(selected.count(), 3);
}

// Clouds come and go between redraws: a selected cloud is followed by its id.
TEST(MapView, ASelectedCloudStaysSelectedByItsId) {
    Tab tab;
    MapScene scene = OneOfEach();
    MapCloud other = scene.Clouds[0];
    other.Id = 8;
    other.Centre = {40.0, 0.0};
    other.Locator = "JM90";
    other.PathIndices = {};
    scene.Clouds.insert(scene.Clouds.begin(), other);
    tab.view.SetScene(scene);
    tab.view.Select({MapItemKind::Cloud, 1});
    ASSERT_TRUE(tab.view.Details()->text().startsWith("Cloud 3 over KO15"));

    const struct {
        const char* Name;
        std::vector<int> Ids; // the clouds of the next scene
        MapItem Expected;
    } cases[] = {
        {"the other cloud gone", {3}, {MapItemKind::Cloud, 0}},
        {"a new cloud before it", {11, 8, 3}, {MapItemKind::Cloud, 2}},
        {"it is gone", {8, 11}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        tab.view.SetScene(scene);
        tab.view.Select({MapItemKind::Cloud, 1});
        MapScene next = OneOfEach();
        next.Clouds.clear();
        for (const int id : c.Ids) {
            MapCloud cloud = id == 3 ? scene.Clouds[1] : other;
            cloud.Id = id;
            next.Clouds.push_back(cloud);
        }
        tab.view.SetScene(next);
        EXPECT_EQ(tab.Canvas().Selection(), c.Expected);
        EXPECT_EQ(tab.view.SpotList()->topLevelItemCount(), c.Expected.Kind == MapItemKind::None ? 0 : 1);
    }
}

TEST(MapView, TheTooltipNamesWhatLiesUnderThePointer) {
    Tab tab;
    EXPECT_TRUE(
        tab.Canvas().ToolTipAt(tab.OnPath()).startsWith("DL1ABC \u2192 EA7ABC\n6 m, 50.313 MHz at 1246Z"));
    EXPECT_TRUE(tab.Canvas().ToolTipAt(tab.At({55.0, 22.0})).startsWith("Cloud 3 over KO15"));
    EXPECT_EQ(tab.Canvas().ToolTipAt(tab.At({65.0, -20.0})), "");
}

TEST(MapView, TheWheelAndTheKeysZoomTheArrowsAndADragPanHomeReturns) {
    Tab tab;
    MapCanvas& canvas = tab.Canvas();
    canvas.setFocus();
    const MapViewport home = canvas.Viewport();
    EXPECT_NEAR(2500 / home.KmPerPixel(),
                std::min(canvas.width(), canvas.height()) / 2.0 - MapViewport::HomeMarginPx, 1e-9);

    // One notch in, with the point under the pointer kept.
    const QPointF anchor(200, 150);
    const PlanePoint under = home.ToPlane({anchor.x(), anchor.y()});
    QWheelEvent wheel(anchor, canvas.mapToGlobal(anchor), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&canvas, &wheel);
    EXPECT_NEAR(canvas.Viewport().KmPerPixel(), home.KmPerPixel() / 1.25, 1e-9);
    EXPECT_NEAR(canvas.Viewport().ToScreen(under).X, anchor.x(), 1e-6);

    QTest::keyClick(&canvas, Qt::Key_Minus);
    EXPECT_NEAR(canvas.Viewport().KmPerPixel(), home.KmPerPixel(), 1e-9);
    QTest::keyClick(&canvas, Qt::Key_Plus);
    QTest::keyClick(&canvas, Qt::Key_Plus);
    EXPECT_NEAR(canvas.Viewport().KmPerPixel(), home.KmPerPixel() / 1.5625, 1e-9);
    QTest::keyClick(&canvas, Qt::Key_Left);
    EXPECT_LT(canvas.Viewport().Pan().EastKm, 0); // the map moves right: the view looks west

    // A drag moves the map with the pointer and selects nothing.
    QSignalSpy selected(&canvas, &MapCanvas::selectionChanged);
    const PlanePoint before = canvas.Viewport().Pan();
    const QPoint start = tab.OnPath();
    QTest::mousePress(&canvas, Qt::LeftButton, {}, start);
    QTest::mouseMove(&canvas, start + QPoint(40, 0));
    QTest::mouseMove(&canvas, start + QPoint(100, 30));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, start + QPoint(100, 30));
    EXPECT_EQ(selected.count(), 0);
    EXPECT_NEAR(canvas.Viewport().Pan().EastKm, before.EastKm - 100 * canvas.Viewport().KmPerPixel(), 1e-6);
    EXPECT_NEAR(canvas.Viewport().Pan().NorthKm, before.NorthKm + 30 * canvas.Viewport().KmPerPixel(), 1e-6);

    QTest::keyClick(&canvas, Qt::Key_Home);
    EXPECT_EQ(canvas.Viewport().KmPerPixel(), home.KmPerPixel());
    EXPECT_EQ(canvas.Viewport().Pan().EastKm, 0);
    EXPECT_EQ(canvas.Viewport().Pan().NorthKm, 0);
}

} // namespace
} // namespace velkaro
