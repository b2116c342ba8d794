#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "display/spot_log.h"
#include "map/map_scene.h"

namespace velkaro {

// An empty scene centred on the own station.
MapScene SceneAround(const std::string& ownLocator);

// Responsible for the map's paths of a tab of the spot log, oldest first. A line's path is
// worked out once while the line is held, so a redraw costs a look-up per line.
class LogPaths {
public:
    std::vector<MapPath> PathsOf(const SpotLog& log, int tab, const std::string& ownLocator);
    // The log's line numbers start afresh after it was replaced or cleared.
    void Forget() { known_.clear(); }

private:
    std::string locator_;
    std::unordered_map<std::uint64_t, std::optional<MapPath>> known_; // by line number
};

} // namespace velkaro
