#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "analysis/geometry.h"

// The point files of the Micro World Data Bank II (as Debian's marble-qt-data ships them,
// PCOAST.PNT and PISLAND.PNT): records of three little-endian signed 16-bit numbers, a code,
// the latitude and the longitude, both in arc minutes. A code of 1000 or more starts a new
// polyline; 1 to 5 continue it and give the point's detail level (not used here).
namespace velkaro {

using GeoPolyline = std::vector<LatLon>;

struct PntContents {
    std::vector<GeoPolyline> Polylines; // each of at least two points
    std::size_t SkippedRecords = 0;     // codes other than the above, positions off the globe
    bool Truncated = false;             // the bytes end inside a record
};

// Never fails: a skipped record ends its polyline (no line is drawn across the gap), a line
// of a single point is dropped, and the bytes of a cut last record are ignored.
PntContents ReadPntPolylines(std::string_view bytes);

} // namespace velkaro
