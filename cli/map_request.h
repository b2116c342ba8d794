#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    std::chrono::minutes Window = DefaultEsWindow;         // the Es engine's
};

// What draws the picture of a --map request that passed every check, reading the lines from
// in; returns the exit status. The command leaves drawing to its caller, so that velkaro-analyse
// does not load Qt's drawing libraries on every start: it hands --map on to velkaro-map-picture,
// which draws with WriteMapPicture (cli/map_picture.h).
using MapDrawer = std::function<int(const MapPictureRequest& request, std::istream& in, std::ostream& err)>;

} // namespace velkaro
