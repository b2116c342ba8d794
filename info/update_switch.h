#pragma once

#include <string_view>

#include "config/settings.h"
#include "display/message_presenter.h"

namespace velkaro {

// Where the setup dialog's update check box keeps its state.
class UpdateSwitchWriter {
public:
    virtual ~UpdateSwitchWriter() = default;
    virtual void WriteUpdateSwitch(std::string_view value) = 0; // "on" or "off"
};

// Writes the switch into the settings file at once; a failed write is shown.
class StoredUpdateSwitch : public UpdateSwitchWriter {
public:
    StoredUpdateSwitch(const SettingsStore& store, MessagePresenter& presenter)
        : store_(store), presenter_(presenter) {}
    void WriteUpdateSwitch(std::string_view value) override;

private:
    const SettingsStore& store_;
    MessagePresenter& presenter_;
};

} // namespace velkaro
