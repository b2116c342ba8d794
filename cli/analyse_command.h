#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace velkaro {

// velkaro-analyse: reads cluster lines from a file or standard input and prints each spot
// as the program's panes would show it. Returns the exit status: 0, or 2 for bad usage
// or an unreadable file, 1 when the output cannot be written.
int RunAnalyseCommand(const std::vector<std::string>& args, std::istream& standardInput, std::ostream& out,
                      std::ostream& err);

} // namespace velkaro
