#include "map/projection.h"

#include <cmath>

#include <gtest/gtest.h>

#include "analysis/geometry.h"
#include "map/scene_geometry.h"
#include "map/viewport.h"

namespace velkaro {
namespace {

const LatLon Own = LocatorToLatLon("JO40AA").Centre;

double Rim(PlanePoint p) {
    return std::hypot(p.EastKm, p.NorthKm);
}

double LongitudeGap(double a, double b) {
    return std::abs(std::remainder(a - b, 360.0));
}

TEST(AzimuthalProjection, PutsTheOwnStationAtTheCentre) {
    const AzimuthalProjection projection(Own);
    const PlanePoint p = projection.Project(Own);
    EXPECT_EQ(p.EastKm, 0.0);
    EXPECT_EQ(p.NorthKm, 0.0);
    const auto back = projection.Unproject({0, 0});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Latitude, Own.Latitude);
    EXPECT_EQ(back->Longitude, Own.Longitude);
}

TEST(AzimuthalProjection, APoint1000KmDueEastLiesOnTheRingAt90Degrees) {
    const AzimuthalProjection projection(Own);
    const PlanePoint p = projection.Project(PointAtDistance(Own, 90, 1000));
    EXPECT_NEAR(Rim(p), 1000.0, 1e-6);
    EXPECT_NEAR(std::atan2(p.EastKm, p.NorthKm) * DegPerRad, 90.0, 1e-9);
    EXPECT_NEAR(p.NorthKm, 0.0, 1e-6);
}

// Distances are true and directions are the initial bearings, as the analysis computes them.
TEST(AzimuthalProjection, DistanceAndDirectionAreThoseOfTheGreatCircle) {
    const AzimuthalProjection projection(Own);
    for (const char* locator :
         {"IM78AB", "JN58KH", "KP20LE", "IO91VL", "FN20XR", "PM95VQ", "QF56OD", "RB32ID"}) {
        SCOPED_TRACE(locator);
        const LatLon point = LocatorToLatLon(locator).Centre;
        const PlanePoint p = projection.Project(point);
        EXPECT_NEAR(Rim(p), CentralAngle(Own, point) * EarthRadiusKm, 1e-3);
        const double bearing = std::atan2(p.EastKm, p.NorthKm) * DegPerRad;
        EXPECT_NEAR(std::remainder(bearing - InitialBearing(Own, point), 360.0), 0.0, 1e-6);
        EXPECT_NEAR(projection.DistanceKm(point), Rim(p), 1e-9);
    }
}

TEST(AzimuthalProjection, TheAntipodeLiesDueNorthOnTheRimAndEveryRimPointIsIt) {
    const AzimuthalProjection projection(Own);
    const LatLon antipode{-Own.Latitude, Own.Longitude - 180};
    const PlanePoint p = projection.Project(antipode);
    EXPECT_NEAR(p.EastKm, 0.0, 1e-6);
    EXPECT_NEAR(p.NorthKm, MapRimKm, 1e-6);
    EXPECT_NEAR(projection.DistanceKm(antipode), MapRimKm, 1e-6);
    for (double bearing : {0.0, 45.0, 135.0, 200.0, 300.0}) {
        SCOPED_TRACE(bearing);
        const auto back = projection.Unproject(
            {MapRimKm * std::sin(bearing * RadPerDeg), MapRimKm * std::cos(bearing * RadPerDeg)});
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->Latitude, antipode.Latitude, 1e-6);
        EXPECT_NEAR(LongitudeGap(back->Longitude, antipode.Longitude), 0.0, 1e-6);
    }
    EXPECT_FALSE(projection.Unproject({0, MapRimKm + 1}));
    EXPECT_FALSE(projection.Unproject({-15000, -15000}));
    // Next to the antipode the direction is still the bearing's.
    const PlanePoint near = projection.Project({antipode.Latitude, antipode.Longitude + 0.5});
    EXPECT_LT(Rim(near), MapRimKm);
    EXPECT_GT(Rim(near), MapRimKm - 60);
}

// lat/lon -> plane -> screen -> plane -> lat/lon, through a zoomed and panned view.
TEST(AzimuthalProjection, ScreenAndLatLonRoundTrip) {
    const struct {
        LatLon Centre;
        LatLon Point;
    } cases[] = {
        {Own, Own},
        {Own, {48.3125, 10.875}},
        {Own, {-33.9, 18.4}},
        {Own, {64.1, -21.9}},
        {Own, {-49.9, -171.0}},          // 1.1° from the antipode
        {{65.0, 175.0}, {66.0, -170.0}}, // across the date line
        {{-10.0, -179.5}, {10.0, 179.5}},
        {{0.0, 0.0}, {89.9, 45.0}}, // near the pole
        {{89.0, 20.0}, {-60.0, -100.0}},
    };
    MapViewport viewport(1200, 900);
    viewport.ZoomBy(3.7, {200, 700});
    viewport.PanByPixels(-130, 45);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Centre.Latitude << "," << c.Centre.Longitude << " -> "
                                        << c.Point.Latitude << "," << c.Point.Longitude);
        const AzimuthalProjection projection(c.Centre);
        const ScreenPoint screen = viewport.ToScreen(projection.Project(c.Point));
        const auto back = projection.Unproject(viewport.ToPlane(screen));
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->Latitude, c.Point.Latitude, 1e-7);
        EXPECT_NEAR(LongitudeGap(back->Longitude, c.Point.Longitude), 0.0, 1e-7);
        EXPECT_GE(back->Longitude, -180.0);
        EXPECT_LT(back->Longitude, 180.0);
    }
    // And from the screen: every point of the view that lies on the map comes back to itself.
    const AzimuthalProjection projection(Own);
    for (const ScreenPoint s :
         {ScreenPoint{0, 0}, ScreenPoint{600, 450}, ScreenPoint{1199, 3}, ScreenPoint{17, 880}}) {
        SCOPED_TRACE(testing::Message() << s.X << "," << s.Y);
        const auto point = projection.Unproject(viewport.ToPlane(s));
        ASSERT_TRUE(point);
        const ScreenPoint again = viewport.ToScreen(projection.Project(*point));
        EXPECT_NEAR(again.X, s.X, 1e-6);
        EXPECT_NEAR(again.Y, s.Y, 1e-6);
    }
}

TEST(AzimuthalProjection, BearingsRunFromZeroToBelow360) {
    const AzimuthalProjection projection({0, 0});
    EXPECT_NEAR(projection.BearingDeg({10, 0}), 0.0, 1e-12);
    EXPECT_NEAR(projection.BearingDeg({0, 10}), 90.0, 1e-12);
    EXPECT_NEAR(projection.BearingDeg({-10, 0}), 180.0, 1e-12);
    EXPECT_NEAR(projection.BearingDeg({0, -10}), 270.0, 1e-12);
    EXPECT_LT(projection.BearingDeg({10, -1e-15}), 360.0);
}

} // namespace
} // namespace velkaro
