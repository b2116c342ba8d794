#pragma once

#include "config/command_line.h"
#include "config/settings.h"

namespace velkaro {

// The program's own values; those left to the build come from its CMake cache variables.
// Tests pass their own instead.
SettingsDefaults BuiltInSettingsDefaults();
PresetNodes BuiltInPresetNodes();

} // namespace velkaro
