#pragma once

#include <QWidget>

#include "map/coastline_files.h"
#include "map/map_painter.h"
#include "map/map_scene.h"
#include "map/viewport.h"

class QLabel;
class QTreeWidget;

namespace velkaro {

// Responsible for the map itself: paints the scene, zooms with the wheel and + / -, pans by
// dragging and with the arrow keys, goes home with the Home key (or H), shows tooltips and
// turns a click into a selection.
class MapCanvas : public QWidget {
    Q_OBJECT
public:
    explicit MapCanvas(LoadedCoast coast, QWidget* parent = nullptr);

    void SetScene(MapScene scene);
    const MapScene& Scene() const { return painter_.Scene(); }
    MapItem Selection() const { return painter_.Scene().Selected; }
    void Select(MapItem item);

    const MapViewport& Viewport() const { return viewport_; }
    void Home();
    // The hover text at a point of the widget; empty where nothing lies.
    QString ToolTipAt(QPoint point) const;

    QSize sizeHint() const override { return {900, 700}; }

signals:
    // Emitted when a click selects an item, or clears the selection (a click on nothing).
    void selectionChanged(velkaro::MapItem item);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ZoomAt(double factor, QPointF anchor);

    MapPainter painter_;
    MapViewport viewport_;
    bool sized_ = false;
    bool pressed_ = false;
    bool dragging_ = false;
    QPointF pressAt_;
    QPointF lastAt_;
};

// The Map tab: the map and, beside it, the figures and the spots of the selected item.
class MapView : public QWidget {
    Q_OBJECT
public:
    // The coastline files are looked up in the data folders unless given.
    explicit MapView(QWidget* parent = nullptr);
    explicit MapView(LoadedCoast coast, QWidget* parent = nullptr);

    // The selection stays when the new scene still has it: a cloud of the same id, a path at
    // the same place.
    void SetScene(MapScene scene);
    const MapScene& Scene() const { return canvas_->Scene(); }
    // Selects an item as a click on it would (nothing for an item the scene lacks), without
    // the signal: for the program, e.g. when an alert is clicked.
    void Select(MapItem item);

    MapCanvas* Canvas() const { return canvas_; }
    // Modest: beside the spot tabs the map takes the room they choose.
    QSize sizeHint() const override { return {640, 480}; }
    QTreeWidget* SpotList() const { return spotList_; }
    QLabel* Details() const { return details_; }

signals:
    // Emitted when the user selects an item on the map, or clears the selection.
    void selectionChanged(velkaro::MapItem item);

private:
    void ShowSelection();

    MapCanvas* canvas_;
    QLabel* details_;
    QTreeWidget* spotList_;
};

} // namespace velkaro
