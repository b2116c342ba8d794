#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "config/profile_file.h"
#include "config/window_placement.h"
#include "display/message_presenter.h"

namespace velkaro {

inline constexpr char SettingsFileName[] = "velkaro.ini";

// The lasting settings, held as the texts the file holds, for the whole run.
struct Settings {
    double SettingsVersionValue = 0; // numeric value of the stored version text
    std::string OwnCall;             // upper case
    std::string OwnLocator;          // upper case
    std::string Telnet_Call;
    std::string Telnet_Host;
    std::string Telnet_Port;
    std::string UpdateCheck; // "on" or "off"
    std::string Left;        // twips, as decimal text
    std::string Top;
    std::string SSTAB = "0";
};

// The values start-up gives the settings; BuiltInSettingsDefaults() holds the program's own.
struct SettingsDefaults {
    std::string ProgramVersion;
    std::string DefaultTelnetCall;
    std::string DefaultTelnetHost;
    std::string DefaultTelnetPort;
    std::string DefaultLocator;
    std::string DefaultCallAnswer;
    std::string MakerCallCode; // empty: the build has none
};

// What the setup dialog holds when everything is written.
struct SetupDialogValues {
    std::string CallText;
    std::string LocatorText;
    bool UpdateCheckChecked = false;
};

struct LoadOutcome {
    bool FirstRun = false;   // the file was missing or outdated and has been made anew, with prompts
    bool EndProgram = false; // the call-sign prompt was cancelled: store the position and end
    std::optional<WriteFailure> Failure;
};

struct CreateOutcome {
    bool EndProgram = false;
    ProfileText Profile; // the new file's text, also when it could not be written
    std::optional<WriteFailure> Failure;
};

// How the stored update switch sets the setup dialog's check box: checked for "on" or an empty
// text, unchecked for "off" (any letter case), unchanged (nothing) for any other text.
std::optional<bool> UpdateCheckBoxState(std::string_view updateCheck);

// A start with no stored node uses the default one.
void UseDefaultTelnetNodeIfNone(Settings& settings, const SettingsDefaults& defaults);

Settings ReadAllSettings(const ProfileText& profile);

// Responsible for velkaro.ini: reading it, making it on a first run (with the call-sign and
// locator prompts) and writing it. Each operation goes to the file at once; a failed write
// changes nothing on disk and is returned for the caller to show once.
class SettingsStore {
public:
    SettingsStore(std::filesystem::path file, SettingsDefaults defaults, MessagePresenter& presenter);

    const std::filesystem::path& File() const { return file_; }
    const SettingsDefaults& Defaults() const { return defaults_; }

    // Reads the file, or makes it anew when it is missing or older than this program (a newer
    // one is kept as it is). After a failed first-run write the answers stay in the settings.
    LoadOutcome LoadSettings(Settings& settings) const;

    Settings ReadAllSettings() const;

    // The first-run prompts, then the whole new file in one write. Replacing the old file only
    // then means that a cancelled prompt or a failed write leaves it as it was.
    CreateOutcome CreateSettingsFile(Settings& settings) const;

    // Everything, from the setup dialog, the current node and the main window; OwnCall and
    // OwnLocator take the dialog's texts upper-cased.
    std::optional<WriteFailure> WriteAllSettings(Settings& settings, const SetupDialogValues& dialog,
                                                 const WindowPosition& window) const;

    // The settings part of ending the program: Left and Top unless the window is minimised,
    // and SSTAB.
    std::optional<WriteFailure> SavePosition(const WindowPosition& window) const;

    // One entry, for the writers of single values (the update check box, the file replay's call).
    std::optional<WriteFailure> WriteValue(std::string_view section, std::string_view key,
                                           std::string_view value) const;

    // The stored position and tab, read on their own before the full load.
    StoredPlacement ReadStoredPlacement() const;

private:
    std::filesystem::path file_;
    SettingsDefaults defaults_;
    MessagePresenter& presenter_;
};

StoredPlacement StoredPlacementOf(const Settings& settings);

} // namespace velkaro
