#include "config/built_in_values.h"

#include "velkaro/build_settings.h"

namespace velkaro {

SettingsDefaults BuiltInSettingsDefaults() {
    return SettingsDefaults{ProgramVersion, "DA0BCC", DefaultTelnetHost, "7300", "JN58KH", "", MakerCallCode};
}

PresetNodes BuiltInPresetNodes() {
    return PresetNodes{PresetNodeAHost, PresetNodeBHost};
}

} // namespace velkaro
