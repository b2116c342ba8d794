#pragma once

#include <iosfwd>
#include <optional>

#include "cli/map_request.h"
#include "map/map_scene.h"

namespace velkaro {

// The map of the Es paths among cluster lines (telnet lines, or lines of the web page), with
// the clouds of the Es engine as they stand after the last line, the beam on the alerting one.
// The lines arrive as --events reads them. Nothing, after a message to err, for a line with a
// bad arrival time.
std::optional<MapScene> MapSceneOfLines(std::istream& in, const MapPictureRequest& request,
                                        std::ostream& err);

// velkaro-analyse --map, as velkaro-map-picture draws it: the map of the input offscreen in a
// PNG file, centred on the own station at the home zoom. Returns the exit status: 0, 2 when the
// input cannot be read or holds a bad arrival time, 1 when the picture cannot be written.
int WriteMapPicture(const MapPictureRequest& request, std::istream& in, std::ostream& err);

} // namespace velkaro
