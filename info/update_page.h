#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <QUrl>

namespace velkaro {

// Where the update check looks, and what it compares with.
struct UpdatePage {
    QUrl Url;                   // empty: this build has no update page, and no check runs
    std::string ProgramVersion; // this program's version, as text
};

// The build's download page and this program's version.
UpdatePage BuiltInUpdatePage();

// On the page the newest version directly follows the marker and is ended by the next "<".
inline constexpr std::string_view VersionMarker = ">VELKARO V";
// The page's first marker counts only when it starts within this many characters.
inline constexpr std::size_t MarkerPositionLimit = 32767;

// The version text that the page's first marker announces. Nothing when the page has no
// marker, when it starts beyond the limit, or when no "<" ends the text (a page cut short).
std::optional<std::string> OfferedVersion(std::string_view page);

// Versions compare as decimal numbers: "1.4" is newer than "1.30", "1.100" is not.
bool IsNewerVersion(std::string_view offered, std::string_view own);

} // namespace velkaro
