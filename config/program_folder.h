#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velkaro {

// The places the program's folder (settings, cluster list, debug file) may come from.
struct ProgramFolderCandidates {
    std::optional<std::string> HomeOption;   // --home DIR
    std::optional<std::string> HomeVariable; // VELKARO_HOME; an empty value counts as unset
    std::filesystem::path ExecutableFolder;
    std::filesystem::path UserConfigFolder; // ~/.config/velkaro
    std::filesystem::path UserDataFolder{}; // ~/.local/share/velkaro
};

// In this order: --home, VELKARO_HOME, the executable's folder when it already holds
// velkaro.ini (a portable install), else the user's configuration folder. The caller makes
// the folder when it does not exist yet.
std::filesystem::path ChooseProgramFolder(const ProgramFolderCandidates& candidates);

// The folder of the spot recordings: "spots" in the user's data folder, or in the program's
// folder when that is not the user's configuration folder (--home, VELKARO_HOME, a portable
// install), so that everything of such a setup stays together.
std::filesystem::path ChooseSpotsFolder(const ProgramFolderCandidates& candidates);

} // namespace velkaro
