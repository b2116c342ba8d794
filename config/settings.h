#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "config/profile_file.h"
#include "config/settings_keys.h"
#include "config/window_placement.h"

namespace velkaro {

inline constexpr char SettingsFileName[] = "velkaro.ini";

// The lasting settings, held as the texts the file holds, for the whole run.
struct Settings {
    double SettingsVersionValue = 0; // numeric value of the stored version text
    std::string OwnCall;             // upper case
    std::string OwnLocator;          // upper case
    std::string TelnetCall;          // the node's display name
    std::string TelnetHost;
    std::string TelnetPort;
    // How the connection is kept; an empty text is not stored and means the default.
    std::string TelnetKeepAliveMinutes; // quiet minutes before the node is asked; default 5
    std::string TelnetFailover;         // "on" or "off" (the default)
    std::string TelnetGapFill;          // "on" (the default) or "off"
    std::string TelnetCommands;         // lines sent after the login, separated by ";";
                                        // none: the node kind's own
    std::string UpdateCheck;            // "on" or "off"
    std::string Left;                   // twips, as decimal text
    std::string Top;
    std::string SelectedTab = "0";
    std::string WebFeedUrl;        // the web source's address; empty: the default feed
    std::string WebRefreshSeconds; // seconds between refreshes, as decimal text; empty: the default
    std::string EsWindowMinutes;   // the Es engine's window, whole minutes; empty: the default
    std::string EsAlertBands;      // "50,70,144"; "none"; empty: the default
    std::string EsNotify;          // "on" or "off"; empty: on
    std::string EsSound;           // "on" or "off"; empty: on
    // The PSKreporter reports as the file has them; empty: not named, the default holds.
    std::string PskReporterUse; // "on" or "off"
    std::string PskReporterHost;
    std::string PskReporterPort;  // decimal text
    std::string PskReporterBands; // "6m,4m,2m"
    std::string SpotRecording;    // "on" or "off"; empty: on
    std::string ReplaySpeed;      // "at once", "1", "10" or "60"; empty: at once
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

// What the setup dialog holds when everything is written. An empty feed setting is not
// written.
struct SetupDialogValues {
    std::string CallText;
    std::string LocatorText;
    bool UpdateCheckChecked = false;
    std::string WebFeedUrl{}; // empty: not written
    std::string WebRefreshSeconds{};
    std::string PskReporterUse{}; // empty: not written, as each of these
    std::string PskReporterHost{};
    std::string PskReporterPort{};
    std::string PskReporterBands{};
};

// How the stored update switch sets the setup dialog's check box: checked for "on" or an empty
// text, unchecked for "off" (any letter case), unchanged (nothing) for any other text.
std::optional<bool> UpdateCheckBoxState(std::string_view updateCheck);

// The stored refresh interval: whole seconds from 1 to MaxWebRefreshSeconds; none for anything
// else (no value, no number, out of range), which leaves the default.
inline constexpr int MaxWebRefreshSeconds = 3600;
std::optional<std::chrono::seconds> StoredWebRefresh(std::string_view text);

// The stored Es window: whole minutes from MinEsWindowMinutes to MaxEsWindowMinutes; none for
// anything else, which leaves the default.
inline constexpr int MinEsWindowMinutes = 5;
inline constexpr int MaxEsWindowMinutes = 60;
std::optional<std::chrono::minutes> StoredEsWindow(std::string_view text);
// A stored switch: off only for "off" (any letter case).
bool StoredSwitchOn(std::string_view text);
// Whether the stored switch turns the PSKreporter reports on: "on" in any letter case.
bool PskReporterOn(std::string_view use);

// A start with no stored node uses the default one.
void UseDefaultTelnetNodeIfNone(Settings& settings, const SettingsDefaults& defaults);

Settings ReadAllSettings(const ProfileText& profile);

// Responsible for velkaro.ini: reading it, making it on a first run and writing it. Each
// operation goes to the file at once; a failed write changes nothing on disk and is
// returned for the caller to show once.
class SettingsStore {
public:
    SettingsStore(std::filesystem::path file, SettingsDefaults defaults);

    const std::filesystem::path& File() const { return file_; }
    const SettingsDefaults& Defaults() const { return defaults_; }

    // Reads the file into the settings; false when there is none or it is older than this
    // program (a newer one is read as it is): the first-run questions then make it anew.
    bool LoadSettings(Settings& settings) const;

    Settings ReadAllSettings() const;

    // The whole new file of a first run, in one write, with the default node. Replacing the
    // old file only then means that a cancelled prompt leaves it as it was. The settings take
    // the new file's values, also when it could not be written.
    std::optional<WriteFailure> CreateSettingsFile(Settings& settings, std::string_view ownCall,
                                                   std::string_view ownLocator) const;

    // Everything, from the setup dialog, the current node and the main window; OwnCall and
    // OwnLocator take the dialog's texts upper-cased.
    std::optional<WriteFailure> WriteAllSettings(Settings& settings, const SetupDialogValues& dialog,
                                                 const WindowPosition& window) const;

    // The settings part of ending the program: Left and Top unless the window is minimised,
    // and the selected tab.
    std::optional<WriteFailure> SavePosition(const WindowPosition& window) const;

    // One entry, for the writers of single values (the update check box).
    std::optional<WriteFailure> WriteValue(const SettingKey& key, std::string_view value) const;

    // The stored position and tab, read on their own before the full load.
    StoredPlacement ReadStoredPlacement() const;

private:
    std::filesystem::path file_;
    SettingsDefaults defaults_;
};

StoredPlacement StoredPlacementOf(const Settings& settings);

} // namespace velkaro
