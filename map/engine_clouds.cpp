#include "map/engine_clouds.h"

#include <algorithm>
#include <tuple>

#include "analysis/text.h"
#include "propagation/band.h"
#include "propagation/obliquity.h"
#include "propagation/path_window.h"

namespace velkaro {

namespace {

// "12:46Z", as the clouds list gives the times.
std::string CloudClock(std::chrono::sys_seconds time) {
    const auto minutes =
        std::chrono::duration_cast<std::chrono::minutes>(time - std::chrono::floor<std::chrono::days>(time))
            .count();
    const auto digits = [](long n) {
        return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    };
    return digits(minutes / 60) + ":" + digits(minutes % 60) + "Z";
}

std::string CallOf(std::string_view call) {
    return AsciiUpper(TrimSpaces(call));
}

// A scene path as the engine would have taken it.
struct SpotKey {
    std::string Spotter;
    std::string DX;
    std::optional<int> BandMHz;
    std::chrono::sys_seconds Arrival;
};

// The engine takes a spot that comes late as arriving at its own time, so a spot may have
// arrived before the path it joined began; by as much as a duplicate may lag, as an earlier
// path of the same two calls would otherwise have taken it. A merged duplicate keeps the
// first spot's locators, so the locators prove nothing here.
bool IsSpotOf(const SpotKey& spot, const Path& path) {
    const bool calls = (spot.Spotter == path.Call1 && spot.DX == path.Call2) ||
                       (spot.Spotter == path.Call2 && spot.DX == path.Call1);
    return calls && spot.BandMHz == path.BandMHz && spot.Arrival <= path.LastSeen &&
           spot.Arrival >= path.FirstSeen - DuplicateMinutes;
}

MapCloud MapCloudOf(const EsEngine::CloudView& engineCloud, std::chrono::sys_seconds now) {
    const CloudFigures& figures = engineCloud.Figures;
    const OwnView& view = engineCloud.View;
    MapCloud cloud;
    cloud.Id = figures.Id;
    cloud.Centre = figures.Centre;
    cloud.Locator = figures.Locator;
    cloud.RadiusKm = figures.RadiusKm;
    cloud.FoEsMHz = figures.FoEsMHz;
    cloud.MufMHz = figures.FoEsMHz * SecPhi(MaxOneHopKm());
    if (view.OwnMufMHz > 0) cloud.OwnMufMHz = view.OwnMufMHz;
    cloud.AzimuthDeg = view.Azimuth;
    cloud.ElevationDeg = view.Elevation;
    cloud.FarLocator = view.FarLocator;
    cloud.Paths = figures.Paths;
    cloud.Spotters = figures.Spotters;
    cloud.BandsMHz = figures.BandsMHz;
    cloud.FirstSeen = CloudClock(figures.FirstSeen);
    cloud.LastSeen = CloudClock(figures.LastSeen);
    cloud.AgeMinutes =
        std::max(0.0, std::chrono::duration<double, std::ratio<60>>(now - figures.LastSeen).count());
    return cloud;
}

} // namespace

std::vector<MapCloud> MapCloudsOf(const EsEngine& engine, const std::vector<MapPath>& scenePaths,
                                  std::chrono::sys_seconds now) {
    std::vector<MapCloud> clouds;
    std::vector<std::vector<Path>> members;
    for (const EsEngine::CloudView& cloud : engine.Clouds()) {
        clouds.push_back(MapCloudOf(cloud, now));
        members.push_back(engine.PathsOf(cloud.Figures.Id));
    }
    for (std::size_t index = 0; index < scenePaths.size() && !clouds.empty(); ++index) {
        const MapPath& scenePath = scenePaths[index];
        const SpotKey spot{CallOf(scenePath.SpotterCall), CallOf(scenePath.DXCall),
                           BandOf(scenePath.FrequencyMHz), scenePath.Arrival};
        for (std::size_t c = 0; c < clouds.size(); ++c)
            if (std::any_of(members[c].begin(), members[c].end(),
                            [&](const Path& path) { return IsSpotOf(spot, path); }))
                clouds[c].PathIndices.push_back(index);
    }
    return clouds;
}

std::optional<std::size_t> AlertingCloudOf(const EsEngine& engine, const std::vector<MapCloud>& clouds) {
    return AlertingCloudOf(engine.Alerts(), clouds);
}

std::optional<std::size_t> AlertingCloudOf(const std::vector<ActiveAlert>& alerts,
                                           const std::vector<MapCloud>& clouds) {
    std::optional<std::size_t> best;
    std::tuple<bool, int, std::chrono::sys_seconds> bestRank{};
    for (const ActiveAlert& alert : alerts) {
        const auto cloud = std::find_if(clouds.begin(), clouds.end(),
                                        [&](const MapCloud& c) { return c.Id == alert.CloudId; });
        if (cloud == clouds.end()) continue;
        const std::tuple rank{alert.Tier == AlertTier::Confirmed, alert.BandMHz, alert.Since};
        if (best && rank <= bestRank) continue;
        best = static_cast<std::size_t>(cloud - clouds.begin());
        bestRank = rank;
    }
    return best;
}

} // namespace velkaro
