#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro {

// The amateur bands from 28 to 148 MHz on which sporadic-E is worked, each named by its lower
// edge in whole MHz: 28, 40, 50, 70 and 144. Nothing for a frequency outside them.
std::optional<int> BandOf(double frequencyMHz);

// "50,144": bands of the list above, each once, ascending. Nothing for an empty list or
// another number.
std::optional<std::vector<int>> ParseAlertBands(std::string_view text);
// The same list written back: "50,70,144".
std::string AlertBandsText(const std::vector<int>& bandsMHz);

} // namespace velkaro
