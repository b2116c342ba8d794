#include "map/viewport.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace velkaro {
namespace {

TEST(MapViewport, HomeFitsThe2500KmRingInsideTheShorterSide) {
    for (const auto& [width, height] : {std::pair{1200, 900}, std::pair{500, 800}}) {
        MapViewport viewport(width, height);
        const double radiusPx = 2500 / viewport.KmPerPixel();
        EXPECT_NEAR(radiusPx, std::min(width, height) / 2.0 - MapViewport::HomeMarginPx, 1e-9);
        const ScreenPoint own = viewport.ToScreen({0, 0});
        EXPECT_DOUBLE_EQ(own.X, width / 2.0);
        EXPECT_DOUBLE_EQ(own.Y, height / 2.0);
        const ScreenPoint east = viewport.ToScreen({2500, 0});
        EXPECT_NEAR(east.X - own.X, radiusPx, 1e-9);
        const ScreenPoint north = viewport.ToScreen({0, 2500});
        EXPECT_NEAR(own.Y - north.Y, radiusPx, 1e-9); // north is up
    }
}

TEST(MapViewport, ZoomKeepsThePointUnderTheAnchor) {
    MapViewport viewport(1200, 900);
    const ScreenPoint anchor{250, 640};
    const PlanePoint under = viewport.ToPlane(anchor);
    const double before = viewport.KmPerPixel();
    viewport.ZoomBy(1.25, anchor);
    EXPECT_NEAR(viewport.KmPerPixel(), before / 1.25, 1e-12);
    const ScreenPoint after = viewport.ToScreen(under);
    EXPECT_NEAR(after.X, anchor.X, 1e-9);
    EXPECT_NEAR(after.Y, anchor.Y, 1e-9);
}

TEST(MapViewport, ZoomAndPanStayWithinTheirLimits) {
    MapViewport viewport(1200, 900);
    viewport.ZoomBy(1e9, {600, 450});
    EXPECT_EQ(viewport.KmPerPixel(), MapViewport::MinKmPerPixel);
    viewport.ZoomBy(1e-9, {600, 450});
    EXPECT_EQ(viewport.KmPerPixel(), MapViewport::MaxKmPerPixel);
    for (double factor : {0.0, -2.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        viewport.ZoomBy(factor, {10, 10});
        EXPECT_EQ(viewport.KmPerPixel(), MapViewport::MaxKmPerPixel);
    }

    // However far it is dragged, the middle of the view stays on the map's disc.
    viewport.PanByPixels(-1e6, 3e5);
    EXPECT_NEAR(std::hypot(viewport.Pan().EastKm, viewport.Pan().NorthKm), MapRimKm, 1e-6);
    EXPECT_GT(viewport.Pan().EastKm, 0); // dragged left: the view moved east
    EXPECT_GT(viewport.Pan().NorthKm, 0);

    viewport.SetView(1e-3, {1e9, 0});
    EXPECT_EQ(viewport.KmPerPixel(), MapViewport::MinKmPerPixel);
    EXPECT_NEAR(viewport.Pan().EastKm, MapRimKm, 1e-6);

    viewport.Home();
    EXPECT_EQ(viewport.Pan().EastKm, 0);
    EXPECT_EQ(viewport.Pan().NorthKm, 0);
}

TEST(MapViewport, ATinyViewCountsAsOnePixel) {
    MapViewport viewport(0, -5);
    EXPECT_EQ(viewport.WidthPx(), 1);
    EXPECT_EQ(viewport.HeightPx(), 1);
    EXPECT_GE(viewport.KmPerPixel(), MapViewport::MinKmPerPixel);
    EXPECT_LE(viewport.KmPerPixel(), MapViewport::MaxKmPerPixel);
}

} // namespace
} // namespace velkaro
