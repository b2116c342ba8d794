/*
 * Moves the settings between the INI file, a ProfileText and the Settings structure, which belongs
 * to the caller. At start-up LoadSettings either reads the file or goes through
 * CreateSettingsFile, which prompts, writes and hands back its text, so both routes end in the
 * same parser. Later saves read the file afresh, change their own entries and write the whole text
 * back, which keeps the lines they do not know.
 */
#include "config/settings.h"

#include <system_error>

#include "analysis/numeric_value.h"
#include "analysis/text.h"
#include "config/own_station.h"

namespace velkaro {

namespace {

// Values of the first-run file end in a line end of their own, which leaves an empty line
// after each section.
std::string WithLineEnd(std::string_view value) {
    // Set splits the value at its line ends: "on" plus CR LF becomes the line "UpdateCheck=on" and
    // an empty one.
    return std::string(value) + "\r\n";
}

void SetPosition(ProfileText& profile, const WindowPosition& window) {
    profile.Set("Position", "Left", FormatTwips(window.LeftTwips));
    profile.Set("Position", "Top", FormatTwips(window.TopTwips));
}

// Apart from SetPosition because SavePosition stores the tab even for a minimised window.
void SetTab(ProfileText& profile, const WindowPosition& window) {
    profile.Set("Position", "SSTAB", std::to_string(static_cast<short>(window.Tab)));
}

} // namespace

std::optional<bool> UpdateCheckBoxState(std::string_view updateCheck) {
    std::string lower(updateCheck);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (lower == "on" || lower.empty()) return true;
    if (lower == "off") return false;
    return std::nullopt;
}

void UseDefaultTelnetNodeIfNone(Settings& settings, const SettingsDefaults& defaults) {
    // The host alone decides: without one, a stored call or port is overwritten too, so the three
    // values stay a matching set.
    if (!settings.Telnet_Host.empty()) return;
    settings.Telnet_Call = defaults.DefaultTelnetCall;
    settings.Telnet_Host = defaults.DefaultTelnetHost;
    settings.Telnet_Port = defaults.DefaultTelnetPort;
}

Settings ReadAllSettings(const ProfileText& profile) {
    Settings settings;
    // A file with no version entry counts as 0.0, so LoadSettings takes it as older than any
    // program version above zero.
    settings.SettingsVersionValue = NumericValue(ReadProfileValue(profile, "Version", "Version", "0.0"));
    settings.OwnCall = AsciiUpper(ReadProfileValue(profile, "Call", "OwnCall", ""));
    settings.OwnLocator = AsciiUpper(ReadProfileValue(profile, "Locator", "OwnLocator", ""));
    settings.Telnet_Call = ReadProfileValue(profile, "Telnet", "Telnet_Call", "");
    settings.Telnet_Host = ReadProfileValue(profile, "Telnet", "Telnet_Host", "");
    settings.Telnet_Port = ReadProfileValue(profile, "Telnet", "Telnet_Port", "");
    settings.UpdateCheck = ReadProfileValue(profile, "AutoUpdateCheck", "UpdateCheck", "");
    settings.Left = ReadProfileValue(profile, "Position", "Left", "");
    settings.Top = ReadProfileValue(profile, "Position", "Top", "");
    settings.SSTAB = ReadProfileValue(profile, "Position", "SSTAB", "0");
    return settings;
}

StoredPlacement StoredPlacementOf(const Settings& settings) {
    return PlacementFromTexts(settings.Left, settings.Top, settings.SSTAB);
}

SettingsStore::SettingsStore(std::filesystem::path file, SettingsDefaults defaults,
                             MessagePresenter& presenter)
    : file_(std::move(file)), defaults_(std::move(defaults)), presenter_(presenter) {}

LoadOutcome SettingsStore::LoadSettings(Settings& settings) const {
    std::error_code error;
    if (std::filesystem::exists(file_, error)) {
        settings = ReadAllSettings();
        if (settings.SettingsVersionValue >= NumericValue(defaults_.ProgramVersion)) return {};
    }
    CreateOutcome created = CreateSettingsFile(settings);
    // Must come before the read-back: a cancelled prompt returns an empty profile, which would
    // wipe the default node now in settings.
    if (created.EndProgram) return LoadOutcome{true, true, std::nullopt};
    // The text just written, read back; after a failed write it keeps the answers in memory.
    settings = velkaro::ReadAllSettings(created.Profile);
    return LoadOutcome{true, false, std::move(created.Failure)};
}

Settings SettingsStore::ReadAllSettings() const {
    return velkaro::ReadAllSettings(ReadProfileFile(file_).Text);
}

CreateOutcome SettingsStore::CreateSettingsFile(Settings& settings) const {
    settings.Telnet_Call = defaults_.DefaultTelnetCall;
    settings.Telnet_Host = defaults_.DefaultTelnetHost;
    settings.Telnet_Port = defaults_.DefaultTelnetPort;
    const auto call =
        AskOwnCall(settings.OwnCall, defaults_.DefaultCallAnswer, defaults_.MakerCallCode, presenter_);
    if (!call) {
        settings.OwnCall.clear();
        return CreateOutcome{true, ProfileText{}, std::nullopt};
    }
    settings.OwnCall = *call;
    settings.OwnLocator = AskFirstRunLocator(defaults_.DefaultLocator, presenter_);

    // Starting from empty text drops what an outdated file held, its Position entries included.
    // Sections land in the order of these calls, since Set appends an unknown section at the end.
    ProfileText profile;
    profile.Set("Version", "Version", WithLineEnd(defaults_.ProgramVersion));
    profile.Set("Call", "OwnCall", WithLineEnd(settings.OwnCall));
    profile.Set("Locator", "OwnLocator", WithLineEnd(settings.OwnLocator));
    profile.Set("Telnet", "Telnet_Call", settings.Telnet_Call);
    profile.Set("Telnet", "Telnet_Host", settings.Telnet_Host);
    // One extra line end per section is enough, so only the last Telnet entry brings it.
    profile.Set("Telnet", "Telnet_Port", WithLineEnd(settings.Telnet_Port));
    profile.Set("AutoUpdateCheck", "UpdateCheck", WithLineEnd("on"));
    auto failure = WriteProfileFile(file_, profile);
    return CreateOutcome{false, std::move(profile), std::move(failure)};
}

std::optional<WriteFailure> SettingsStore::WriteAllSettings(Settings& settings,
                                                            const SetupDialogValues& dialog,
                                                            const WindowPosition& window) const {
    ProfileRead read = ReadProfileFile(file_);
    // Going on with the empty text of a failed read would replace the file by one without its
    // other entries. Settings is still unchanged here.
    if (read.Failure) return WriteFailure{file_, *read.Failure};
    ProfileText& profile = read.Text;
    // No WithLineEnd here: Set replaces just the entry's own line and the empty line after it
    // stays, so another line end would add one more empty line with each save.
    profile.Set("Version", "Version", defaults_.ProgramVersion);
    settings.OwnCall = AsciiUpper(dialog.CallText);
    profile.Set("Call", "OwnCall", settings.OwnCall);
    settings.OwnLocator = AsciiUpper(dialog.LocatorText);
    profile.Set("Locator", "OwnLocator", settings.OwnLocator);
    profile.Set("Telnet", "Telnet_Call", settings.Telnet_Call);
    profile.Set("Telnet", "Telnet_Host", settings.Telnet_Host);
    profile.Set("Telnet", "Telnet_Port", settings.Telnet_Port);
    profile.Set("AutoUpdateCheck", "UpdateCheck", dialog.UpdateCheckChecked ? "on" : "off");
    SetPosition(profile, window);
    SetTab(profile, window);
    return WriteProfileFile(file_, profile);
}

std::optional<WriteFailure> SettingsStore::SavePosition(const WindowPosition& window) const {
    // A missing file is no failure: after a cancelled first run this writes a file with only the
    // Position section, which the next start finds without a version entry.
    ProfileRead read = ReadProfileFile(file_);
    if (read.Failure) return WriteFailure{file_, *read.Failure};
    if (!window.Minimised) SetPosition(read.Text, window);
    SetTab(read.Text, window);
    return WriteProfileFile(file_, read.Text);
}

std::optional<WriteFailure> SettingsStore::WriteValue(std::string_view section, std::string_view key,
                                                      std::string_view value) const {
    return WriteProfileValue(file_, section, key, value);
}

// All three texts come from one read, with the same defaults as ReadAllSettings, so both ways give
// the same placement for the same file.
StoredPlacement SettingsStore::ReadStoredPlacement() const {
    const ProfileText profile = ReadProfileFile(file_).Text;
    return PlacementFromTexts(ReadProfileValue(profile, "Position", "Left", ""),
                              ReadProfileValue(profile, "Position", "Top", ""),
                              ReadProfileValue(profile, "Position", "SSTAB", "0"));
}

} // namespace velkaro
