#include "map/map_scene.h"

#include <algorithm>

namespace velkaro {

namespace {

std::optional<MapBeam> CloudBeam(const MapScene& scene, std::size_t index) {
    if (index >= scene.Clouds.size()) return std::nullopt;
    const MapCloud& cloud = scene.Clouds[index];
    return MapBeam{cloud.Centre, cloud.FarLocator};
}

} // namespace

std::optional<MapBeam> BeamOf(const MapScene& scene) {
    const MapItem& selected = scene.Selected;
    if (selected.Kind == MapItemKind::Cloud)
        if (auto beam = CloudBeam(scene, selected.Index)) return beam;
    if (scene.AlertingCloud)
        if (auto beam = CloudBeam(scene, *scene.AlertingCloud)) return beam;
    if (selected.Kind == MapItemKind::Path && selected.Index < scene.Paths.size()) {
        const MapPath& path = scene.Paths[selected.Index];
        return MapBeam{path.Midpoint, path.FarLocator};
    }
    return std::nullopt;
}

std::vector<std::size_t> SpotsOf(const MapScene& scene, MapItem item) {
    std::vector<std::size_t> spots;
    if (item.Kind == MapItemKind::Path && item.Index < scene.Paths.size()) spots.push_back(item.Index);
    if (item.Kind == MapItemKind::Cloud && item.Index < scene.Clouds.size()) {
        for (std::size_t index : scene.Clouds[item.Index].PathIndices)
            if (index < scene.Paths.size()) spots.push_back(index);
        std::sort(spots.begin(), spots.end());
        spots.erase(std::unique(spots.begin(), spots.end()), spots.end());
    }
    return spots;
}

} // namespace velkaro
