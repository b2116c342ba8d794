/*
 * A table of frequencies and modes fixes which of the four tabs a spot is routed to, with values
 * on and just outside the band edges.
 */
#include "display/tab_route.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

TEST(TabRoute, RoutesByFrequencyBandsAndTheEsMode) {
    // Both edges belong to a band: 30 to 300 MHz for the second tab, 144 to 148 MHz for the third.
    // The fourth follows the mode alone and accepts ES but not es.
    const struct {
        float FrequencyMHz;
        const char* Mode;
        TabSet Tabs;
    } cases[] = {
        {29.999F, "??", {true, false, false, false}},
        {30.0F, "??", {true, true, false, false}},
        {300.0F, "MS", {true, true, false, false}},
        {300.001F, "??", {true, false, false, false}},
        {143.999F, "??", {true, true, false, false}},
        {144.0F, "??", {true, true, true, false}},
        {148.0F, "ES", {true, true, true, true}},
        {148.001F, "ES", {true, true, false, true}},
        {0.0F, "ES", {true, false, false, true}},
        {28.5F, "ES", {true, false, false, true}},
        {50.1F, "es", {true, true, false, false}},
    };
    for (const auto& c : cases) {
        Spot spot;
        spot.FrequencyMHz = c.FrequencyMHz;
        spot.Mode = c.Mode;
        EXPECT_EQ(TabRoute(spot), c.Tabs) << c.FrequencyMHz << " " << c.Mode;
    }
}

} // namespace
} // namespace velkaro
