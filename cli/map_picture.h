#pragma once

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "map/map_scene.h"
#include "propagation/es_engine.h"

namespace velkaro {

struct PictureSize {
    int WidthPx;
    int HeightPx;
};

inline constexpr PictureSize DefaultPictureSize{1200, 900};

// "1200x900": each side 64 to 6000 pixels. Nothing for any other text.
std::optional<PictureSize> ParsePictureSize(std::string_view text);

struct MapPictureRequest {
    std::string PngFile;
    PictureSize Size = DefaultPictureSize;
    std::string OwnLocator; // upper case, valid
    bool WebColumns = false;
    std::chrono::sys_days Date{};                          // of lines without an arrival time
    std::vector<int> AlertBandsMHz = DefaultAlertBandsMHz; // whose alerts aim the beam
    std::string InputName;                                 // for messages
};

// The map of the Es paths among cluster lines (telnet lines, or lines of the web page), with
// the clouds of the Es engine as they stand after the last line, the beam on the alerting one.
// The lines arrive as --events reads them. Nothing, after a message to err, for a line with a
// bad arrival time.
std::optional<MapScene> MapSceneOfLines(std::istream& in, const MapPictureRequest& request,
                                        std::ostream& err);

// velkaro-analyse --map: draws the map of the input offscreen into a PNG file, centred on the
// own station at the home zoom. Returns the exit status: 0, 2 when the input cannot be read or
// holds a bad arrival time, 1 when the picture cannot be written.
int WriteMapPicture(const MapPictureRequest& request, std::istream& in, std::ostream& err);

} // namespace velkaro
