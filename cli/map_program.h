#pragma once

#include <iosfwd>

namespace velkaro {

// velkaro-analyse --map: replaces this process with velkaro-map-picture run with the same
// arguments (argv as main got it), which alone links Qt's drawing. It is looked for beside this
// program (the build tree), then in the installed libexec folder. Returns only when it cannot
// be run: status 1, after a message to err.
int ExecMapPictureProgram(char** argv, std::ostream& err);

} // namespace velkaro
