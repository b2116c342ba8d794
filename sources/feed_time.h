#pragma once

#include <chrono>
#include <optional>
#include <string_view>

// The time texts of the web spot feeds and of HTTP, all UTC. Each reader takes exactly its
// form (digits where digits belong, a real date) and gives none otherwise.
namespace velkaro {

// DX Summit: "2024-06-15T12:46:07", with or without a "Z".
std::optional<std::chrono::sys_seconds> ReadIsoTime(std::string_view text);

// HamQTH: "1246 2024-06-15", blanks around it allowed.
std::optional<std::chrono::sys_seconds> ReadHamQthTime(std::string_view text);

// An HTTP date in its one current form: "Sun, 06 Nov 1994 08:49:37 GMT".
std::optional<std::chrono::sys_seconds> ReadHttpDate(std::string_view text);

// The minutes since midnight of an "HHMM" text.
std::optional<std::chrono::minutes> ReadHhmm(std::string_view text);

} // namespace velkaro
