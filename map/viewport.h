#pragma once

#include "map/projection.h"

// The window onto the projection plane: how many km one pixel covers and which plane point lies
// at the middle of the view. Screen x grows to the right (east), y downwards (south).
namespace velkaro {

struct ScreenPoint {
    double X;
    double Y;
};

class MapViewport {
public:
    // Closest zoom: a sub-square (5 × 2.5 arc minutes) spans several pixels. Widest: the whole
    // Earth, 40,000 km across, fits in about 400 pixels.
    static constexpr double MinKmPerPixel = 0.5;
    static constexpr double MaxKmPerPixel = 100.0;
    static constexpr double HomeRadiusKm = 2500.0;
    static constexpr double HomeMarginPx = 24.0; // room for the outer ring's label

    // Starts at home.
    MapViewport(int widthPx, int heightPx);

    int WidthPx() const { return widthPx_; }
    int HeightPx() const { return heightPx_; }
    double KmPerPixel() const { return kmPerPixel_; }
    PlanePoint Pan() const { return pan_; } // the plane point at the middle of the view

    // The own station in the middle and the HomeRadiusKm ring just inside the shorter side.
    void Home();
    // Keeps zoom and pan; a view of under one pixel counts as one.
    void Resize(int widthPx, int heightPx);

    // A factor above 1 zooms in. The plane point under the anchor stays under it unless the zoom
    // limits or the pan limit cut the step short.
    void ZoomBy(double factor, ScreenPoint anchor);
    // The map follows the pointer: dragging right moves the plane point in the middle west.
    void PanByPixels(double dxPx, double dyPx);
    // Clamped like every other change: zoom within its limits, the middle on the map disc.
    void SetView(double kmPerPixel, PlanePoint pan);

    ScreenPoint ToScreen(PlanePoint point) const;
    PlanePoint ToPlane(ScreenPoint point) const;

private:
    int widthPx_;
    int heightPx_;
    double kmPerPixel_ = 1;
    PlanePoint pan_{0, 0};
};

} // namespace velkaro
