#include "sources/web_page.h"

#include <array>

#include "velkaro/build_settings.h"

namespace velkaro {

namespace {

constexpr std::array<std::string_view, 3> WebErrorMarkers = {">Network Error<", ">Server Error<",
                                                             ">Runtime Error<"};

} // namespace

std::string WebClusterUrl(std::string_view host) {
    return "http://" + std::string(host) + std::string(WebClusterPath) + "?" + std::string(WebClusterQuery);
}

std::string WebClusterUrl() {
    return WebClusterUrl(WebClusterHost);
}

bool HasWebErrorMarker(std::string_view page) {
    for (std::string_view marker : WebErrorMarkers)
        if (page.find(marker) != std::string_view::npos) return true;
    return false;
}

std::string RedirectStatement(std::string_view homeUrl) {
    return "setTimeout(function(){window.location.href = \"" + std::string(homeUrl) + "\";}, 5000);";
}

std::string RemoveRedirectStatement(std::string_view text, std::string_view homeUrl) {
    const std::string statement = RedirectStatement(homeUrl);
    if (text.starts_with(statement)) text.remove_prefix(statement.size());
    return std::string(text);
}

std::string StripTags(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (;;) {
        const auto open = text.find('<');
        // Without a "<" the npos is passed on to close, so one test covers both missing brackets.
        // "a<b>c<d" gives "ac<d".
        const auto close = open == std::string_view::npos ? open : text.find('>', open + 1);
        if (close == std::string_view::npos) {
            result += text;
            return result;
        }
        result += text.substr(0, open);
        text.remove_prefix(close + 1);
    }
}

std::vector<std::string> SplitWebLines(std::string_view text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    for (;;) {
        const auto end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) return lines;
        text.remove_prefix(end + 1);
    }
}

std::vector<std::string> PageSpotLines(std::string_view page, std::string_view homeUrl) {
    return SplitWebLines(RemoveRedirectStatement(StripTags(page), homeUrl));
}

} // namespace velkaro
