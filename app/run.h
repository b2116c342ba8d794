#pragma once

#include <string>
#include <vector>

#include "app/program.h"

namespace velkaro {

// Runs the desktop program in the QApplication that the caller has made: starts it with the
// command line (without Qt's own arguments) in the folder it chooses, runs the event loop and
// returns the process's exit code. EXIT, the session's end and a termination signal all end
// it the same way, with the position stored. hooks.EndProgram is set here.
int RunVelkaro(const std::vector<std::string>& arguments, ProgramEnvironment environment, ProgramHooks hooks);

} // namespace velkaro
