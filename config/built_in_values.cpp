/*
 * Gathers the values fixed by the build into the structures that settings and command line take,
 * and splits and searches the list of developer machines.
 */
#include "config/built_in_values.h"

#include <algorithm>

#include "velkaro/build_settings.h"

namespace velkaro {

SettingsDefaults BuiltInSettingsDefaults() {
    return SettingsDefaults{ProgramVersion, "DA0BCC", DefaultTelnetHost, "7300", "JN58KH", "", MakerCallCode};
}

PresetNodes BuiltInPresetNodes() {
    return PresetNodes{PresetNodeAHost, PresetNodeBHost};
}

std::vector<std::string> BuiltInDeveloperMachines() {
    return SplitList(DeveloperMachines);
}

bool IsDeveloperMachine(std::string_view computerName, const std::vector<std::string>& machines) {
    return !computerName.empty() &&
           std::find(machines.begin(), machines.end(), computerName) != machines.end();
}

std::vector<std::string> SplitList(std::string_view list) {
    std::vector<std::string> entries;
    while (!list.empty()) {
        const auto end = list.find(';');
        // An end of 0 marks an empty entry. With no ';' left, substr takes the whole rest, so
        // "a;;b" gives a and b.
        if (end != 0) entries.emplace_back(list.substr(0, end));
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return entries;
}

} // namespace velkaro
