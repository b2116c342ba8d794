#include "propagation/band.h"

#include <array>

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

} // namespace velkaro
