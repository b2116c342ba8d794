#pragma once

#include <string>
#include <string_view>
#include <vector>

// The web cluster page as text: what the extraction recognises in it and how it becomes lines.
namespace velkaro {

inline constexpr std::string_view WebClusterPath = "/DxSpots.aspx";
inline constexpr std::string_view WebClusterQuery = "count=200&range=3";

// The page of the latest spots on the given host.
std::string WebClusterUrl(std::string_view host);
// The page on the host chosen when the program was built.
std::string WebClusterUrl();

// The server's own error pages carry one of these.
bool HasWebErrorMarker(std::string_view page);

// The script statement that sends a browser to the home page, as it stands at the start of
// the page once the tags are gone. homeUrl is "http://" and the host, without a path.
std::string RedirectStatement(std::string_view homeUrl);
std::string RemoveRedirectStatement(std::string_view text, std::string_view homeUrl);

// Removes every tag, "<br>" included. A "<" that no ">" follows opens no tag: it and the
// rest of the text stay.
std::string StripTags(std::string_view text);

// The spot lines of a new page: its text without tags and without the redirect statement,
// split at line feeds.
std::vector<std::string> PageSpotLines(std::string_view page, std::string_view homeUrl);

// The text split at every line feed; a CR before it stays with its piece, empty pieces
// stay, and an empty text has no lines.
std::vector<std::string> SplitWebLines(std::string_view text);

} // namespace velkaro
