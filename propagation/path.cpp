#include "propagation/path.h"

#include "analysis/locator.h"
#include "propagation/band.h"
#include "propagation/earth.h"
#include "propagation/obliquity.h"

namespace velkaro {

namespace {

// A locator as the analysis leaves it: six characters (sub-square letters up to Z are read by
// the same formula), or a square followed by "??".
bool IsUsableLocator(const std::string& locator) {
    if (locator.size() != 6) return false;
    if (locator.ends_with("??")) return !IsLocatorInvalid(locator.substr(0, 4));
    return locator[0] >= 'A' && locator[0] <= 'R' && locator[1] >= 'A' && locator[1] <= 'R' &&
           locator[2] >= '0' && locator[2] <= '9' && locator[3] >= '0' && locator[3] <= '9' &&
           locator[4] >= 'A' && locator[4] <= 'Z' && locator[5] >= 'A' && locator[5] <= 'Z';
}

} // namespace

std::optional<Path> MakePath(const EngineSpot& spot) {
    const std::optional<int> band = BandOf(spot.FrequencyMHz);
    if (!band || !IsUsableLocator(spot.Locator1) || !IsUsableLocator(spot.Locator2)) return std::nullopt;
    Path path;
    path.Call1 = spot.Spotter;
    path.Call2 = spot.DXCall;
    path.BandMHz = *band;
    const LocatorPosition end1 = LocatorToLatLon(spot.Locator1);
    const LocatorPosition end2 = LocatorToLatLon(spot.Locator2);
    path.Locator1 = end1.Locator;
    path.Locator2 = end2.Locator;
    path.End1 = end1.Centre;
    path.End2 = end2.Centre;
    path.Midpoint = GreatCircleMidpoint(path.End1, path.End2);
    path.Midpoint.Longitude = WrapLongitude(path.Midpoint.Longitude);
    path.LengthKm = DistanceKm(path.End1, path.End2);
    SetFrequency(path, spot.FrequencyMHz);
    path.Mode = spot.Mode;
    path.Spotters = {spot.Spotter};
    path.FirstSeen = spot.ArrivalTime;
    path.LastSeen = spot.ArrivalTime;
    return path;
}

void SetFrequency(Path& path, double frequencyMHz) {
    path.FrequencyMHz = frequencyMHz;
    path.FoEsBoundMHz = FoEsLowerBoundMHz(frequencyMHz, path.LengthKm);
}

std::string DuplicateKey(const Path& path) {
    const bool ordered = path.Call1 <= path.Call2;
    return (ordered ? path.Call1 : path.Call2) + ' ' + (ordered ? path.Call2 : path.Call1) + ' ' +
           std::to_string(path.BandMHz);
}

} // namespace velkaro
