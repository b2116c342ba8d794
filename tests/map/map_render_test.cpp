#include <cmath>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "map/coastline_files.h"
#include "map/map_painter.h"
#include "map/map_style.h"
#include "map/scene_geometry.h"
#include "map/tooltip.h"

namespace velkaro {
namespace {

const LatLon Own = LocatorToLatLon("JO40AA").Centre;

QImage Render(MapPainter& painter, const MapViewport& viewport) {
    QImage image(viewport.WidthPx(), viewport.HeightPx(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter qp(&image);
    painter.Paint(qp, viewport);
    return image;
}

MapScene SceneAround(LatLon own) {
    MapScene scene;
    scene.OwnLocator = "JO40AA";
    scene.OwnStation = own;
    return scene;
}

QColor PixelAt(const QImage& image, ScreenPoint p) {
    return image.pixelColor(static_cast<int>(std::floor(p.X)), static_cast<int>(std::floor(p.Y)));
}

void ExpectColour(const QColor& actual, const QColor& expected, int tolerance) {
    EXPECT_NEAR(actual.red(), expected.red(), tolerance) << actual.name().toStdString();
    EXPECT_NEAR(actual.green(), expected.green(), tolerance) << actual.name().toStdString();
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << actual.name().toStdString();
}

TEST(MapPainter, DrawsTheOwnStationWhereverTheViewPutsIt) {
    MapPainter painter;
    painter.SetScene(SceneAround(Own));
    const struct {
        const char* What;
        double Zoom;
        double PanX, PanY;
    } cases[] = {{"home", 1, 0, 0},
                 {"zoomed in", 4, 0, 0},
                 {"dragged", 1, -170, 95},
                 {"zoomed out, dragged", 0.1, 40, -60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        MapViewport viewport(640, 480);
        viewport.ZoomBy(c.Zoom, {320, 240});
        viewport.PanByPixels(c.PanX, c.PanY);
        const QImage image = Render(painter, viewport);
        const ScreenPoint own = viewport.ToScreen({0, 0});
        EXPECT_NEAR(own.X, 320 + c.PanX, 1e-6);
        ExpectColour(PixelAt(image, own), map_colours::OwnStation, 2);
        ExpectColour(PixelAt(image, {own.X + 3, own.Y - 3}), map_colours::OwnStation, 2);
    }
}

// A cloud alone on the map: its centre shows the scale's colour for its MUF over the sea, the
// fainter the older it is.
TEST(MapPainter, ColoursACloudOnTheMufScaleAndFadesItWithAge) {
    const LatLon centre{43.0, 18.0};
    const struct {
        double MufMHz;
        double AgeMinutes;
        double Opacity;
    } cases[] = {{28, 0, 1},        {50, 0, 1},      {144, 0, 1},    {200, 0, 1},
                 {144, 7.5, 0.575}, {144, 15, 0.15}, {144, 90, 0.15}};
    MapViewport viewport(640, 480);
    MapPainter empty;
    empty.SetScene(SceneAround(Own));
    const AzimuthalProjection projection(Own);
    const ScreenPoint at = viewport.ToScreen(projection.Project(centre));
    const QColor background = PixelAt(Render(empty, viewport), at);
    ExpectColour(background, map_colours::Sea, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.MufMHz << " MHz, " << c.AgeMinutes << " min");
        MapScene scene = SceneAround(Own);
        MapCloud cloud;
        cloud.Centre = centre;
        cloud.RadiusKm = 150; // small enough to carry no label
        cloud.MufMHz = c.MufMHz;
        cloud.AgeMinutes = c.AgeMinutes;
        scene.Clouds.push_back(cloud);
        MapPainter painter;
        painter.SetScene(scene);
        const QColor colour = MufColour(c.MufMHz);
        const double alpha = 0.42 * c.Opacity;
        const QColor expected(
            static_cast<int>(std::lround(background.red() * (1 - alpha) + colour.red() * alpha)),
            static_cast<int>(std::lround(background.green() * (1 - alpha) + colour.green() * alpha)),
            static_cast<int>(std::lround(background.blue() * (1 - alpha) + colour.blue() * alpha)));
        ExpectColour(PixelAt(Render(painter, viewport), at), expected, 2);
    }
}

TEST(MufColour, RunsFromBlueThroughGreenAndOrangeToCrimson) {
    EXPECT_EQ(MufColour(28), QColor(52, 88, 200));
    EXPECT_EQ(MufColour(10), MufColour(28));
    EXPECT_EQ(MufColour(70), QColor(44, 170, 72));
    EXPECT_EQ(MufColour(144), QColor(236, 96, 16));
    EXPECT_EQ(MufColour(200), QColor(196, 16, 80));
    EXPECT_EQ(MufColour(900), MufColour(200));
    EXPECT_EQ(MufColour(std::nan("")), MufColour(28));
    EXPECT_DOUBLE_EQ(MufScalePosition(28), 0);
    EXPECT_DOUBLE_EQ(MufScalePosition(200), 1);
    EXPECT_LT(MufScalePosition(50), MufScalePosition(144));
}

int ColourDistance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Across the line, a quarter of the way along, the pixel nearest to any band's colour is
// nearest to the colour of the path's band,
TEST(MapPainter, DrawsAPathInItsBandColour) {
    const AzimuthalProjection projection(Own);
    for (double mhz : {28.885, 40.68, 50.11, 70.2, 144.3}) {
        SCOPED_TRACE(mhz);
        MapScene scene = SceneAround(Own);
        MapPath path;
        path.Spotter = {44.0, 14.0};
        path.DX = {44.0, 24.0};
        path.Midpoint = GreatCircleArc(path.Spotter, path.DX, 2)[1];
        path.FrequencyMHz = mhz;
        scene.Paths.push_back(path);
        MapPainter painter;
        painter.SetScene(scene);
        MapViewport viewport(640, 480);
        const QImage image = Render(painter, viewport);
        const ScreenPoint on =
            viewport.ToScreen(projection.Project(GreatCircleArc(path.Spotter, path.DX, 4)[1]));
        int nearestBand = 0;
        int nearest = 1000;
        for (int dy = -2; dy <= 2; ++dy)
            for (int band : {28, 40, 50, 70, 144}) {
                const int distance = ColourDistance(PixelAt(image, {on.X, on.Y + dy}), BandColour(band));
                if (distance < nearest) {
                    nearest = distance;
                    nearestBand = band;
                }
            }
        EXPECT_EQ(nearestBand, BandOf(mhz).value());
        // and the line has moved it a good part of the way there from the sea's colour.
        EXPECT_LT(nearest, ColourDistance(map_colours::Sea, BandColour(nearestBand)) * 2 / 3);
    }
}

// When the own station moves, the land moves with the projection: nothing of the picture
// drawn for the old centre stays.
TEST(MapPainter, RedrawsTheLandWhenTheOwnStationMoves) {
    CoastData island;
    island.Land.push_back({{46, 2}, {46, 14}, {54, 14}, {54, 2}, {46, 2}}); // around JO40AA
    MapPainter painter(island);
    const MapViewport viewport(640, 480);
    painter.SetScene(SceneAround(Own));
    const ScreenPoint beside{viewport.ToScreen({0, 0}).X + 25, viewport.ToScreen({0, 0}).Y - 5};
    ExpectColour(PixelAt(Render(painter, viewport), beside), map_colours::Land, 0);
    painter.SetScene(SceneAround({20, -40})); // mid-Atlantic
    ExpectColour(PixelAt(Render(painter, viewport), beside), map_colours::Sea, 0);
    painter.SetScene(SceneAround(Own));
    ExpectColour(PixelAt(Render(painter, viewport), beside), map_colours::Land, 0);
}

TEST(MapPainter, DrawsTheCoastlineWhenTheDataIsInstalled) {
    LoadedCoast coast = LoadCoastlines();
    if (!coast.Notice.empty()) GTEST_SKIP() << coast.Notice;
    MapPainter painter(std::move(coast.Data));
    painter.SetScene(SceneAround(Own));
    MapViewport viewport(1200, 900);
    const QImage image = Render(painter, viewport);
    const AzimuthalProjection projection(Own);
    auto at = [&](LatLon p) { return viewport.ToScreen(projection.Project(p)); };
    const ScreenPoint france = at({46.6, 2.6});   // Bourges, in the middle of France
    const ScreenPoint biscay = at({46.0, -2.5});  // the Bay of Biscay
    const ScreenPoint caspian = at({42.0, 50.5}); // a lake, drawn as water
    ExpectColour(PixelAt(image, france), map_colours::Land, 0);
    ExpectColour(PixelAt(image, biscay), map_colours::Sea, 0);
    ExpectColour(PixelAt(image, caspian), map_colours::Sea, 0);
    // Between them the coast of France is drawn, darker than both.
    int coastPixels = 0;
    for (int i = 0; i <= 100; ++i) {
        const double t = i / 100.0;
        const QColor c =
            PixelAt(image, {biscay.X + (france.X - biscay.X) * t, biscay.Y + (france.Y - biscay.Y) * t});
        if (c.lightness() < map_colours::Sea.lightness() - 25) ++coastPixels;
    }
    EXPECT_GE(coastPixels, 1);
    EXPECT_LE(coastPixels, 6);
}

} // namespace
} // namespace velkaro

namespace velkaro {
namespace {

// Points the data folders at scratch folders for one test and puts them back afterwards.
class DataFolders {
public:
    DataFolders() : home_(qgetenv("XDG_DATA_HOME")), dirs_(qgetenv("XDG_DATA_DIRS")) {
        qputenv("XDG_DATA_HOME", user_.path().toUtf8());
        qputenv("XDG_DATA_DIRS", system_.path().toUtf8());
    }
    ~DataFolders() {
        qputenv("XDG_DATA_HOME", home_);
        qputenv("XDG_DATA_DIRS", dirs_);
    }
    static void Put(const QTemporaryDir& root, const char* name, const QByteArray& bytes) {
        QDir(root.path()).mkpath(CoastDataFolder);
        QFile file(root.filePath(QString("%1/%2").arg(CoastDataFolder, name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir user_;
    QTemporaryDir system_;

private:
    QByteArray home_;
    QByteArray dirs_;
};

// A file of one polyline of n points.
QByteArray PntFile(int points) {
    QByteArray bytes;
    for (int i = 0; i < points; ++i)
        for (int value : {i == 0 ? 1001 : 1, 3000 + i, 480 + i}) {
            bytes += static_cast<char>(value & 0xFF);
            bytes += static_cast<char>((value >> 8) & 0xFF);
        }
    return bytes;
}

TEST(LoadCoastlines, FindsTheFilesInTheUsersAndTheSystemsDataFolders) {
    {
        DataFolders folders;
        const LoadedCoast none = LoadCoastlines();
        EXPECT_TRUE(none.Data.Land.empty());
        EXPECT_TRUE(none.Data.Lakes.empty());
        EXPECT_EQ(none.Notice,
                  "Map without PCOAST.PNT, PISLAND.PNT, PLAKE.PNT: install marble-qt-data for the "
                  "coastlines (marble/data/mwdbii)");
    }
    {
        DataFolders folders;
        DataFolders::Put(folders.user_, "PCOAST.PNT", PntFile(3));
        DataFolders::Put(folders.system_, "PCOAST.PNT", PntFile(9)); // the user's copy comes first
        DataFolders::Put(folders.system_, "PISLAND.PNT", PntFile(2));
        DataFolders::Put(folders.system_, "PLAKE.PNT", "junk"); // no whole record: as good as missing
        const LoadedCoast some = LoadCoastlines();
        ASSERT_EQ(some.Data.Land.size(), 2U);
        EXPECT_EQ(some.Data.Land[0].size(), 3U);
        EXPECT_EQ(some.Data.Land[1].size(), 2U);
        EXPECT_EQ(some.Data.Land[0][1].Latitude, 3001 / 60.0);
        EXPECT_EQ(some.Notice,
                  "Map without PLAKE.PNT: install marble-qt-data for the coastlines (marble/data/mwdbii)");
    }
}

} // namespace
} // namespace velkaro
