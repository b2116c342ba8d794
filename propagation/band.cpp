#include "propagation/band.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace velkaro {

namespace {

struct BandEdges {
    int BandMHz;
    double LowMHz;
    double HighMHz;
};

// The widest allocations of the IARU regions; 40 MHz is the 8 m band some countries have.
constexpr std::array<BandEdges, 5> Bands = {{
    {28, 28.0, 29.7},
    {40, 40.0, 41.0},
    {50, 50.0, 54.0},
    {70, 69.9, 70.5},
    {144, 144.0, 148.0},
}};

} // namespace

std::optional<int> BandOf(double frequencyMHz) {
    for (const BandEdges& band : Bands)
        if (frequencyMHz >= band.LowMHz && frequencyMHz <= band.HighMHz) return band.BandMHz;
    return std::nullopt;
}

std::optional<std::vector<int>> ParseAlertBands(std::string_view text) {
    std::vector<int> bands;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        int band = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), band);
        if (item.empty() || error != std::errc() || end != item.data() + item.size() || BandOf(band) != band)
            return std::nullopt;
        bands.push_back(band);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    std::sort(bands.begin(), bands.end());
    bands.erase(std::unique(bands.begin(), bands.end()), bands.end());
    return bands;
}

std::string AlertBandsText(const std::vector<int>& bandsMHz) {
    std::string text;
    for (const int band : bandsMHz)
        text += (text.empty() ? "" : ",") + std::to_string(band);
    return text;
}

} // namespace velkaro
