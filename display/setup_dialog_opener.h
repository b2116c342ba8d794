#pragma once

namespace velkaro {

// Opens the setup dialog, as the main window's Setup command does.
class SetupDialogOpener {
public:
    virtual ~SetupDialogOpener() = default;
    virtual void OpenSetupDialog() = 0;
};

} // namespace velkaro
