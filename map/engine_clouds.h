#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "map/map_scene.h"
#include "propagation/es_engine.h"

// The Es engine's clouds as the map shows them.
namespace velkaro {

// The engine's clouds by id, with what they mean for the own station and their age at now. A
// cloud's PathIndices are the scene paths whose spots the engine took into the cloud's paths:
// the same two calls on the same band, arrived while the engine's path collected its spots.
std::vector<MapCloud> MapCloudsOf(const EsEngine& engine, const std::vector<MapPath>& scenePaths,
                                  std::chrono::sys_seconds now);

// The cloud of the alert the beam points at: a confirmed alert before an early one, then the
// highest band, then the alert raised last. Nothing without an alert on one of the clouds.
std::optional<std::size_t> AlertingCloudOf(const EsEngine& engine, const std::vector<MapCloud>& clouds);
std::optional<std::size_t> AlertingCloudOf(const std::vector<ActiveAlert>& alerts,
                                           const std::vector<MapCloud>& clouds);

} // namespace velkaro
