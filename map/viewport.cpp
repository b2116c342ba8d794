#include "map/viewport.h"

#include <algorithm>
#include <cmath>

namespace velkaro {

MapViewport::MapViewport(int widthPx, int heightPx)
    : widthPx_(std::max(widthPx, 1)), heightPx_(std::max(heightPx, 1)) {
    Home();
}

void MapViewport::Home() {
    const double radiusPx = std::max(std::min(widthPx_, heightPx_) / 2.0 - HomeMarginPx, 1.0);
    SetView(HomeRadiusKm / radiusPx, {0, 0});
}

void MapViewport::Resize(int widthPx, int heightPx) {
    widthPx_ = std::max(widthPx, 1);
    heightPx_ = std::max(heightPx, 1);
}

void MapViewport::ZoomBy(double factor, ScreenPoint anchor) {
    if (!(factor > 0) || !std::isfinite(factor)) return;
    const PlanePoint under = ToPlane(anchor);
    const double kmPerPixel = std::clamp(kmPerPixel_ / factor, MinKmPerPixel, MaxKmPerPixel);
    // Put the anchored point back under the anchor at the new scale.
    const double dx = anchor.X - widthPx_ / 2.0;
    const double dy = anchor.Y - heightPx_ / 2.0;
    SetView(kmPerPixel, {under.EastKm - dx * kmPerPixel, under.NorthKm + dy * kmPerPixel});
}

void MapViewport::PanByPixels(double dxPx, double dyPx) {
    SetView(kmPerPixel_, {pan_.EastKm - dxPx * kmPerPixel_, pan_.NorthKm + dyPx * kmPerPixel_});
}

void MapViewport::SetView(double kmPerPixel, PlanePoint pan) {
    if (std::isfinite(kmPerPixel)) kmPerPixel_ = std::clamp(kmPerPixel, MinKmPerPixel, MaxKmPerPixel);
    if (!std::isfinite(pan.EastKm) || !std::isfinite(pan.NorthKm)) return;
    const double distance = std::hypot(pan.EastKm, pan.NorthKm);
    if (distance > MapRimKm) pan = {pan.EastKm * MapRimKm / distance, pan.NorthKm * MapRimKm / distance};
    pan_ = pan;
}

ScreenPoint MapViewport::ToScreen(PlanePoint point) const {
    return {widthPx_ / 2.0 + (point.EastKm - pan_.EastKm) / kmPerPixel_,
            heightPx_ / 2.0 - (point.NorthKm - pan_.NorthKm) / kmPerPixel_};
}

PlanePoint MapViewport::ToPlane(ScreenPoint point) const {
    return {pan_.EastKm + (point.X - widthPx_ / 2.0) * kmPerPixel_,
            pan_.NorthKm - (point.Y - heightPx_ / 2.0) * kmPerPixel_};
}

} // namespace velkaro
