#pragma once

#include <string_view>

namespace velkaro {

// Where the setup dialog's update check box keeps its state.
class UpdateSwitchWriter {
public:
    virtual ~UpdateSwitchWriter() = default;
    virtual void WriteUpdateSwitch(std::string_view value) = 0; // "on" or "off"
};

} // namespace velkaro
