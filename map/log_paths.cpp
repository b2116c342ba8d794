#include "map/log_paths.h"

#include "analysis/locator.h"
#include "map/spot_paths.h"

namespace velkaro {

MapScene SceneAround(const std::string& ownLocator) {
    MapScene scene;
    scene.OwnLocator = ownLocator;
    scene.OwnStation = LocatorToLatLon(ownLocator.size() == 4 ? ownLocator + "??" : ownLocator).Centre;
    return scene;
}

std::vector<MapPath> LogPaths::PathsOf(const SpotLog& log, int tab, const std::string& ownLocator) {
    if (ownLocator != locator_) {
        known_.clear();
        locator_ = ownLocator;
    }
    std::unordered_map<std::uint64_t, std::optional<MapPath>> held;
    std::vector<MapPath> paths;
    for (std::size_t row = log.LineCount(tab); row-- > 0;) {
        const LogLine& line = log.Line(tab, row);
        if (line.Kind != LineKind::LiveSpot && line.Kind != LineKind::WebSpot) continue;
        const std::uint64_t number = log.LineNumber(tab, row);
        const auto known = known_.find(number);
        std::optional<MapPath> path =
            known != known_.end() ? std::move(known->second) : MapPathOf(line.Record(), ownLocator);
        if (path) path->Arrival = line.ArrivalUtc;
        if (path) paths.push_back(*path);
        held.emplace(number, std::move(path));
    }
    // Lines no tab holds any more are forgotten with them.
    known_ = std::move(held);
    return paths;
}

} // namespace velkaro
