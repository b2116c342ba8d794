#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/map_request.h"

namespace velkaro {

// velkaro-analyse: reads cluster lines from a file or standard input and prints each spot
// as the program's panes would show it. Returns the exit status: 0, or 2 for bad usage
// or an unreadable file, 1 when the output cannot be written. A --map request that passes the
// checks is handed to drawMap before any input is read; without one it fails with status 1.
int RunAnalyseCommand(const std::vector<std::string>& args, std::istream& standardInput, std::ostream& out,
                      std::ostream& err, const MapDrawer& drawMap = {});

} // namespace velkaro
