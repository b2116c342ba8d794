#include "sources/feed_polling.h"

#include <algorithm>
#include <charconv>

#include "sources/feed_time.h"

namespace velkaro {

using namespace std::chrono_literals;

std::chrono::seconds MinimumRefreshInterval(FeedFormat format) {
    switch (format) {
    case FeedFormat::DxSummitJson:
        return 30s;
    case FeedFormat::HamQthCsv:
        return 10s;
    case FeedFormat::WebPage:
        break;
    }
    return 60s;
}

std::chrono::seconds MinimumRequestGap(FeedFormat format) {
    return format == FeedFormat::HamQthCsv ? MinimumRefreshInterval(format) : 0s;
}

std::chrono::seconds RefreshInterval(FeedFormat format, std::chrono::seconds wanted) {
    return std::max(wanted, MinimumRefreshInterval(format));
}

std::optional<std::chrono::seconds> RetryAfterDelay(std::string_view value, std::chrono::sys_seconds now) {
    long long seconds = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (!value.empty() && error == std::errc() && end == value.data() + value.size() && value.front() != '-')
        return std::chrono::seconds(seconds);
    if (const std::optional<std::chrono::sys_seconds> date = ReadHttpDate(value))
        return std::max(*date - now, 0s);
    return std::nullopt;
}

} // namespace velkaro
