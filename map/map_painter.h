#pragma once

#include <string>
#include <vector>

#include <QImage>
#include <QPainterPath>
#include <QRectF>

#include "map/coastline_files.h"
#include "map/map_scene.h"
#include "map/scene_geometry.h"
#include "map/viewport.h"

class QPainter;

namespace velkaro {

// Responsible for drawing a MapScene with QPainter on any paint device: the globe around the
// own station with coastlines, the Maidenhead grid, range rings, clouds, paths, the beam and the
// legend. The coastline and the grid are projected once per centre and turned into pixel paths
// once per zoom. What does not depend on the scene (sea, land, grid, rings) is drawn into a base
// picture a margin larger than the view, so a new spot, a hover or a short drag only copies it.
class MapPainter {
public:
    // Without coast data the map shows the grid alone, and the notice (one line) in its corner.
    explicit MapPainter(CoastData coast = {}, std::string notice = {});

    void SetScene(MapScene scene);
    const MapScene& Scene() const { return scene_; }
    const SceneGeometry& Geometry() const { return geometry_; }
    void Select(MapItem item) { scene_.Selected = item; }

    void Paint(QPainter& painter, const MapViewport& viewport);

    MapItem ItemAt(const MapViewport& viewport, ScreenPoint point) const;

private:
    // A stretch of a line in pixel coordinates (plane km / km per pixel, y down), with its
    // bounds so that stretches outside the view are skipped.
    struct Piece {
        QPainterPath Path;
        QRectF Bounds;
    };
    struct PlaneLayers {
        std::vector<PlaneLine> Land;
        std::vector<PlaneLine> Lakes;
        std::vector<PlaneLine> Fields;
        std::vector<PlaneLine> Squares; // built when first needed
        bool SquaresProjected = false;
    };
    struct PixelLayers {
        double KmPerPixel = -1;
        std::vector<Piece> LandFill;
        std::vector<Piece> LakeFill;
        std::vector<Piece> Coast;
        std::vector<Piece> Fields;
        std::vector<Piece> Squares;
        bool SquaresBuilt = false;
    };

    // The base picture: drawn for one view, valid while the pan stays within its margin.
    struct Base {
        QImage Picture;
        double KmPerPixel = -1;
        int WidthPx = 0;
        int HeightPx = 0;
        qreal PixelRatio = 0;
        QPointF Origin; // where the own station lay in the view it was drawn for
    };

    void Reproject();
    void PreparePixels(double kmPerPixel);
    void PrepareBase(const MapViewport& viewport, qreal pixelRatio);
    void PaintBackground(QPainter& painter, const MapViewport& viewport, const QRectF& view);
    void PaintGrid(QPainter& painter, const MapViewport& viewport, const QRectF& view, double marginPx);
    void PaintRings(QPainter& painter, const MapViewport& viewport);
    void PaintClouds(QPainter& painter, const MapViewport& viewport);
    void PaintCloudLabels(QPainter& painter, const MapViewport& viewport);
    void PaintPaths(QPainter& painter, const MapViewport& viewport);
    void PaintBeam(QPainter& painter, const MapViewport& viewport);
    void PaintOwnStation(QPainter& painter, const MapViewport& viewport);
    void PaintPanels(QPainter& painter, const MapViewport& viewport);

    CoastData coast_;
    std::string notice_;
    MapScene scene_;
    AzimuthalProjection projection_;
    SceneGeometry geometry_;
    PlaneLayers plane_;
    PixelLayers pixels_;
    Base base_;
    QImage dotCache_[6]; // a midpoint's dot per band colour, drawn once
};

} // namespace velkaro
