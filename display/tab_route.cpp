/*
 * Derives the tabs from frequency and mode; 145 MHz in mode ES reaches all four.
 */
#include "display/tab_route.h"

namespace velkaro {

TabSet TabRoute(const Spot& spot) {
    const float f = spot.FrequencyMHz;
    return {true, f >= 30 && f <= 300, f >= 144 && f <= 148, spot.Mode == "ES"};
}

} // namespace velkaro
