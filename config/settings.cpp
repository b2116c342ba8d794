#include "config/settings.h"

#include <charconv>
#include <system_error>
#include <utility>

#include "analysis/numeric_value.h"
#include "analysis/text.h"

namespace velkaro {

namespace {

std::string Read(const ProfileText& profile, const SettingKey& key, std::string_view defaultValue) {
    return ReadProfileValue(profile, key.Section, key.Name, defaultValue);
}

void Set(ProfileText& profile, const SettingKey& key, std::string_view value) {
    profile.Set(key.Section, key.Name, value);
}

// Values of the first-run file end in a line end of their own, which leaves an empty line
// after each section.
std::string WithLineEnd(std::string_view value) {
    // Set splits the value at its line ends: "on" plus CR LF becomes the line "UpdateCheck=on" and
    // an empty one.
    return std::string(value) + "\r\n";
}

void SetPosition(ProfileText& profile, const WindowPosition& window) {
    Set(profile, SettingKeys::Left, FormatTwips(window.LeftTwips));
    Set(profile, SettingKeys::Top, FormatTwips(window.TopTwips));
}

// What was never set stays out of the file; what was set is replaced, also by an empty text.
void SetTelnetOptions(ProfileText& profile, const Settings& settings) {
    for (const auto& [key, value] :
         {std::pair{SettingKeys::TelnetKeepAlive, &settings.TelnetKeepAliveMinutes},
          std::pair{SettingKeys::TelnetFailover, &settings.TelnetFailover},
          std::pair{SettingKeys::TelnetGapFill, &settings.TelnetGapFill},
          std::pair{SettingKeys::TelnetCommands, &settings.TelnetCommands}})
        if (!value->empty() || ReadProfileValue(profile, key.Section, key.Name, "").size() > 0)
            Set(profile, key, *value);
}

void SetTab(ProfileText& profile, const WindowPosition& window) {
    Set(profile, SettingKeys::SelectedTab, std::to_string(static_cast<short>(window.Tab)));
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

std::optional<std::chrono::seconds> StoredWebRefresh(std::string_view text) {
    text = TrimBlanks(text);
    int seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (seconds < 1 || seconds > MaxWebRefreshSeconds) return std::nullopt;
    return std::chrono::seconds(seconds);
}

std::optional<std::chrono::minutes> StoredEsWindow(std::string_view text) {
    int minutes = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), minutes);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (minutes < MinEsWindowMinutes || minutes > MaxEsWindowMinutes) return std::nullopt;
    return std::chrono::minutes(minutes);
}

bool StoredSwitchOn(std::string_view text) {
    return AsciiUpper(text) != "OFF";
}

bool PskReporterOn(std::string_view use) {
    return AsciiUpper(TrimBlanks(use)) == "ON";
}

void UseDefaultTelnetNodeIfNone(Settings& settings, const SettingsDefaults& defaults) {
    if (!settings.TelnetHost.empty()) return;
    settings.TelnetCall = defaults.DefaultTelnetCall;
    settings.TelnetHost = defaults.DefaultTelnetHost;
    settings.TelnetPort = defaults.DefaultTelnetPort;
}

Settings ReadAllSettings(const ProfileText& profile) {
    Settings settings;
    settings.SettingsVersionValue = NumericValue(Read(profile, SettingKeys::Version, "0.0"));
    settings.OwnCall = AsciiUpper(Read(profile, SettingKeys::OwnCall, ""));
    settings.OwnLocator = AsciiUpper(Read(profile, SettingKeys::OwnLocator, ""));
    settings.TelnetCall = Read(profile, SettingKeys::TelnetCall, "");
    settings.TelnetHost = Read(profile, SettingKeys::TelnetHost, "");
    settings.TelnetPort = Read(profile, SettingKeys::TelnetPort, "");
    settings.TelnetKeepAliveMinutes = Read(profile, SettingKeys::TelnetKeepAlive, "");
    settings.TelnetFailover = Read(profile, SettingKeys::TelnetFailover, "");
    settings.TelnetGapFill = Read(profile, SettingKeys::TelnetGapFill, "");
    settings.TelnetCommands = Read(profile, SettingKeys::TelnetCommands, "");
    settings.UpdateCheck = Read(profile, SettingKeys::UpdateCheck, "");
    settings.Left = Read(profile, SettingKeys::Left, "");
    settings.Top = Read(profile, SettingKeys::Top, "");
    settings.SelectedTab = Read(profile, SettingKeys::SelectedTab, "0");
    settings.WebFeedUrl = Read(profile, SettingKeys::WebFeedUrl, "");
    settings.WebRefreshSeconds = Read(profile, SettingKeys::WebRefreshSeconds, "");
    settings.EsWindowMinutes = Read(profile, SettingKeys::EsWindowMinutes, "");
    settings.EsAlertBands = Read(profile, SettingKeys::EsAlertBands, "");
    settings.EsNotify = Read(profile, SettingKeys::EsNotify, "");
    settings.EsSound = Read(profile, SettingKeys::EsSound, "");
    settings.SpotRecording = Read(profile, SettingKeys::SpotRecording, "");
    settings.ReplaySpeed = Read(profile, SettingKeys::ReplaySpeed, "");
    settings.PskReporterUse = Read(profile, SettingKeys::PskReporterUse, "");
    settings.PskReporterHost = Read(profile, SettingKeys::PskReporterHost, "");
    settings.PskReporterPort = Read(profile, SettingKeys::PskReporterPort, "");
    settings.PskReporterBands = Read(profile, SettingKeys::PskReporterBands, "");
    return settings;
}

StoredPlacement StoredPlacementOf(const Settings& settings) {
    return PlacementFromTexts(settings.Left, settings.Top, settings.SelectedTab);
}

SettingsStore::SettingsStore(std::filesystem::path file, SettingsDefaults defaults)
    : file_(std::move(file)), defaults_(std::move(defaults)) {}

bool SettingsStore::LoadSettings(Settings& settings) const {
    std::error_code error;
    if (!std::filesystem::exists(file_, error)) return false;
    settings = ReadAllSettings();
    return settings.SettingsVersionValue >= NumericValue(defaults_.ProgramVersion);
}

Settings SettingsStore::ReadAllSettings() const {
    return velkaro::ReadAllSettings(ReadProfileFile(file_).Text);
}

std::optional<WriteFailure> SettingsStore::CreateSettingsFile(Settings& settings, std::string_view ownCall,
                                                              std::string_view ownLocator) const {
    ProfileText profile;
    Set(profile, SettingKeys::Version, WithLineEnd(defaults_.ProgramVersion));
    Set(profile, SettingKeys::OwnCall, WithLineEnd(ownCall));
    Set(profile, SettingKeys::OwnLocator, WithLineEnd(ownLocator));
    Set(profile, SettingKeys::TelnetCall, defaults_.DefaultTelnetCall);
    Set(profile, SettingKeys::TelnetHost, defaults_.DefaultTelnetHost);
    Set(profile, SettingKeys::TelnetPort, WithLineEnd(defaults_.DefaultTelnetPort));
    Set(profile, SettingKeys::UpdateCheck, WithLineEnd("on"));
    auto failure = WriteProfileFile(file_, profile);
    // The text just written, read back; after a failed write it keeps the answers in memory.
    settings = velkaro::ReadAllSettings(profile);
    return failure;
}

std::optional<WriteFailure> SettingsStore::WriteAllSettings(Settings& settings,
                                                            const SetupDialogValues& dialog,
                                                            const WindowPosition& window) const {
    ProfileRead read = ReadProfileFile(file_);
    if (read.Failure) return WriteFailure{file_, *read.Failure};
    ProfileText& profile = read.Text;
    Set(profile, SettingKeys::Version, defaults_.ProgramVersion);
    settings.OwnCall = AsciiUpper(dialog.CallText);
    Set(profile, SettingKeys::OwnCall, settings.OwnCall);
    settings.OwnLocator = AsciiUpper(dialog.LocatorText);
    Set(profile, SettingKeys::OwnLocator, settings.OwnLocator);
    Set(profile, SettingKeys::TelnetCall, settings.TelnetCall);
    Set(profile, SettingKeys::TelnetHost, settings.TelnetHost);
    Set(profile, SettingKeys::TelnetPort, settings.TelnetPort);
    SetTelnetOptions(profile, settings);
    Set(profile, SettingKeys::UpdateCheck, dialog.UpdateCheckChecked ? "on" : "off");
    // A feed setting left empty stays as the file has it: unnamed, the default holds.
    if (!dialog.WebFeedUrl.empty()) {
        settings.WebFeedUrl = dialog.WebFeedUrl;
        Set(profile, SettingKeys::WebFeedUrl, settings.WebFeedUrl);
    }
    if (!dialog.WebRefreshSeconds.empty()) {
        settings.WebRefreshSeconds = dialog.WebRefreshSeconds;
        Set(profile, SettingKeys::WebRefreshSeconds, settings.WebRefreshSeconds);
    }
    // So does each PSKreporter setting.
    const auto setChosen = [&profile](const SettingKey& key, const std::string& chosen, std::string& held) {
        if (chosen.empty()) return;
        held = chosen;
        Set(profile, key, held);
    };
    setChosen(SettingKeys::PskReporterUse, dialog.PskReporterUse, settings.PskReporterUse);
    setChosen(SettingKeys::PskReporterHost, dialog.PskReporterHost, settings.PskReporterHost);
    setChosen(SettingKeys::PskReporterPort, dialog.PskReporterPort, settings.PskReporterPort);
    setChosen(SettingKeys::PskReporterBands, dialog.PskReporterBands, settings.PskReporterBands);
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

std::optional<WriteFailure> SettingsStore::WriteValue(const SettingKey& key, std::string_view value) const {
    return WriteProfileValue(file_, key.Section, key.Name, value);
}

StoredPlacement SettingsStore::ReadStoredPlacement() const {
    const ProfileText profile = ReadProfileFile(file_).Text;
    return PlacementFromTexts(Read(profile, SettingKeys::Left, ""), Read(profile, SettingKeys::Top, ""),
                              Read(profile, SettingKeys::SelectedTab, "0"));
}

} // namespace velkaro
