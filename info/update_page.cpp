/*
 * Supplies the update page's settings, finds the offered version by plain text search, and
 * compares versions.
 */
#include "info/update_page.h"

#include "analysis/numeric_value.h"
#include "analysis/text.h"
#include "velkaro/build_settings.h"

namespace velkaro {

UpdatePage BuiltInUpdatePage() {
    return {QUrl(QString::fromUtf8(UpdatePageUrl), QUrl::StrictMode), ProgramVersion};
}

std::optional<std::string> OfferedVersion(std::string_view page) {
    const std::size_t marker = page.find(VersionMarker);
    if (marker == std::string_view::npos || CharPosition(page, marker) > MarkerPositionLimit)
        return std::nullopt;
    // The marker is 10 bytes long: found at 200, it puts the version's start at 210, and a closing
    // bracket at 213 yields three bytes.
    const std::size_t start = marker + VersionMarker.size();
    const std::size_t end = page.find('<', start);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(page.substr(start, end - start));
}

bool IsNewerVersion(std::string_view offered, std::string_view own) {
    // Equal values are not newer: "1.4" and "1.40" are the same number.
    return NumericValue(offered) > NumericValue(own);
}

} // namespace velkaro
