#include "propagation/es_candidate.h"

#include <cstdlib>

#include "propagation/obliquity.h"

namespace velkaro {

namespace {

// Square columns count 0..179 eastwards from 180° W, rows 0..179 northwards from the South Pole.
int SquareColumn(std::string_view locator) {
    return (locator[0] - 'A') * 10 + (locator[2] - '0');
}
int SquareRow(std::string_view locator) {
    return (locator[1] - 'A') * 10 + (locator[3] - '0');
}

} // namespace

bool SameOrNeighbouringSquare(std::string_view locator1, std::string_view locator2) {
    const int columns = std::abs(SquareColumn(locator1) - SquareColumn(locator2));
    const int rows = std::abs(SquareRow(locator1) - SquareRow(locator2));
    return (columns <= 1 || columns == 179) && rows <= 1; // columns wrap at 180°
}

PathKind ClassifyPath(const Path& path) {
    if (path.Mode == "MS" || path.Mode == "TR" || path.Mode == "EME" || path.Mode == "SAT")
        return PathKind::NotEs;
    if (SameOrNeighbouringSquare(path.Locator1, path.Locator2)) return PathKind::NotEs;
    const bool tagged = path.Mode == "ES";
    if (path.LengthKm > MaxOneHopKm())
        return tagged || path.BandMHz >= 50 ? PathKind::DoubleHop : PathKind::NotEs;
    if (tagged) return PathKind::EsCandidate;
    if (path.BandMHz < 50 || path.LengthKm < MinUntaggedEsKm) return PathKind::NotEs;
    return path.BandMHz == 144 ? PathKind::NeedsCorroboration : PathKind::EsCandidate;
}

} // namespace velkaro
