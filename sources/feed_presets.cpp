#include "sources/feed_presets.h"

#include "sources/web_page.h"
#include "velkaro/build_settings.h"

namespace velkaro {

namespace {

bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string PercentEncoded(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        if (IsUnreserved(c)) {
            encoded += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        encoded += '%';
        encoded += Hex[byte >> 4];
        encoded += Hex[byte & 0x0F];
    }
    return encoded;
}

std::string UnixSeconds(std::chrono::sys_seconds time) {
    return std::to_string(time.time_since_epoch().count());
}

} // namespace

std::string DxSummitSpotsUrl(std::string_view host, const DxSummitQuery& query) {
    std::string url = "http://" + std::string(host) + "/api/v1/spots?limit=" + std::to_string(query.Limit);
    if (!query.Include.empty()) url += "&include=" + PercentEncoded(query.Include);
    if (query.FromTime) url += "&from_time=" + UnixSeconds(*query.FromTime);
    if (query.ToTime) url += "&to_time=" + UnixSeconds(*query.ToTime);
    return url;
}

std::string DxSummitSpotsUrl(const DxSummitQuery& query) {
    return DxSummitSpotsUrl(WebClusterHost, query);
}

std::vector<FeedPreset> FeedPresets() {
    return {
        {"DX Summit", FeedFormat::DxSummitJson, DxSummitSpotsUrl()},
        {"HamQTH", FeedFormat::HamQthCsv, std::string(HamQthSpotsUrl)},
        {"DX Summit, old page", FeedFormat::WebPage, WebClusterUrl()},
    };
}

std::string DefaultFeedUrl() {
    return DxSummitSpotsUrl();
}

std::string_view FeedCredit(FeedFormat format) {
    return format == FeedFormat::HamQthCsv ? HamQthCredit : "";
}

namespace {

std::string_view PathOf(std::string_view url) {
    if (const auto scheme = url.find("://"); scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
    const auto path = url.find_first_of("/?#");
    if (path == std::string_view::npos || url[path] != '/') return "/";
    url.remove_prefix(path);
    return url.substr(0, url.find_first_of("?#"));
}

} // namespace

std::optional<FeedFormat> PresetFormatOfPath(std::string_view url) {
    for (const FeedPreset& preset : FeedPresets())
        if (PathOf(preset.Url) == PathOf(url)) return preset.Format;
    return std::nullopt;
}

std::string HomeUrlOf(std::string_view url) {
    if (const auto scheme = url.find("://"); scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
    url = url.substr(0, url.find_first_of("/?#"));
    if (const auto user = url.rfind('@'); user != std::string_view::npos) url.remove_prefix(user + 1);
    return "http://" + std::string(url);
}

} // namespace velkaro
