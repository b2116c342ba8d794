#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sources/feed_format.h"

// Where the web spot feeds answer, and what they ask of a client.
namespace velkaro {

inline constexpr int FeedSpotLimit = 200;
inline constexpr std::string_view HamQthSpotsUrl = "https://www.hamqth.com/dxc_csv.php?limit=200";
// HamQTH asks for this line while its data is shown.
inline constexpr std::string_view HamQthCredit = "Data provided by HamQTH.com";

// DX Summit's spot list: the latest Limit spots, only those of some bands when Include is
// given (such as "VHF" or "50MHz"), only those between two times when they are given.
struct DxSummitQuery {
    int Limit = FeedSpotLimit;
    std::string Include;
    std::optional<std::chrono::sys_seconds> FromTime;
    std::optional<std::chrono::sys_seconds> ToTime;
};

// "http://host/api/v1/spots?limit=..." with the query's other keys where given (times in
// Unix seconds).
std::string DxSummitSpotsUrl(std::string_view host, const DxSummitQuery& query = {});
// On the web cluster host chosen when the program was built.
std::string DxSummitSpotsUrl(const DxSummitQuery& query = {});

struct FeedPreset {
    std::string_view Name; // as a list of choices shows it
    FeedFormat Format;
    std::string Url;
};

// DX Summit's JSON (the default), HamQTH, and the old page, in this order.
std::vector<FeedPreset> FeedPresets();
std::string DefaultFeedUrl();

// The line a feed asks to be shown while it is the source; empty when it asks for none.
std::string_view FeedCredit(FeedFormat format);

// The format of the preset whose path (without host and query) url has: what the feed on that
// path answers with when it answers with spots. Nothing for a path of no preset.
std::optional<FeedFormat> PresetFormatOfPath(std::string_view url);

// "http://" and the host (and port) of url: the home page that the old page's redirect names.
std::string HomeUrlOf(std::string_view url);

} // namespace velkaro
