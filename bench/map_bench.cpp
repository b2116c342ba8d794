// Repaint of the map against one frame at 60 Hz (16 ms): the bare coastline and grid, and a
// busy opening of 2,000 paths and 50 clouds, at 1200 × 900 offscreen. "repaint" keeps the base
// picture (a new spot, a hover, a selection), "dragged" moves the view 4 px a frame, "redrawn"
// draws the base picture anew every frame. Also what a zoom step and a move of the own station
// cost before their first frame.
//
//   map_bench [--picture FILE.png]   (the busy frame, to look at)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "analysis/es_path.h"
#include "map/coastline_files.h"
#include "map/map_painter.h"
#include "map/scene_geometry.h"

namespace {

using namespace velkaro;
using Clock = std::chrono::steady_clock;

constexpr int WidthPx = 1200;
constexpr int HeightPx = 900;
constexpr double FrameBudgetMs = 16.0;
constexpr int Frames = 60;

// Paths whose midpoints gather under a dozen clouds over Europe, stations 600 to 2,300 km
// apart; a few double hops; clouds of every MUF on the scale.
MapScene BusyScene(int paths, int clouds) {
    std::mt19937 random(16);
    std::uniform_real_distribution<double> unit(0, 1);
    MapScene scene;
    scene.OwnLocator = "JO40AA";
    scene.OwnStation = LocatorToLatLon("JO40AA").Centre;
    const LatLon centres[] = {{46, 13}, {42, 1},  {44, 22}, {48, -4}, {40, 15}, {52, 20},
                              {38, 5},  {45, 30}, {55, 10}, {41, -8}, {36, 24}, {50, 35}};
    const int frequencies[] = {28, 50, 50, 50, 70, 144};
    for (int i = 0; i < paths; ++i) {
        const LatLon mid = centres[i % std::size(centres)];
        const LatLon m{mid.Latitude + (unit(random) - 0.5) * 3, mid.Longitude + (unit(random) - 0.5) * 4};
        const double bearing = unit(random) * 360;
        const double half = 300 + unit(random) * 850 + (i % 40 == 0 ? 700 : 0);
        MapPath path;
        path.SpotterCall = "DL" + std::to_string(i);
        path.DXCall = "EA" + std::to_string(i);
        path.Spotter = PointAtDistance(m, bearing, half);
        path.DX = PointAtDistance(m, bearing + 180, half);
        path.Midpoint = m;
        path.FrequencyMHz = frequencies[i % std::size(frequencies)] + 0.1;
        path.DoubleHop = 2 * half > 2350;
        scene.Paths.push_back(path);
    }
    for (int i = 0; i < clouds; ++i) {
        const LatLon c = centres[i % std::size(centres)];
        MapCloud cloud;
        cloud.Id = i;
        cloud.Centre = {c.Latitude + (unit(random) - 0.5) * 2, c.Longitude + (unit(random) - 0.5) * 2};
        cloud.Locator = GridLocator(cloud.Centre).substr(0, 4);
        cloud.RadiusKm = 60 + unit(random) * 240;
        cloud.MufMHz = 28 + unit(random) * 172;
        cloud.AgeMinutes = unit(random) * 15;
        scene.Clouds.push_back(cloud);
    }
    scene.Selected = {MapItemKind::Cloud, 0};
    return scene;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Figures {
    double MedianMs;
    double WorstMs;
};

// Frame i is painted in the view that change(i) gives; the first frame, which builds what the
// view needs, is not counted.
Figures TimeFrames(MapPainter& painter, const std::function<MapViewport(int)>& change, QImage& image) {
    std::vector<double> times;
    for (int i = 0; i < Frames + 1; ++i) {
        const MapViewport viewport = change(i);
        const auto start = Clock::now();
        QPainter qp(&image);
        painter.Paint(qp, viewport);
        qp.end();
        if (i > 0) times.push_back(Ms(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

double TimeOnce(const std::function<void()>& step) {
    const auto start = Clock::now();
    step();
    return Ms(Clock::now() - start);
}

void Report(const char* what, Figures f) {
    std::printf("%-40s median %6.2f ms  worst %6.2f ms  (limit %.0f ms: %s)\n", what, f.MedianMs, f.WorstMs,
                FrameBudgetMs, f.MedianMs <= FrameBudgetMs ? "within" : "OVER");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const char* picture = argc == 3 && std::strcmp(argv[1], "--picture") == 0 ? argv[2] : nullptr;

    LoadedCoast coast = LoadCoastlines();
    if (!coast.Notice.empty()) std::printf("note: %s\n", coast.Notice.c_str());
    std::size_t points = 0;
    for (const GeoPolyline& line : coast.Data.Land)
        points += line.size();
    std::printf("coastline: %zu lines, %zu points; frame %d x %d, %d frames each\n", coast.Data.Land.size(),
                points, WidthPx, HeightPx, Frames);

    QImage image(WidthPx, HeightPx, QImage::Format_ARGB32_Premultiplied);
    const MapViewport home(WidthPx, HeightPx);
    auto still = [&](int) { return home; };
    // Every other frame 600 px off, beyond the base picture's margin: each frame redraws it,
    // as the first frame after a zoom step or at the end of a long drag does.
    auto jumping = [&](int i) {
        MapViewport v = home;
        v.PanByPixels(i % 2 ? 600 : 0, 0);
        return v;
    };
    // A drag of 4 px a frame, which now and then crosses the margin.
    auto dragging = [&](int i) {
        MapViewport v = home;
        v.PanByPixels(4.0 * i, 2.0 * i);
        return v;
    };

    MapPainter bare(coast.Data);
    MapScene empty;
    empty.OwnLocator = "JO40AA";
    empty.OwnStation = LocatorToLatLon("JO40AA").Centre;
    const double reprojectMs = TimeOnce([&] { bare.SetScene(empty); });
    Report("bare coastline and grid, redrawn", TimeFrames(bare, jumping, image));
    Report("bare coastline and grid, repaint", TimeFrames(bare, still, image));

    MapPainter busy(coast.Data);
    busy.SetScene(BusyScene(10, 1));
    const double sceneMs = TimeOnce([&] { busy.SetScene(BusyScene(2000, 50)); });
    Report("2,000 paths, 50 clouds: repaint", TimeFrames(busy, still, image));
    if (picture) image.save(picture, "PNG");
    Report("2,000 paths, 50 clouds: dragged", TimeFrames(busy, dragging, image));
    Report("2,000 paths, 50 clouds: base redrawn", TimeFrames(busy, jumping, image));

    MapViewport close = home;
    close.ZoomBy(home.KmPerPixel() / MapViewport::MinKmPerPixel, {WidthPx / 2.0, HeightPx / 2.0});
    close.PanByPixels(-300, 300);
    Report("2,000 paths, 50 clouds: closest zoom", TimeFrames(
                                                       busy, [&](int) { return close; }, image));
    MapViewport wide = home;
    wide.ZoomBy(1e-6, {WidthPx / 2.0, HeightPx / 2.0});
    Report("2,000 paths, 50 clouds: whole Earth", TimeFrames(
                                                      busy, [&](int) { return wide; }, image));

    MapViewport step = home;
    step.ZoomBy(1.25, {WidthPx / 2.0, HeightPx / 2.0});
    const double zoomMs = TimeOnce([&] {
        QPainter qp(&image);
        busy.Paint(qp, step);
    });
    std::printf("first frame after a zoom step (pixel paths rebuilt): %.2f ms\n", zoomMs);
    std::printf("own station moved (coastline and grid reprojected): %.2f ms\n", reprojectMs);
    std::printf("scene of 2,000 paths and 50 clouds projected: %.2f ms\n", sceneMs);
    return 0;
}
