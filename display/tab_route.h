#pragma once

#include <array>
#include <string_view>

#include "analysis/spot.h"

namespace velkaro {

inline constexpr int TabCount = 4;
inline constexpr std::array<std::string_view, TabCount> TabCaptions = {"All", "VHF", "2m", "Es"};

// Which of the four tabs a spot's text goes to; tab 0 always.
using TabSet = std::array<bool, TabCount>;

// All: every spot. VHF: 30 to 300 MHz. 2m: 144 to 148 MHz (both ends included).
// Es: Mode "ES".
TabSet TabRoute(const Spot& spot);

} // namespace velkaro
