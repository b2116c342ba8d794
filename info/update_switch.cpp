/*
 * Stores the check box state and shows a message only if the write fails.
 */
#include "info/update_switch.h"

namespace velkaro {

void StoredUpdateSwitch::WriteUpdateSwitch(std::string_view value) {
    if (const auto failure = store_.WriteValue("AutoUpdateCheck", "UpdateCheck", value))
        presenter_.ShowMessage(WriteFailureMessage(*failure));
}

} // namespace velkaro
