#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "map/map_scene.h"

namespace velkaro {

struct PictureSize {
    int WidthPx;
    int HeightPx;
};

inline constexpr PictureSize DefaultPictureSize{1200, 900};

// "1200x900": each side 64 to 6000 pixels. Nothing for any other text.
std::optional<PictureSize> ParsePictureSize(std::string_view text);

// The map of the Es paths among cluster lines (telnet lines, or lines of the web page with
// webColumns), for an own locator that is valid. A line may start with its arrival time
// ("2026-06-14T12:46:05Z " as spots are recorded), which is skipped.
MapScene MapSceneOfLines(std::istream& in, const std::string& ownLocator, bool webColumns);

struct MapPictureRequest {
    std::string PngFile;
    PictureSize Size = DefaultPictureSize;
    std::string OwnLocator; // upper case, valid
    bool WebColumns = false;
    std::string InputName; // for messages
};

// velkaro-analyse --map: draws the map of the input offscreen into a PNG file, centred on the
// own station at the home zoom. Returns the exit status: 0, 2 when the input cannot be read,
// 1 when the picture cannot be written.
int WriteMapPicture(const MapPictureRequest& request, std::istream& in, std::ostream& err);

} // namespace velkaro
