#pragma once

#include <string_view>

namespace velkaro {

// Where a setting lives in velkaro.ini: its section and key, as the file has always named
// them, so that files written by every version read alike.
struct SettingKey {
    std::string_view Section;
    std::string_view Name;
};

namespace SettingKeys {
inline constexpr SettingKey Version{"Version", "Version"};
inline constexpr SettingKey OwnCall{"Call", "OwnCall"};
inline constexpr SettingKey OwnLocator{"Locator", "OwnLocator"};
inline constexpr SettingKey TelnetCall{"Telnet", "Telnet_Call"};
inline constexpr SettingKey TelnetHost{"Telnet", "Telnet_Host"};
inline constexpr SettingKey TelnetPort{"Telnet", "Telnet_Port"};
inline constexpr SettingKey TelnetKeepAlive{"Telnet", "Telnet_KeepAliveMinutes"};
inline constexpr SettingKey TelnetFailover{"Telnet", "Telnet_Failover"};
inline constexpr SettingKey TelnetGapFill{"Telnet", "Telnet_GapFill"};
inline constexpr SettingKey TelnetCommands{"Telnet", "Telnet_CommandsAfterLogin"};
inline constexpr SettingKey UpdateCheck{"AutoUpdateCheck", "UpdateCheck"};
inline constexpr SettingKey Left{"Position", "Left"};
inline constexpr SettingKey Top{"Position", "Top"};
inline constexpr SettingKey SelectedTab{"Position", "SSTAB"};
// Files written before the web spot feeds have neither: the default feed and interval hold.
inline constexpr SettingKey WebFeedUrl{"WebFeed", "Url"};
inline constexpr SettingKey WebRefreshSeconds{"WebFeed", "RefreshSeconds"};
// The Es alerts; each is written when the user changes it, missing ones read as the defaults.
inline constexpr SettingKey EsWindowMinutes{"EsAlerts", "WindowMinutes"};
inline constexpr SettingKey EsAlertBands{"EsAlerts", "AlertBands"};
inline constexpr SettingKey EsNotify{"EsAlerts", "Notify"};
inline constexpr SettingKey EsSound{"EsAlerts", "Sound"};
// The PSKreporter reception reports; a missing key reads as its default (off, the public
// broker, 6m, 4m and 2m).
inline constexpr SettingKey PskReporterUse{"PSKreporter", "Use"};
inline constexpr SettingKey PskReporterHost{"PSKreporter", "Host"};
inline constexpr SettingKey PskReporterPort{"PSKreporter", "Port"};
inline constexpr SettingKey PskReporterBands{"PSKreporter", "Bands"};
// The recording of the spots received ("on" unless "off") and the pace files are replayed at
// ("at once", the default, or "1", "10", "60"); files without them read as the defaults.
inline constexpr SettingKey SpotRecording{"Recording", "RecordSpots"};
inline constexpr SettingKey ReplaySpeed{"Recording", "ReplaySpeed"};
} // namespace SettingKeys

} // namespace velkaro
