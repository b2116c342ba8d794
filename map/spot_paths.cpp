#include "map/spot_paths.h"

#include "analysis/es_path.h"

namespace velkaro {

namespace {

bool RulesOutEs(std::string_view mode) {
    return mode == "MS" || mode == "TR" || mode == "EME" || mode == "SAT";
}

} // namespace

std::optional<MapPath> MapPathOf(const Spot& spot, std::string_view ownLocator) {
    if (spot.Locator1.empty() || spot.Locator2.empty() || RulesOutEs(spot.Mode)) return std::nullopt;
    if (!(spot.FrequencyMHz >= 28.0F && spot.FrequencyMHz <= 148.0F)) return std::nullopt;
    const std::optional<EsPath> es =
        ComputeEsPath(spot.Locator1, spot.Locator2, spot.FrequencyMHz, ownLocator);
    if (!es) return std::nullopt;
    MapPath path;
    path.SpotterCall = spot.Spotter;
    if (path.SpotterCall.ends_with(':')) path.SpotterCall.pop_back();
    path.DXCall = spot.DXCall;
    path.SpotterLocator = es->Locator1;
    path.DXLocator = es->Locator2;
    path.Spotter = LocatorToLatLon(es->Locator1).Centre;
    path.DX = LocatorToLatLon(es->Locator2).Centre;
    path.Midpoint = es->Midpoint;
    path.MidLocator = es->MidLocator;
    path.FrequencyMHz = spot.FrequencyMHz;
    // The time column holds HHMM in UTC; the cluster line's "Z" lies beyond it.
    path.Time = spot.SpotTime.size() == 4 ? spot.SpotTime + "Z" : spot.SpotTime;
    path.MufMHz = es->Muf;
    path.FotMHz = es->Fot;
    // Beyond about 2,350 km the two stations see no common point of the layer above their horizon.
    path.DoubleHop = es->SpotterElevation < 0;
    path.FarLocator = es->FarLocator;
    path.Comment = spot.Comment;
    return path;
}

} // namespace velkaro
