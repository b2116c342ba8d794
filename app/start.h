#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/program.h"

namespace velkaro {

// Where the program's folder may come from, beside --home.
struct FolderPlaces {
    std::optional<std::string> HomeVariable; // VELKARO_HOME
    std::filesystem::path ExecutableFolder;
    std::filesystem::path UserConfigFolder; // ~/.config/velkaro
    std::filesystem::path UserDataFolder;   // ~/.local/share/velkaro
};

// The values the program is built with.
ProgramEnvironment BuiltInEnvironment();
FolderPlaces SystemFolderPlaces();

// Makes the folder when it is missing and puts the shipped cluster list into it when it
// holds none, so that the setup dialog has nodes to offer.
void PrepareProgramFolder(const std::filesystem::path& folder);

// Answers --help and --version on out, a usage error on err (with the usage), and gives the
// exit code; nothing when the program is to start. Needs no window system.
std::optional<int> AnswerCommandLine(const std::vector<std::string>& arguments, const ProgramEnvironment& environment,
                                     std::ostream& out, std::ostream& err);

struct StartResult {
    std::unique_ptr<Program> Started; // none when the command line was answered or wrong
    int ExitCode = 0;
};

// Reads the command line as Qt leaves it (without Qt's own arguments): --help and --version
// are answered on out, a usage error on err; otherwise the program's folder is chosen and
// the program started in it.
StartResult StartVelkaro(const std::vector<std::string>& arguments, ProgramEnvironment environment,
                         const FolderPlaces& places, ProgramHooks hooks, std::ostream& out,
                         std::ostream& err);

} // namespace velkaro
