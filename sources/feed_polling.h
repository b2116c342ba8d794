#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "sources/feed_format.h"

// How often a web spot feed may be asked.
namespace velkaro {

inline constexpr std::chrono::seconds DefaultRefreshInterval{60};

// HamQTH asks for at least 10 s; DX Summit's JSON gets 30 s; the old page stays at its
// minute, the pace its server has always seen.
std::chrono::seconds MinimumRefreshInterval(FeedFormat format);

// The least time between the starts of two requests, a click's too: HamQTH's 10 s. The
// others are asked at once when the user clicks.
std::chrono::seconds MinimumRequestGap(FeedFormat format);

// The wanted interval, never below the feed's minimum.
std::chrono::seconds RefreshInterval(FeedFormat format, std::chrono::seconds wanted);

// The wait a Retry-After header (of a 429 or 503 answer) asks for: seconds, or an HTTP date
// ("Sun, 06 Nov 1994 08:49:37 GMT") less now, at least 0. None when it is neither.
std::optional<std::chrono::seconds> RetryAfterDelay(std::string_view value, std::chrono::sys_seconds now);

} // namespace velkaro
