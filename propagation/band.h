#pragma once

#include <optional>

namespace velkaro {

// The amateur bands from 28 to 148 MHz on which sporadic-E is worked, each named by its lower
// edge in whole MHz: 28, 40, 50, 70 and 144. Nothing for a frequency outside them.
std::optional<int> BandOf(double frequencyMHz);

} // namespace velkaro
