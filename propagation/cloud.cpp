#include "propagation/cloud.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "propagation/earth.h"
#include "propagation/foes_estimate.h"

namespace velkaro {

CloudFigures DescribeCloud(int id, const std::vector<const Path*>& paths, std::chrono::sys_seconds now) {
    CloudFigures cloud;
    cloud.Id = id;
    UnitVector sum;
    std::set<std::string> spotters;
    std::set<int> bands;
    cloud.FirstSeen = paths.front()->FirstSeen;
    cloud.LastSeen = paths.front()->LastSeen;
    std::map<int, double> highestOfBand;
    for (const Path* path : paths) {
        double& highest = highestOfBand[path->BandMHz];
        highest = std::max(highest, path->FoEsBoundMHz);
    }
    for (const Path* path : paths) {
        const double share = path->FoEsBoundMHz / highestOfBand[path->BandMHz];
        const double weight = share * share;
        const UnitVector v = ToUnitVector(path->Midpoint);
        sum = {sum.X + weight * v.X, sum.Y + weight * v.Y, sum.Z + weight * v.Z};
        spotters.insert(path->Spotters.begin(), path->Spotters.end());
        bands.insert(path->BandMHz);
        cloud.FirstSeen = std::min(cloud.FirstSeen, path->FirstSeen);
        cloud.LastSeen = std::max(cloud.LastSeen, path->LastSeen);
    }
    cloud.Centre = ToLatLon(sum);
    cloud.Locator = GridLocator(cloud.Centre).substr(0, 4);
    std::vector<double> distances;
    for (const Path* path : paths)
        distances.push_back(DistanceKm(cloud.Centre, path->Midpoint));
    std::sort(distances.begin(), distances.end());
    cloud.RadiusKm =
        distances[static_cast<std::size_t>(RadiusShare * static_cast<double>(distances.size() - 1))];
    cloud.FoEsMHz = EstimateFoEsMHz(paths, now, 0);
    cloud.Paths = static_cast<int>(paths.size());
    cloud.Spotters = static_cast<int>(spotters.size());
    cloud.BandsMHz.assign(bands.begin(), bands.end());
    return cloud;
}

bool NeedsUpdate(const CloudFigures& announced, const CloudFigures& now) {
    return std::abs(now.FoEsMHz - announced.FoEsMHz) >= UpdateFoEsMHz ||
           DistanceKm(announced.Centre, now.Centre) >= UpdateCentreKm || now.BandsMHz != announced.BandsMHz;
}

} // namespace velkaro
