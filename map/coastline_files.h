#pragma once

#include <string>
#include <vector>

#include "map/pnt_reader.h"

namespace velkaro {

struct CoastData {
    std::vector<GeoPolyline> Land;  // coastlines and islands, drawn as land
    std::vector<GeoPolyline> Lakes; // drawn as water over the land
};

struct LoadedCoast {
    CoastData Data;
    std::string Notice; // one line when a file is missing or unreadable; empty when all were read
};

// The folder below the data folders (XDG_DATA_HOME, XDG_DATA_DIRS) where Debian's
// marble-qt-data puts the Micro World Data Bank II files.
inline constexpr char CoastDataFolder[] = "marble/data/mwdbii";

// Looks for PCOAST.PNT, PISLAND.PNT and PLAKE.PNT in the user's and the system's data folders
// (the user's first), reads what it finds and says in the notice what is missing.
LoadedCoast LoadCoastlines();

} // namespace velkaro
