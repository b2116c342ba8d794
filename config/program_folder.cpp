#include "config/program_folder.h"

#include <system_error>

#include "config/settings.h"

namespace velkaro {

std::filesystem::path ChooseProgramFolder(const ProgramFolderCandidates& candidates) {
    if (candidates.HomeOption && !candidates.HomeOption->empty()) return *candidates.HomeOption;
    if (candidates.HomeVariable && !candidates.HomeVariable->empty()) return *candidates.HomeVariable;
    // With an error_code a failed lookup yields false instead of throwing, so the choice moves on.
    std::error_code error;
    if (std::filesystem::is_regular_file(candidates.ExecutableFolder / SettingsFileName, error))
        return candidates.ExecutableFolder;
    return candidates.UserConfigFolder;
}

std::filesystem::path ChooseSpotsFolder(const ProgramFolderCandidates& candidates) {
    const std::filesystem::path folder = ChooseProgramFolder(candidates);
    return (folder == candidates.UserConfigFolder ? candidates.UserDataFolder : folder) / "spots";
}

} // namespace velkaro
