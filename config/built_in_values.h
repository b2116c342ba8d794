#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/command_line.h"
#include "config/settings.h"

namespace velkaro {

// The program's own values; those left to the build come from its CMake cache variables.
// Tests pass their own instead.
SettingsDefaults BuiltInSettingsDefaults();
PresetNodes BuiltInPresetNodes();
std::vector<std::string> BuiltInDeveloperMachines();

// Names compare exactly; an empty computer name is no developer machine.
bool IsDeveloperMachine(std::string_view computerName, const std::vector<std::string>& machines);

// A CMake list ("a;b") as its entries, empty ones left out.
std::vector<std::string> SplitList(std::string_view list);

} // namespace velkaro
